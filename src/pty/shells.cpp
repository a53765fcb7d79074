// Choosing the login shell and wiring bash and zsh to the integration start-up files.

#include "pty/shells.h"

#include <cstdlib>
#include <string_view>

#include "pty/shell_init_dir.h"
#include "util/utf8.h"

namespace torvo {

namespace fs = std::filesystem;

namespace {

bool valid_utf8(std::string_view s) { return utf8_lossy(s) == s; }

std::string last_component(std::string_view path) {
    auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The directory whose start-up files the user's zsh reads: their own ZDOTDIR unless it is one of
// our integration directories (a host started from one of its own sessions), else HOME.
std::string user_zdotdir(const EnvLookup& env) {
    if (auto z = env("ZDOTDIR"); z && !z->empty() && valid_utf8(*z)) {
        // "a/b/" names b: the trailing slash does not hide an integration directory.
        std::string trimmed = *z;
        while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
        if (last_component(trimmed).rfind("torvo-shell-init", 0) != 0) return *z;
    }
    if (auto home = env("HOME")) return utf8_lossy(*home);
    return "";
}

}  // namespace

nlohmann::json to_json(const ShellInfo& info) {
    nlohmann::json j;
    j["id"] = info.id;
    j["name"] = info.name;
    return j;
}

std::optional<std::string> process_env(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

std::vector<ShellLaunch> build_shells(const EnvLookup& env, const std::optional<fs::path>& init_dir) {
    ShellLaunch launch;
    launch.info = {"default", "Shell"};
    auto shell = env("SHELL");
    launch.program = shell && valid_utf8(*shell) ? *shell : "/bin/bash";
    launch.args = {"-l"};

    if (init_dir) {
        std::string dir = utf8_lossy(init_dir->string());
        std::string name = last_component(launch.program);
        if (name == "bash") {
            // No "-l": the rcfile reads the login files itself.
            launch.args = {"--rcfile", utf8_lossy((*init_dir / "bashrc").string()), "-i"};
        } else if (name == "zsh") {
            launch.env = {{"ZDOTDIR", dir}, {"_TORVO_USER_ZDOTDIR", user_zdotdir(env)}};
        }
    }
    return {std::move(launch)};
}

ShellLaunch command_launch(const std::vector<std::string>& command) {
    ShellLaunch launch;
    launch.info = {"command", command.front()};
    launch.program = command.front();
    launch.args.assign(command.begin() + 1, command.end());
    return launch;
}

std::vector<ShellLaunch> shells() {
    return build_shells(process_env, shell_init_dir());
}

std::vector<ShellInfo> list_shells() {
    std::vector<ShellInfo> out;
    for (auto& launch : shells()) out.push_back(launch.info);
    return out;
}

}  // namespace torvo
