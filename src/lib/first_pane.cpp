// The first pane's command and directory from the command line, checked before the window opens.

#include "lib/first_pane.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace torvo {

namespace {

// Nothing when `dir` can be the working directory of a new process, else the reason.
std::optional<std::string> unusable(const std::string& dir) {
    struct stat st{};
    if (::stat(dir.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "not a directory";
    if (::access(dir.c_str(), X_OK) != 0) return std::strerror(errno);
    return std::nullopt;
}

}  // namespace

FirstPane first_pane(const Options& options, const std::string& current_dir) {
    FirstPane out;
    std::optional<std::string> cwd;
    if (options.working_directory) {
        const std::string& given = *options.working_directory;
        std::string dir = given[0] == '/' || current_dir.empty() ? given : current_dir + "/" + given;
        if (auto reason = unusable(dir)) {
            out.warning = "cannot use --working-directory " + given + ": " + *reason +
                          "; starting in the home directory";
        } else {
            cwd = dir;
        }
    } else if (!options.command.empty() && !current_dir.empty()) {
        cwd = current_dir;
    }
    if (cwd || !options.command.empty()) out.launch = LaunchOverride{options.command, cwd, options.hold};
    return out;
}

}  // namespace torvo
