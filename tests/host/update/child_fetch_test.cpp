// The fetch helper's protocol as the host reads it: the exit status decides, the output is the
// answer, and a helper that misbehaves is bounded, killed and reaped. Stand-in helpers are small
// shell scripts; the real one runs against a local server.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "local_http_server.h"
#include "update/child_fetch.h"
#include "update/helper_path.h"

using namespace torvo::update;
using namespace std::chrono_literals;

namespace {

// mkdtemp creates a folder with a unique name. The destructor removes it with everything written
// inside.
class TempDir {
public:
    TempDir() {
        // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array rather
        // than a literal.
        char pattern[] = "/tmp/torvo-child-fetch.XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

    // Writes `name` under the folder (its parents made) and answers its path.
    std::string write(const std::string& name, const std::string& text, mode_t mode = 0755) const {
        const std::string file = path_ + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file) << text;
        ::chmod(file.c_str(), mode);
        return file;
    }

private:
    std::string path_;
};

std::string script(const std::string& body) { return "#!/bin/sh\n" + body + "\n"; }

}  // namespace

TEST(ChildFetch, TheExitStatusDecidesAndTheOutputIsTheAnswer) {
    struct Case {
        const char* what;
        const char* body;
        std::optional<std::string> answer;
    };
    // A zero exit with no output answers an empty string rather than nothing. Any other exit, or
    // death by a signal, discards what was written. The last case writes 100 bytes, which is more
    // than the 64 allowed in the limits.
    const std::vector<Case> cases = {
        {"success", "printf '{\"torvo\":1}'", std::string(R"({"torvo":1})")},
        {"success, nothing written", "exit 0", std::string()},
        {"failure after writing", "printf 'partial'; exit 1", std::nullopt},
        {"bad call", "exit 2", std::nullopt},
        {"killed by a signal", "printf 'partial'; kill -9 $$", std::nullopt},
        {"answer over the size limit", "head -c 100 /dev/zero", std::nullopt},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string helper = dir.write("helper", script(c.body));
        EXPECT_EQ(fetch_in_child(helper, "https://example.invalid/latest.json", {5s, 64}), c.answer) << c.what;
    }
}

TEST(ChildFetch, AMissingOrUnstartableHelperAnswersNothing) {
    TempDir dir;
    // With the default limits, a missing file and a file without execute permission both answer
    // nothing.
    EXPECT_EQ(fetch_in_child(dir.path() + "/absent", "https://example.invalid/latest.json"), std::nullopt);
    const std::string not_executable = dir.write("plain", script("printf x"), 0644);
    EXPECT_EQ(fetch_in_child(not_executable, "https://example.invalid/latest.json"), std::nullopt);
}

// The address is one argument however it reads; the helper gets no input and none of the host's
// descriptors (the host holds terminals and sockets that must close when their owners close them).
TEST(ChildFetch, TheHelperGetsTheAddressAloneAndNothingOfTheHost) {
    int leak[2];
    ASSERT_EQ(::pipe(leak), 0);  // not close-on-exec, like a descriptor some library left open
    TempDir dir;
    const std::string helper = dir.write(
        "helper", script("cat; printf '%s|%s|' \"$#\" \"$1\"; "
                         "if [ -e /proc/$$/fd/" + std::to_string(leak[1]) + " ]; then printf leaked; else printf clean; fi"));
    // Spaces, a semicolon and $(...) must reach the helper as one argument, unexpanded, so the
    // expected answer is "1|" + url + "|clean".
    const std::string url = "http://127.0.0.1/a b;$(touch x)/latest.json";
    EXPECT_EQ(fetch_in_child(helper, url, {5s, 1024}), "1|" + url + "|clean");
    ::close(leak[0]);
    ::close(leak[1]);
}

TEST(ChildFetch, AHelperThatOverstaysIsKilledAtTheDeadline) {
    TempDir dir;
    const std::string pid_file = dir.path() + "/pid";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"silent", "echo $$ > '" + pid_file + "'; exec sleep 30"},
        {"output closed, still running", "echo $$ > '" + pid_file + "'; exec >&-; exec sleep 30"},
        {"writing without end", "echo $$ > '" + pid_file + "'; exec yes"},
    };
    for (const auto& [what, body] : cases) {
        ::unlink(pid_file.c_str());
        const std::string helper = dir.write("helper", script(body));
        const auto started = std::chrono::steady_clock::now();
        // The size limit of 1 << 30 is far above anything these helpers write, so only the 300 ms
        // deadline stops them.
        EXPECT_EQ(fetch_in_child(helper, "https://example.invalid/latest.json", {300ms, 1 << 30}), std::nullopt)
            << what;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << what;
        pid_t pid = 0;
        // Each script writes its own pid before exec, and exec keeps that pid, so the file names
        // the process that had to be killed.
        std::ifstream(pid_file) >> pid;
        ASSERT_GT(pid, 0) << what;
        // Killed and reaped: the process is gone, not a zombie waiting for us.
        EXPECT_EQ(::kill(pid, 0), -1) << what;
        EXPECT_EQ(errno, ESRCH) << what;
    }
}

TEST(ChildFetch, TheRealHelperAnswersTheBodyOfASuccessfulExchangeOnly) {
    const std::string body = R"({"torvo":{"version":"9.9","url":"https://torvo.example/d"}})";
    // Other paths get a 404 with the same body, so the second call shows that a failed exchange's
    // body is not passed through.
    update_test::LocalHttpServer server([&](const std::string& path) {
        return path == "/latest.json" ? update_test::answer(200, body) : update_test::answer(404, body);
    });
    EXPECT_EQ(fetch_in_child(TORVO_FETCH_HELPER, server.url()), body);
    EXPECT_EQ(fetch_in_child(TORVO_FETCH_HELPER, server.url("/other.json")), std::nullopt);
}

TEST(HelperPath, FoundBesideTheHostOrInLibexecFromBin) {
    TempDir dir;
    const std::string& root = dir.path();
    dir.write("build/libexec/torvo/torvo-update-check", script("exit 0"));
    dir.write("near/torvo-update-check", script("exit 0"));
    dir.write("near/libexec/torvo/torvo-update-check", script("exit 0"));
    dir.write("usr/libexec/torvo/torvo-update-check", script("exit 0"));
    dir.write("usr/bin/torvo", script("exit 0"));
    dir.write("plain/torvo-update-check", script("exit 0"), 0644);
    ::mkdir((root + "/folder").c_str(), 0755);
    ::mkdir((root + "/folder/torvo-update-check").c_str(), 0755);

    // Lookup first tries the helper beside the binary, then libexec/torvo in the same folder. For
    // a binary in bin it tries ../libexec/torvo, and that path is returned with ".." left in
    // place.
    EXPECT_EQ(helper_beside(root + "/build/torvo"), root + "/build/libexec/torvo/torvo-update-check");
    EXPECT_EQ(helper_beside(root + "/near/torvo"), root + "/near/torvo-update-check") << "beside comes first";
    EXPECT_EQ(helper_beside(root + "/usr/libexec/torvo/torvo"), root + "/usr/libexec/torvo/torvo-update-check");
    EXPECT_EQ(helper_beside(root + "/usr/bin/torvo"), root + "/usr/bin/../libexec/torvo/torvo-update-check");
    // The file exists but is not executable, so it is not chosen.
    EXPECT_EQ(helper_beside(root + "/plain/torvo"), std::nullopt) << "not executable";
    EXPECT_EQ(helper_beside(root + "/folder/torvo"), std::nullopt) << "a folder";
    EXPECT_EQ(helper_beside("torvo"), std::nullopt) << "no folder";
}
