// Session soak: hundreds of sessions created and ended in batches and beside floods leave nothing
// behind (descriptors, threads, children, zombies, temporary files); the counts are printed.

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "crash/thread_name.h"
#include "pty/session_threads.h"
#include "pty_test_support.h"

namespace torvo {
namespace {

namespace fs = std::filesystem;
using test::eventually;
using test::recorder;

struct Counts {
    std::size_t fds, threads, children, zombies, temp_files;
    bool operator==(const Counts&) const = default;
};

char process_state(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return '?';
    auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

Counts counts() {
    Counts c{test::open_descriptors(), test::thread_count(), 0, 0, 0};
    for (pid_t pid : test::children()) {
        ++c.children;
        if (process_state(pid) == 'Z') ++c.zombies;
    }
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(test::test_tmp(), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        ++c.temp_files;
    return c;
}

std::string describe(const Counts& c) {
    return "descriptors=" + std::to_string(c.fds) + " threads=" + std::to_string(c.threads) +
           " children=" + std::to_string(c.children) + " zombies=" + std::to_string(c.zombies) +
           " temporary files=" + std::to_string(c.temp_files);
}

TEST(SessionSoak, BatchesOfTwentyAndSessionsBesideFloodsLeaveNothingBehind) {
    test::ScopedEnv shell("SHELL", "/bin/sh");
    PtyState state;
    // One session first, so what exists once per process (the shell start-up folder) is counted
    // in the baseline rather than taken for a leak.
    {
        auto id = pty_create(state, recorder(), {});
        ASSERT_TRUE(id) << id.error();
        pty_close(state, id.value());
    }
    ASSERT_TRUE(eventually([] { return test::thread_count() == 1 && test::children().empty(); }));
    const Counts before = counts();
    std::printf("soak before: %s\n", describe(before).c_str());

    int failures = 0;
    // 200 sessions, 20 alive at a time, each batch ended together.
    for (int round = 0; round < 10; ++round) {
        std::vector<std::string> ids;
        for (int i = 0; i < 20; ++i) {
            auto id = pty_create(state, recorder(), {});
            if (id) ids.push_back(id.value());
            else ++failures;
        }
        for (const auto& id : ids) pty_close(state, id);
    }
    // 200 more, one after another, while four sessions flood.
    std::vector<std::string> floods;
    for (int i = 0; i < 4; ++i) {
        std::string id = "flood-soak-" + std::to_string(i);
        if (!pty_create(state, recorder(), {.id = id}) || !pty_write(state, id, "yes soak\n")) ++failures;
        floods.push_back(id);
    }
    for (int i = 0; i < 200; ++i) {
        auto id = pty_create(state, recorder(), {});
        if (!id) {
            ++failures;
            continue;
        }
        if (i % 20 == 0 && !pty_write(state, id.value(), "echo hi\n")) ++failures;
        pty_close(state, id.value());
    }
    for (const auto& id : floods) {
        EXPECT_GT(recorder().output_bytes(id), 0u) << id << " never flooded";
        pty_close(state, id);
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(state.size(), 0u);

    eventually([&] { return counts() == before; });
    const Counts after = counts();
    std::printf("soak after:  %s\n", describe(after).c_str());
    EXPECT_EQ(after, before) << "before: " << describe(before) << "\nafter:  " << describe(after);
}

// Session threads are started from pool workers; a crash record must not blame the pool.
TEST(SessionThreads, CarryTheirOwnNamesNotTheirStarters) {
    ASSERT_TRUE(test::quiesce());
    test::ScopedEnv shell("SHELL", "/bin/sh");
    PtyState state;
    std::string id;
    std::thread starter([&] {
        crash::set_thread_name("some-pool");
        auto made = pty_create(state, recorder(), {});
        if (made) id = made.value();
    });
    starter.join();
    ASSERT_FALSE(id.empty());

    auto names = [] {
        std::multiset<std::string> out;
        for (const auto& task : fs::directory_iterator("/proc/self/task")) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            out.insert(name);
        }
        return out;
    };
    // A new thread names itself as it starts; until then it shows its starter's name.
    std::multiset<std::string> seen;
    bool named = eventually([&] {
        seen = names();
        return seen.count(pty::kReaderThread) == 1 && seen.count(pty::kEmitterThread) == 1 &&
               seen.count(pty::kExitWatcherThread) == 1;
    });
    pty_close(state, id);
    EXPECT_TRUE(named);
    EXPECT_EQ(seen.count("some-pool"), 0u);
}

}  // namespace
}  // namespace torvo
