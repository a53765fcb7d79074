#pragma once
// The shell list: which program a new session runs, with which arguments and environment.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace torvo {

// A shell as the UI sees it.
struct ShellInfo {
    std::string id;
    std::string name;
    bool operator==(const ShellInfo&) const = default;
};

// Serialised as {"id", "name"} (alphabetical key order keeps that order).
nlohmann::json to_json(const ShellInfo& info);

// The host's recipe for starting a shell.
struct ShellLaunch {
    ShellInfo info;
    std::string program;
    std::vector<std::string> args;                            // not including the program
    std::vector<std::pair<std::string, std::string>> env;     // set over the host's environment, in order
};

// The recipe for a command given on the host's command line: its first word is the program
// (looked up in PATH), the rest its arguments, with no shell integration. Must not be empty.
ShellLaunch command_launch(const std::vector<std::string>& command);

// Reads one environment variable; nothing when unset.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process's own environment.
std::optional<std::string> process_env(const std::string& name);

// The shell list for the given environment and integration directory (nothing: no integration).
// Always one entry: the login shell from SHELL, id "default", name "Shell".
std::vector<ShellLaunch> build_shells(const EnvLookup& env, const std::optional<std::filesystem::path>& init_dir);

// The shell list of this process now: its environment read afresh, the run's integration directory.
std::vector<ShellLaunch> shells();

// The `info` of every entry of shells(), in order.
std::vector<ShellInfo> list_shells();

}  // namespace torvo
