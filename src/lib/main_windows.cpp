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

MainWindows::MainWindows(ManagedStates& states, platform::gtk::GtkApp& app, bool automation)
    : states_(states), app_(app), automation_(automation) {}

WindowStates MainWindows::new_window_states() {
    sessions_.push_back(std::make_unique<PtyState>());
    layouts_.push_back(std::make_unique<LayoutStore>());
    return {*sessions_.back(), *layouts_.back()};
}

platform::gtk::WindowRequest MainWindows::request(const Options& options, const FirstPane& first, WindowStates own) {
    PtyState& pty = own.pty;
    if (first.launch) pty.first_launch().set(*first.launch);
    (void)pty_head_start(pty);
    platform::gtk::WindowRequest request;
    request.title = options.title;
    request.commands = [this, pty = &pty, layout = &own.layout](
                           CommandRegistry& registry, Emitter& events, std::function<void()> close,
                           std::function<void()> takes_keys) -> std::function<void()> {
        // The command line's command ending in the window's only pane closes the window.
        pty->command_end().last_ended = [this, close = std::move(close)] { app_.post_to_main(close); };
        register_window_commands(registry, states_, *pty, *layout, events, app_, automation_, [this] {
            // After the command's answer, outside the page's message handler.
            app_.post_to_main([this] { open_plain(); });
        });
        take_keys_with_sessions(registry, [pty] { return pty->ids(); }, std::move(takes_keys));
        // Closing the window ends its own sessions, the others run on.
        return [pty] { end_all_sessions(*pty); };
    };
    request.busy_programs = [pty = &pty] {
        std::vector<std::string> names;
        for (const auto& id : pty->ids()) {
            auto name = pty_busy(*pty, id);
            if (name && std::find(names.begin(), names.end(), *name) == names.end()) names.push_back(*name);
        }
        return names;
    };
    return request;
}

int MainWindows::open_forwarded(const std::vector<std::string>& args, const std::string& cwd, std::string& error) {
    auto parsed = parse_options(args, [](const char* name) -> const char* {
        // The instance's own directories, never the launching process's automation wish.
        return std::string_view(name) == "TORVO_AUTOMATION" ? nullptr : std::getenv(name);
    });
    if (!parsed) {
        error = "torvo: " + parsed.error() + "\n" + usage_text();
        return 2;
    }
    if (parsed.value().action != StartAction::Run) return 0;  // answered by the launching process
    FirstPane first = first_pane(parsed.value(), cwd);
    if (first.warning) error = "torvo: " + *first.warning + "\n";
    // The shell starts now, so it runs while the launch is answered and the window and its page
    // are built; the window opens right after the answer, from the main loop.
    app_.post_to_main([this, window = request(parsed.value(), first, new_window_states())] {
        app_.open_window(window);
    });
    return 0;
}

void MainWindows::open_plain() { app_.open_window(request(Options{}, FirstPane{}, new_window_states())); }

}  // namespace torvo
