// Start-up in its fixed order, the event loop, and the exit clean-up.

#include "lib/lib.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "crash/hook.h"
#include "fullscreen/titlebar_watcher.h"
#include "lib/commands.h"
#include "lib/context.h"
#include "lib/first_pane.h"
#include "lib/launch_status.h"
#include "lib/main_windows.h"
#include "lib/managed_states.h"
#include "lib/options.h"
#include "settings/settings_file.h"
#include "layout/layout_store.h"
#include "lib/run_events.h"
#include "lib/shell_backend.h"
#include "lib/single_instance.h"
#include "lib/start_options.h"
#include "paste/paste_state.h"
#include "paste/paste_store.h"
#include "pty/pty_sessions.h"
#include "pty/pty_state.h"
#include "quick/quick_state.h"
#include "quick/quick_terminal.h"

namespace torvo {

namespace {

// Runs once on the main thread, after the main window exists and before any run event.
void setup(platform::App& app) { fullscreen::watch_titlebar(app); }

std::string current_directory() {
    std::string buf(4096, '\0');
    if (!::getcwd(buf.data(), buf.size())) return "";
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

}  // namespace

int run(int argc, char** argv) {
    // 1. The crash hook, before anything else can fail.
    crash::install();

    const Options options = options_or_exit(argc, argv);

    // A running Torvo of this user opens the window instead, and this launch ends with its answer.
    // A driven run never joins one, and never lets one join it (see parse_options).
    MainWindows* windows = nullptr;
    if (!options.new_process) {
        auto forwarded = join_running_instance(
            std::string(kIdentifier), std::vector<std::string>(argv, argv + argc),
            [&windows](const std::vector<std::string>& args, const std::string& cwd,
                       const std::shared_ptr<LaunchReply>& reply) {
                if (!windows) {
                    reply->print_error("torvo: the running Torvo is still starting\n");
                    reply->finish(1);
                    return;
                }
                windows->open_forwarded(args, cwd, reply);
            });
        if (forwarded) {
            std::fflush(nullptr);
            return *forwarded;
        }
    }

    const FirstPane first = first_pane(options, current_directory());
    if (first.warning) std::fprintf(stderr, "torvo: %s\n", first.warning->c_str());

    // 2. Paste files older than a day; needs nothing of the application.
    paste::sweep_paste_dir();

    // 3. The window shell with its defaults: display, services, the page bridge. The toolkit sees
    // only the program name: its own option parsing would take options meant for the command after -e.
    char* shell_args[] = {argv[0], nullptr};
    int shell_argc = 1;
    char** shell_argv = shell_args;
    auto created = create_shell(shell_argc, shell_argv, "torvo");
    if (!created) {
        std::fprintf(stderr, "torvo: %s\n", created.error().c_str());
        return 1;
    }
    platform::Shell& app = *created.value();

    // 4. Services: the URL opener is a built-in of the shell (allowed in the context below); the
    // global-shortcut service starts with no shortcut and the quick-terminal handler.
    auto quick_state = std::make_unique<QuickState>();
    quick::install_shortcut_handler(app, *quick_state);

    // 5. Managed states, in this order. The managed session registry is the first window's; each
    // further window brings its own.
    ManagedStates states;
    states.manage(std::move(quick_state));
    states.manage(std::make_unique<PtyState>());
    states.manage(std::make_unique<PasteState>());
    states.manage(std::make_unique<LayoutStore>());
    states.manage(std::make_unique<SettingsFile>(options.data_dir));

    // 6. The command handler: each window's page gets its own registry (see MainWindows), the
    // first one's shell starts now, while the window and the page load.
    MainWindows main_windows(states, app, options.automation);
    WorkspaceKeeper keeper(options.data_dir, states.state<SettingsFile>());
    main_windows.keep_workspace(&keeper);
    // A launch with a command or a directory opens just what it asks for; a plain one may bring
    // back the last session's windows (the page asks only when the setting is on).
    if (options.command.empty() && !options.working_directory) keeper.offer_saved(states.state<LayoutStore>());
    // A process started for one command (an editor for git, a script's terminal) is not the
    // user's session: its quit leaves the kept one alone.
    if (!options.command.empty()) keeper.keep_nothing();
    // With a command, this process ends with its status (it ends when its last window closes).
    int exit_status = 0;
    std::shared_ptr<LaunchStatus> launch;
    if (!options.command.empty())
        launch = std::make_shared<LaunchStatus>(options.hold, [&exit_status](int status) { exit_status = status; });
    PreparedWindow first_window =
        main_windows.request(options, first, {states.state<PtyState>(), states.state<LayoutStore>()}, launch);
    if (first_window.start_failure) {
        std::fprintf(stderr, "torvo: %s\n", first_window.start_failure->c_str());
        launch->command_failed();
        // Held, the pane shows why until the window is closed; otherwise nothing is left to show.
        if (!options.hold) {
            std::fflush(nullptr);
            std::_Exit(exit_status);
        }
    }

    // 7. The embedded context, on a thread with an 8 MiB stack (exit status 101 if it fails).
    auto context = build_context_or_exit([&] { return make_context(options); });

    // 8. The application from the shell and the context; nothing shown yet.
    app.build(std::move(context));
    windows = &main_windows;

    // 9. The event loop: first main window, setup step, then run events until the exit event.
    app.run(
        std::move(first_window.request),
        [&app](platform::App& shell) {
            setup(shell);
            app.close_on_exit_signals();
        },
        [&states, &keeper](RunEvent event) {
            if (event == RunEvent::Exit) keeper.quit();
            on_run_event(event, states);
        });

    // The loop has ended and the clean-up ran. End here, without unwinding: worker threads may be
    // inside a blocking fetch, and session threads end with the process.
    flush_launch_replies();
    std::fflush(nullptr);
    std::_Exit(exit_status);
}

}  // namespace torvo
