// Opening main windows: each gets its own session registry, its own first-pane wish and head
// start, and its own command registry whose events reach only its page.

#include "lib/main_windows.h"

#include <algorithm>
#include <cstdlib>

#include "lib/commands.h"
#include "lib/page_keys.h"
#include "pty/pty_inspect.h"
#include "pty/pty_sessions.h"

namespace torvo {

namespace {

// Why the head start could not start the command; the failure stays for the first pane to show.
std::optional<std::string> head_start_failure(PtyState& pty) {
    auto waiting = pty.head_start().take();
    if (!waiting) return std::nullopt;
    std::optional<std::string> reason;
    if (!*waiting) reason = waiting->error();
    pty.head_start().put(std::move(*waiting));
    return reason;
}

}  // namespace

MainWindows::MainWindows(ManagedStates& states, platform::Shell& app, bool automation)
    : states_(states), app_(app), automation_(automation) {}

WindowStates MainWindows::new_window_states() {
    sessions_.push_back(std::make_unique<PtyState>());
    layouts_.push_back(std::make_unique<LayoutStore>());
    return {*sessions_.back(), *layouts_.back()};
}

PreparedWindow MainWindows::request(const Options& options, const FirstPane& first, WindowStates own,
                                    std::shared_ptr<LaunchStatus> launch) {
    PtyState& pty = own.pty;
    if (first.launch) pty.first_launch().set(*first.launch);
    PreparedWindow prepared;
    if (!pty_head_start(pty) && first.launch && !first.launch->command.empty())
        prepared.start_failure = head_start_failure(pty);
    platform::WindowRequest& request = prepared.request;
    request.title = options.title;
    request.commands = [this, pty = &pty, layout = &own.layout, launch](
                           CommandRegistry& registry, Emitter& events, std::function<void()> close,
                           std::function<void()> takes_keys) -> std::function<void()> {
        // The command line's command ending in the window's only pane closes the window.
        pty->command_end().last_ended = [this, close = std::move(close)] { app_.post_to_main(close); };
        // Posted before the close above, so the command's own status is known when the window goes.
        if (launch)
            pty->command_end().ended = [this, launch](int status) {
                app_.post_to_main([launch, status] { launch->command_ended(status); });
            };
        register_window_commands(registry, states_, *pty, *layout, events, app_, automation_, [this] {
            // After the command's answer, outside the page's message handler.
            app_.post_to_main([this] { open_plain(); });
        });
        take_keys_with_sessions(registry, [pty] { return pty->ids(); }, std::move(takes_keys));
        if (keeper_) keeper_->opened(*layout);
        if (keeper_)
            register_workspace_commands(registry, *keeper_, *layout, [this](std::string record) {
                // After the command's answer, outside the page's message handler.
                app_.post_to_main([this, record = std::move(record)] {
                    WindowStates own = new_window_states();
                    keeper_->offer(own.layout, record);
                    app_.open_window(this->request(Options{}, FirstPane{}, own).request);
                });
            });
        // Closing the window ends its own sessions, the others run on; its layout goes with it.
        return [pty, layout, launch, keeper = keeper_] {
            // Read while the sessions still run: their directories go into the kept workspace.
            if (keeper) keeper->closing(*layout, *pty);
            if (launch) launch->window_closed();
            end_all_sessions(*pty);
            layout->forget();
        };
    };
    request.busy_programs = [pty = &pty] {
        std::vector<std::string> names;
        for (const auto& id : pty->ids()) {
            auto name = pty_busy(*pty, id);
            if (name && std::find(names.begin(), names.end(), *name) == names.end()) names.push_back(*name);
        }
        return names;
    };
    return prepared;
}

void MainWindows::open_forwarded(const std::vector<std::string>& args, const std::string& cwd,
                                 const std::shared_ptr<LaunchReply>& reply) {
    auto parsed = parse_options(args, [](const char* name) -> const char* {
        // The instance's own directories, never the launching process's automation wish.
        return std::string_view(name) == "TORVO_AUTOMATION" ? nullptr : std::getenv(name);
    });
    if (!parsed) {
        reply->print_error("torvo: " + parsed.error() + "\n" + usage_text());
        reply->finish(2);
        return;
    }
    const Options& options = parsed.value();
    if (options.action != StartAction::Run) {  // answered by the launching process
        reply->finish(0);
        return;
    }
    FirstPane first = first_pane(options, cwd);
    if (first.warning) reply->print_error("torvo: " + *first.warning + "\n");
    // A launch with a command waits for it, as launchers and editors started by scripts expect.
    std::shared_ptr<LaunchStatus> launch;
    if (options.command.empty()) reply->finish(0);
    else launch = std::make_shared<LaunchStatus>(options.hold, [reply](int status) { reply->finish(status); });
    // The shell starts now, so it runs while the launch is answered and the window and its page
    // are built; the window opens right after the answer, from the main loop.
    PreparedWindow prepared = request(options, first, new_window_states(), launch);
    if (prepared.start_failure) {
        reply->print_error("torvo: " + *prepared.start_failure + "\n");
        launch->command_failed();
        // Held, the pane shows why until the window is closed; otherwise there is nothing to show.
        if (!options.hold) return;
    }
    app_.post_to_main([this, window = std::move(prepared.request)] { app_.open_window(window); });
}

void MainWindows::open_plain() { app_.open_window(request(Options{}, FirstPane{}, new_window_states()).request); }

}  // namespace torvo
