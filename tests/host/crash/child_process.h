#pragma once
// Runs test code in a forked child with its own environment, capturing standard error and status.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace crash_test {

struct ChildResult {
    int status = 0;      // as waitpid() reports it
    std::string stderr_text;
};

// Each entry sets a variable, or unsets it when the value is nullopt. The child runs `body`, then
// exits with status 0 unless the body ends it some other way.
ChildResult run_child(const std::map<std::string, std::optional<std::string>>& env,
                      const std::function<void()>& body);

// A fresh directory under the system temporary directory, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string read_file(const std::string& path);
bool exists(const std::string& path);

}  // namespace crash_test
