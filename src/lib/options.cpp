// Command-line flag, automation variable and XDG directories.

#include "lib/options.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>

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

}  // namespace

Options parse_options(const std::vector<std::string>& args, const EnvLookup& getenv_fn) {
    Options o;
    const char* flag = getenv_fn("TORVO_AUTOMATION");
    o.automation = std::find(args.begin(), args.end(), "--automation") != args.end() ||
                   (flag && std::string(flag) == "1");
    o.data_dir = xdg_dir(getenv_fn, "XDG_DATA_HOME", ".local/share") + "/torvo";
    o.cache_dir = xdg_dir(getenv_fn, "XDG_CACHE_HOME", ".cache") + "/torvo";
    return o;
}

}  // namespace torvo
