// The crash hook end to end, each case in a child process with its own environment.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "child_process.h"
#include "crash/guard.h"
#include "crash/hook.h"
#include "crash/panic.h"

using namespace crash_test;

// External linkage, so the backtrace can name it.
// clang-format off
constexpr int kBoomLine = __LINE__; [[noreturn]] void boom() { torvo::panic("boom"); }
// clang-format on

namespace {

// Splits on '\n' with getline. A leading newline yields an empty first line, while a trailing
// newline yields no empty last line; for a record this gives lines[0] == "".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Records in a log text; each begins with "\n===== panic ".
std::vector<std::string> records_in(const std::string& text) {
    // Each record runs from one header to the next header, or to the end of the text. Text before
    // the first header, such as an older run's line, is dropped.
    std::vector<std::string> records;
    const std::string start = "\n===== panic ";
    for (auto pos = text.find(start); pos != std::string::npos;) {
        // Searching from pos + 1 skips the header just found; otherwise the loop would find it
        // again forever.
        auto next = text.find(start, pos + 1);
        records.push_back(text.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
        pos = next;
    }
    return records;
}

// Returns the rest of the first line that starts with prefix; rfind with position 0 is a
// starts-with test. A missing field gives a marker that no expected value equals, so the failure
// shows which prefix was absent.
std::string field(const std::string& record, const std::string& prefix) {
    for (const auto& line : lines_of(record))
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return "<missing " + prefix + ">";
}

// The location used when LOCALAPPDATA is unset.
std::string home_log(const TempDir& home) { return home.path() + "/.torvo/Torvo/logs/panic.log"; }

bool exited_cleanly(const ChildResult& c) { return WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0; }

}  // namespace

TEST(CrashHook, UnnamedWorkerPanicIsRecordedAndOnlyEndsThatThread) {
    TempDir home;
    auto child = run_child({{"HOME", home.path()}, {"LOCALAPPDATA", std::nullopt}}, [] {
        torvo::crash::install();
        // run_guarded on the worker catches the panic there; the join returns normally and the
        // main thread carries on.
        std::thread([] { torvo::crash::run_guarded(boom); }).join();
        fprintf(stderr, "still running\n");  // only if the process survived its worker's panic
    });
    ASSERT_TRUE(exited_cleanly(child)) << child.stderr_text;
    std::string log = read_file(home_log(home));
    ASSERT_EQ(records_in(log).size(), 1u) << log;
    // Standard error holds the whole record, byte for byte as in the file, before anything printed
    // after the panic.
    EXPECT_EQ(child.stderr_text, log + "still running\n");  // standard error first, same text

    auto lines = lines_of(log);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "");
    // The epoch must be positive and have no leading zero.
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("===== panic epoch=[1-9][0-9]* =====")));
    EXPECT_EQ(lines[2], "thread: <unnamed>");
    // The "at" line must point at the panic call inside boom, on the line saved in kBoomLine, with
    // a positive column.
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("at: .*hook_test\\.cpp:" + std::to_string(kBoomLine) + ":[1-9][0-9]*")))
        << lines[3];
    EXPECT_EQ(lines[4], "message: boom");
    EXPECT_EQ(lines[5], "backtrace:");
    // Only checks that boom() appears somewhere; its position among the frames is not fixed.
    EXPECT_NE(log.find("boom()"), std::string::npos) << "backtrace should name the panicking function\n" << log;
    EXPECT_EQ(log.back(), '\n');
    EXPECT_NE(log[log.size() - 2], '\n');  // exactly one line break after the frames
    // The record names the build that crashed: its version and the executable's build id.
    EXPECT_TRUE(std::regex_match(lines.back(), std::regex("build: torvo [0-9]+\\.[0-9]+\\.[0-9]+, build [0-9a-f]{16,}")))
        << lines.back();
}

// Thread names and messages as records show them, for the ways host code meets failures.
TEST(CrashHook, ThreadNameAndMessageOfEachKindOfFailure) {
    struct Case {
        const char* what;
        std::function<void()> body;
        std::string thread;
        std::string message;
    };
    // "titlebar-watcher" has 16 characters, one more than a Linux thread name can hold, so the
    // whole name cannot come from the system thread name alone.
    const std::vector<Case> cases = {
        {"panic on the main thread, caught", [] { torvo::crash::run_guarded(boom); }, "main", "boom"},
        {"panic on a spawned named thread",
         [] { torvo::crash::spawn_thread("pty-reader", boom).value().join(); }, "pty-reader", "boom"},
        {"long names are kept whole",
         [] { torvo::crash::spawn_thread("titlebar-watcher", boom).value().join(); }, "titlebar-watcher", "boom"},
        {"thread named by the system call only",
         [] {
             // This thread gets its name from pthread_setname_np only, not from spawn_thread, and
             // the record must still show it.
             std::thread([] {
                 pthread_setname_np(pthread_self(), "gio-worker");
                 torvo::crash::run_guarded(boom);
             }).join();
         },
         "gio-worker", "boom"},
        {"exception with text",
         [] { torvo::crash::run_guarded([] { throw std::out_of_range("index 7 out of range"); }); }, "main",
         "index 7 out of range"},
        {"thrown fixed text", [] { torvo::crash::run_guarded([] { throw "fixed text"; }); }, "main", "fixed text"},
        {"thrown formatted text",
         [] { torvo::crash::run_guarded([] { throw std::string("formatted ") + std::to_string(42); }); }, "main",
         "formatted 42"},
        {"payload without text", [] { torvo::crash::run_guarded([] { throw 42; }); }, "main",
         "<non-string panic payload>"},
    };
    // Each case runs in its own child with a fresh HOME, so exactly one record is expected each
    // time.
    for (const auto& c : cases) {
        TempDir home;
        auto child = run_child({{"HOME", home.path()}, {"LOCALAPPDATA", std::nullopt}}, [&] {
            torvo::crash::install();
            c.body();
        });
        // An EXPECT, so the record is still checked when the exit status is wrong.
        EXPECT_TRUE(exited_cleanly(child)) << c.what << "\n" << child.stderr_text;
        auto records = records_in(read_file(home_log(home)));
        ASSERT_EQ(records.size(), 1u) << c.what;
        EXPECT_EQ(field(records[0], "thread: "), c.thread) << c.what;
        EXPECT_EQ(field(records[0], "message: "), c.message) << c.what;
    }
}

TEST(CrashHook, LogDirectoryFollowsEnvironment) {
    {   // Neither variable: standard error only, nothing written anywhere near.
        TempDir cwd;
        auto child = run_child({{"HOME", std::nullopt}, {"LOCALAPPDATA", std::nullopt}}, [&] {
            // A failed chdir exits with 3, which fails the exited_cleanly check instead of quietly
            // running in the wrong directory.
            if (chdir(cwd.path().c_str()) != 0) _exit(3);
            torvo::crash::install();
            torvo::crash::run_guarded(boom);
        });
        EXPECT_TRUE(exited_cleanly(child));
        EXPECT_EQ(records_in(child.stderr_text).size(), 1u);
        // An empty working directory shows no relative log path was used once both variables were
        // missing.
        EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
    }
    {   // LOCALAPPDATA wins; HOME is not consulted. The path is created with the usual modes.
        TempDir home, local;
        auto child = run_child({{"HOME", home.path()}, {"LOCALAPPDATA", local.path()}}, [] {
            // With the umask cleared, the modes checked below are exactly what the hook requests:
            // 0777 for the directories and 0666 for the file.
            umask(0);
            torvo::crash::install();
            torvo::crash::run_guarded(boom);
        });
        EXPECT_TRUE(exited_cleanly(child));
        EXPECT_EQ(read_file(local.path() + "/Torvo/logs/panic.log"), child.stderr_text);
        // HOME stays empty, so nothing is created there when LOCALAPPDATA is set.
        EXPECT_TRUE(std::filesystem::is_empty(home.path()));
        namespace fs = std::filesystem;
        EXPECT_EQ(fs::status(local.path() + "/Torvo").permissions(), fs::perms::all);
        EXPECT_EQ(fs::status(local.path() + "/Torvo/logs").permissions(), fs::perms::all);
        EXPECT_EQ(fs::status(local.path() + "/Torvo/logs/panic.log").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
                      fs::perms::others_read | fs::perms::others_write);
    }
}

TEST(CrashHook, LaterRecordsAppendAfterEarlierOnes) {
    TempDir home;
    // The directories and a file with older content exist before the child starts.
    std::filesystem::create_directories(home.path() + "/.torvo/Torvo/logs");
    {
        std::ofstream earlier(home_log(home));
        earlier << "record from an earlier run\n";
    }
    auto child = run_child({{"HOME", home.path()}, {"LOCALAPPDATA", std::nullopt}}, [] {
        torvo::crash::install();
        torvo::crash::run_guarded([] { torvo::panic("first"); });
        torvo::crash::run_guarded([] { torvo::panic("second"); });
    });
    EXPECT_TRUE(exited_cleanly(child));
    std::string log = read_file(home_log(home));
    // The older line must still open the file, so the hook appends rather than truncating.
    EXPECT_EQ(log.rfind("record from an earlier run\n", 0), 0u);
    auto records = records_in(log);
    ASSERT_EQ(records.size(), 2u);
    // Records appear in the order the panics happened.
    EXPECT_EQ(field(records[0], "message: "), "first");
    EXPECT_EQ(field(records[1], "message: "), "second");
}

TEST(CrashHook, ConcurrentPanicsGiveWholeRecords) {
    TempDir home;
    constexpr int kThreads = 8;
    auto child = run_child({{"HOME", home.path()}, {"LOCALAPPDATA", std::nullopt}}, [] {
        torvo::crash::install();
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([i] { torvo::crash::run_guarded([i] { torvo::panic("worker " + std::to_string(i)); }); });
        for (auto& t : threads) t.join();
    });
    EXPECT_TRUE(exited_cleanly(child));
    auto records = records_in(read_file(home_log(home)));
    ASSERT_EQ(records.size(), static_cast<size_t>(kThreads));
    std::set<std::string> messages;
    for (const auto& r : records) {
        // The pattern is anchored at the record's start and requires the fields in order with
        // nothing between them, so text from another thread spliced into a record fails it.
        EXPECT_TRUE(std::regex_search(r, std::regex("^\n===== panic epoch=[0-9]+ =====\nthread: [^\n]+\nat: [^\n]+\n"
                                                    "message: worker [0-9]\nbacktrace:\n")))
            << r;
        messages.insert(field(r, "message: "));
    }
    // Eight distinct messages, one per worker 0 to 7, so no record was lost or written twice.
    EXPECT_EQ(messages.size(), static_cast<size_t>(kThreads));
}

TEST(CrashHook, UncreatableLogDirectoryLeavesOnlyStandardError) {
    TempDir home;
    std::filesystem::create_directories(home.path() + "/.torvo/Torvo");
    {
        // A regular file where the logs directory belongs makes creating that directory fail.
        std::ofstream in_the_way(home.path() + "/.torvo/Torvo/logs");
        in_the_way << "not a directory";
    }
    auto child = run_child({{"HOME", home.path()}, {"LOCALAPPDATA", std::nullopt}}, [] {
        torvo::crash::install();
        torvo::crash::run_guarded(boom);
        fprintf(stderr, "still running\n");
    });
    EXPECT_TRUE(exited_cleanly(child));
    // The record still reaches standard error, the process keeps running, and the file in the way
    // is left untouched.
    EXPECT_EQ(records_in(child.stderr_text).size(), 1u);
    EXPECT_NE(child.stderr_text.find("still running\n"), std::string::npos);
    EXPECT_EQ(read_file(home.path() + "/.torvo/Torvo/logs"), "not a directory");
}
