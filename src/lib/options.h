#pragma once
// Options: what the command line and the environment decide about this run.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "util/result.h"

namespace torvo {

// What the process is asked to do: open the window, or only print something and end.
enum class StartAction { Run, Help, Version };

struct Options {
    StartAction action = StartAction::Run;
    bool automation = false;                       // a WebDriver session may drive the web view
    bool new_process = false;                      // never hand this launch to a running instance
    std::optional<std::string> working_directory;  // the first pane's directory, as given
    std::optional<std::string> title;              // the window title instead of "Torvo"
    std::vector<std::string> command;              // runs in the first pane instead of the login shell
    bool hold = false;                             // the command's pane stays open after it ends
    std::string data_dir;                          // persistent web data (local storage): $XDG_DATA_HOME/torvo
    std::string cache_dir;                         // $XDG_CACHE_HOME/torvo
};

using EnvLookup = std::function<const char*(const char*)>;

// `args` is the whole argument vector, program name first. Options take their value either as
// "--opt=value" or as the next argument; "-T" also takes it attached ("-TTitle"). Everything after
// "-e" or "--" is the command. A lone command argument holding blanks ("vim notes.txt", as some
// launchers pass it) is run by /bin/sh -c. "--help" and "--version" end parsing where they stand.
// An unknown option, a missing value or a stray argument is an error whose message names it.
//
// Automation only with "--automation" or TORVO_AUTOMATION=1; a normal start never allows it. An
// automated run implies --new-process unless TORVO_TEST_SINGLE_INSTANCE=1.
// XDG directories follow the base-directory rules (relative values are ignored).
Result<Options> parse_options(const std::vector<std::string>& args, const EnvLookup& getenv_fn);

// The usage text that --help prints and that follows a command-line error.
std::string usage_text();

}  // namespace torvo
