// Where the update fetch helper lies, found from the host executable's own location.

#include "update/helper_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>

#include "update/child_fetch.h"

namespace torvo::update {
namespace {

bool is_executable_file(const std::string& path) {
    struct stat st{};
    // The S_ISREG check rejects a directory, which can also pass X_OK; access() checks with the
    // process's real user and group IDs.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> helper_beside(const std::string& host_executable) {
    // A path without any slash has no folder to search and answers nullopt.
    const auto slash = host_executable.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    // Keeps the trailing slash, so "/usr/bin/torvo" gives "/usr/bin/" and the third candidate
    // becomes "/usr/bin/../libexec/torvo/torvo-update-check".
    const std::string dir = host_executable.substr(0, slash + 1);
    // Tried in this order; the first executable file wins, so a helper beside the host shadows the
    // other two places.
    for (const std::string& candidate : {dir + kFetchHelperName, dir + "libexec/torvo/" + kFetchHelperName,
                                         dir + "../libexec/torvo/" + kFetchHelperName}) {
        if (is_executable_file(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> find_fetch_helper() {
    std::array<char, PATH_MAX> buf{};
    // readlink does not NUL-terminate; the string is built from its length `n`, and one byte of
    // the buffer is left spare.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return std::nullopt;
    return helper_beside(std::string(buf.data(), static_cast<std::size_t>(n)));
}

}  // namespace torvo::update
