// The command line (first-pane directory and command, window title, help, version), the
// automation flag and the XDG directories.

#include "lib/options.h"

#include "util/utf8.h"

#include <pwd.h>
#include <unistd.h>

namespace torvo {

namespace {

std::string home_dir(const EnvLookup& getenv_fn) {
    if (const char* home = getenv_fn("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// $VAR when it is an absolute path, else $HOME/fallback.
std::string xdg_dir(const EnvLookup& getenv_fn, const char* var, const char* fallback) {
    if (const char* v = getenv_fn(var); v && v[0] == '/') return v;
    return home_dir(getenv_fn) + "/" + fallback;
}

// What follows -e. Launchers that predate the argument-vector form pass the whole command as one
// string; a single argument with blanks can only mean that, so the shell splits it.
std::vector<std::string> command_after_e(std::vector<std::string> rest) {
    if (rest.size() == 1 && rest[0].find_first_of(" \t\n") != std::string::npos) return {"/bin/sh", "-c", rest[0]};
    return rest;
}

}  // namespace

std::string usage_text() {
    return "Usage: torvo [--new-process] [--working-directory DIR] [-T TITLE] [--hold] [-e COMMAND [ARG...]]\n"
           "\n"
           "  --working-directory DIR  start the first pane in DIR\n"
           "  -T, --title TITLE        set the window title\n"
           "  -e COMMAND [ARG...]      run COMMAND in the first pane instead of the login shell;\n"
           "                           every argument after -e belongs to the command\n"
           "  -- COMMAND [ARG...]      the same, for a command given as exact arguments\n"
           "  --new-process            open the window in a process of its own instead of the\n"
           "                           running Torvo\n"
           "  --hold                   keep the command's pane open, with its exit status, after it ends\n"
           "  -h, --help               show this help and exit\n"
           "  --version                show the version and exit\n";
}

namespace {

Result<Options> parse_args(const std::vector<std::string>& args, const EnvLookup& getenv_fn) {
    Options o;
    const char* flag = getenv_fn("TORVO_AUTOMATION");
    o.automation = flag && std::string(flag) == "1";
    o.data_dir = xdg_dir(getenv_fn, "XDG_DATA_HOME", ".local/share") + "/torvo";
    o.cache_dir = xdg_dir(getenv_fn, "XDG_CACHE_HOME", ".cache") + "/torvo";

    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-e" || arg == "--") {
            std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            if (arg == "--") {
                o.command = std::move(rest);
            } else {
                if (rest.empty() || rest[0].empty()) return make_error("option '-e' needs a command");
                o.command = command_after_e(std::move(rest));
            }
            return o;
        }

        // "--name=value", "-TTitle", or a bare name whose value (if it takes one) comes next.
        std::string name = arg;
        std::optional<std::string> attached;
        if (arg.rfind("--", 0) == 0) {
            if (auto eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                attached = arg.substr(eq + 1);
            }
        } else if (arg.size() > 2 && arg.rfind("-T", 0) == 0) {
            name = "-T";
            attached = arg.substr(2);
        }
        auto take_value = [&]() -> std::optional<std::string> {
            if (attached) return attached;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        auto flag_only = [&](StartAction action) -> Result<Options> {
            if (attached) return make_error("option '" + name + "' takes no value");
            o.action = action;
            return o;
        };

        if (name == "--help" || name == "-h") return flag_only(StartAction::Help);
        if (name == "--version") return flag_only(StartAction::Version);
        if (name == "--automation") {
            if (attached) return make_error("option '--automation' takes no value");
            o.automation = true;
        } else if (name == "--new-process") {
            if (attached) return make_error("option '--new-process' takes no value");
            o.new_process = true;
        } else if (name == "--hold") {
            if (attached) return make_error("option '--hold' takes no value");
            o.hold = true;
        } else if (name == "--working-directory") {
            auto dir = take_value();
            if (!dir || dir->empty()) return make_error("option '--working-directory' needs a directory");
            o.working_directory = std::move(dir);
        } else if (name == "-T" || name == "--title") {
            auto title = take_value();
            if (!title) return make_error("option '" + name + "' needs a title");
            // The window title must be UTF-8: invalid bytes become U+FFFD, as in terminal output.
            o.title = utf8_lossy(*title);
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return make_error("unknown option '" + name + "'");
        } else {
            return make_error("unexpected argument '" + arg + "' (a command goes after -e)");
        }
    }
    return o;
}

}  // namespace

Result<Options> parse_options(const std::vector<std::string>& args, const EnvLookup& getenv_fn) {
    auto parsed = parse_args(args, getenv_fn);
    if (!parsed) return parsed;
    // A driven run is its own process: tests run side by side and must not meet in one instance.
    // A test of the instance itself asks for it on a bus of its own.
    const char* joins = getenv_fn("TORVO_TEST_SINGLE_INSTANCE");
    if (parsed.value().automation && !(joins && std::string(joins) == "1")) parsed.value().new_process = true;
    return parsed;
}

}  // namespace torvo
