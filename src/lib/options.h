#pragma once
// Options: what the command line and the environment decide about this run.

#include <functional>
#include <string>
#include <vector>

namespace torvo {

struct Options {
    bool automation = false;  // a WebDriver session may drive the web view
    std::string data_dir;     // persistent web data (local storage): $XDG_DATA_HOME/torvo
    std::string cache_dir;    // $XDG_CACHE_HOME/torvo
};

using EnvLookup = std::function<const char*(const char*)>;

// Automation only with the flag "--automation" or TORVO_AUTOMATION=1; a normal start never
// allows it. XDG directories follow the base-directory rules (relative values are ignored).
Options parse_options(const std::vector<std::string>& args, const EnvLookup& getenv_fn);

}  // namespace torvo
