// The dispatcher: every message answered once (or dropped when it cannot be), decoding before
// running, and each command on its own kind of thread.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <pthread.h>
#include <thread>

#include "bridge/dispatcher.h"
#include "bridge/worker_pools.h"

using nlohmann::json;
using namespace torvo;

namespace {

// The deliberately throwing command is recorded as a panic: keep its record out of the user's
// own crash log by pointing the log at a scratch directory.
class ScratchCrashLog : public ::testing::Environment {
public:
    // Runs once before any test in the binary. If mkdtemp fails, LOCALAPPDATA is left as it was.
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array,
        // not a pointer to a literal.
        char dir[] = "/tmp/torvo-dispatcher-test-XXXXXX";
        if (mkdtemp(dir)) setenv("LOCALAPPDATA", dir, 1);
    }
};
// Registering from a namespace-scope initializer hands the environment to gtest without any code
// in main. The pointer itself is never read.
[[maybe_unused]] ::testing::Environment* const kScratchCrashLog =
    ::testing::AddGlobalTestEnvironment(new ScratchCrashLog);

struct Answer {
    std::uint64_t id;
    bool ok;
    json value;  // result, or the error message as a string
};

// Collects answers from any thread.
struct Answers {
    // Guards list; the responder may be called from pool threads while the test thread waits.
    std::mutex m;
    std::condition_variable cv;
    std::vector<Answer> list;

    // The lambda captures this, so the Answers object must outlive every dispatcher and queued
    // task that can still answer.
    Dispatcher::Responder responder() {
        return [this](std::uint64_t id, const CommandResult& r) {
            std::lock_guard lock(m);
            // An error is stored as a JSON string so the tests can search it with find.
            list.push_back({id, r.ok(), r.ok() ? r.value() : json(r.error())});
            cv.notify_all();
        };
    }
    // Waits up to ten seconds for an answer with this id. On timeout it records a failure and
    // returns a value-initialised Answer (id 0, ok false, null value) rather than blocking
    // forever.
    Answer wait_for(std::uint64_t id) {
        std::unique_lock lock(m);
        Answer found{};
        bool ok = cv.wait_for(lock, std::chrono::seconds(10), [&] {
            for (auto& a : list)
                if (a.id == id) return found = a, true;
            return false;
        });
        EXPECT_TRUE(ok) << "no answer for " << id;
        return found;
    }
};

// Built fresh for each case. Each of the five commands is wrapped to count its runs. The
// dispatcher's two executors only record and queue tasks, so async and blocking bodies run only
// when a test calls the queued tasks itself.
struct Fixture {
    CommandRegistry registry;
    // Bumped only when a body actually runs, so an empty map shows that a message was rejected
    // before anything ran.
    std::map<std::string, int> runs;
    std::vector<std::string> posted;  // which executor each task went to
    std::vector<Dispatcher::Task> queued;
    Answers answers;

    Fixture() {
        // name is taken by value because the wrapping lambda captures it and outlives this call.
        auto counting = [this](std::string name, Dispatch d, std::vector<ArgSpec> args,
                               std::function<CommandResult(const Args&)> body) {
            registry.add(Command{name, d, std::move(args), [this, name, body](const Args& a) {
                                     ++runs[name];
                                     return body(a);
                                 }});
        };
        counting("echo_cols", Dispatch::Sync, {{"cols", ArgType::U16}},
                 [](const Args& a) { return CommandResult(json(a.u16("cols"))); });
        counting("fails", Dispatch::Sync, {}, [](const Args&) { return CommandResult(make_error("No shell available")); });
        counting("throws", Dispatch::Sync, {}, [](const Args&) -> CommandResult { throw std::runtime_error("boom"); });
        counting("later", Dispatch::Async, {{"id", ArgType::String}}, [](const Args&) { return CommandResult(json(nullptr)); });
        counting("fetch", Dispatch::Blocking, {}, [](const Args&) { return CommandResult(json("latest")); });
    }

    // The executor pair is given as {async, blocking}, as the labels they record show. The
    // returned Dispatcher refers to this fixture's members, so it must not outlive the Fixture.
    Dispatcher dispatcher() {
        return Dispatcher(registry,
                          {[this](Dispatcher::Task t) { posted.push_back("async"), queued.push_back(std::move(t)); },
                           [this](Dispatcher::Task t) { posted.push_back("blocking"), queued.push_back(std::move(t)); }},
                          answers.responder());
    }
};

}  // namespace

// All these commands are sync or rejected before posting, so exactly one answer must exist as soon
// as handle_message returns. Case 3 expects the range error to name the command. Case 6 shows the
// name echoed verbatim, trailing space included.
TEST(Dispatcher, AnswersEachMessageAsItsShapeDeserves) {
    struct Case {
        std::string message;
        std::string command_run;  // "" when nothing may run
        bool ok;
        json value_or_error_part;
    };
    const std::vector<Case> cases = {
        {R"({"id":1,"cmd":"echo_cols","args":{"cols":80}})", "echo_cols", true, 80},
        {R"({"id":2,"cmd":"echo_cols","args":{"cols":80.5}})", "", false, "cols"},
        {R"({"id":3,"cmd":"echo_cols","args":{"cols":70000}})", "", false, "echo_cols"},
        {R"({"id":4,"cmd":"echo_cols"})", "", false, "cols"},
        {R"({"id":5,"cmd":"Echo_cols","args":{"cols":1}})", "", false, "command Echo_cols not found"},
        {R"({"id":6,"cmd":"echo_cols ","args":{"cols":1}})", "", false, "command echo_cols  not found"},
        {R"({"id":7,"cmd":"fails"})", "fails", false, "No shell available"},
        {R"({"id":8,"cmd":"throws"})", "throws", false, "boom"},
        {R"({"id":9,"cmd":"echo_cols","args":[80]})", "", false, "must be an object"},
        {R"({"id":10})", "", false, "command name"},
        {R"({"id":11,"cmd":"echo_cols","args":{"cols":)", "", false, "not JSON"},
        {"{\"id\":12,\"cmd\":\"echo_\xff\"}", "", false, "not JSON"},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto d = f.dispatcher();
        // Sync commands and every rejection answer inside handle_message, which is why the list is
        // read without waiting.
        d.handle_message(c.message);
        ASSERT_EQ(f.answers.list.size(), 1u) << c.message;
        const auto& a = f.answers.list[0];
        EXPECT_EQ(a.ok, c.ok) << c.message;
        if (c.ok) {
            EXPECT_EQ(a.value, c.value_or_error_part) << c.message;
        } else {
            EXPECT_NE(a.value.get<std::string>().find(c.value_or_error_part.get<std::string>()), std::string::npos)
                << c.message << " -> " << a.value;
        }
        // Summing every counter proves that no command other than the expected one ran.
        int total_runs = 0;
        for (auto& [name, n] : f.runs) total_runs += n;
        EXPECT_EQ(total_runs, c.command_run.empty() ? 0 : 1) << c.message;
        if (!c.command_run.empty()) {
            EXPECT_EQ(f.runs[c.command_run], 1) << c.message;
        }
    }
}

// None of these messages has an id that can be read: missing, negative, or not JSON at all. With
// nothing to answer to, the test expects neither an answer nor a run.
TEST(Dispatcher, UnanswerableMessagesAreDropped) {
    for (std::string message : std::vector<std::string>{"", "garbage", "[]", "null", R"({"cmd":"echo_cols"})", R"({"id":-3,"cmd":"x"})",
                                std::string("\xff\xfe{", 3)}) {
        Fixture f;
        auto d = f.dispatcher();
        d.handle_message(message);
        EXPECT_TRUE(f.answers.list.empty()) << message;
        EXPECT_TRUE(f.runs.empty()) << message;
    }
}

// refuse_oversized sees only the head of a message plus its claimed size. The head with a leading
// id 21 gets one failing answer. The head that puts cmd before id yields no readable id, so
// nothing is sent.
TEST(Dispatcher, OversizedMessageIsRefusedFromItsHead) {
    Fixture f;
    auto d = f.dispatcher();
    d.refuse_oversized(R"({"id":21,"cmd":"echo_cols","args":{"co)", std::size_t{1} << 30);
    d.refuse_oversized(R"({"cmd":"echo_cols","id":22)", std::size_t{1} << 30);
    ASSERT_EQ(f.answers.list.size(), 1u);
    EXPECT_EQ(f.answers.list[0].id, 21u);
    EXPECT_FALSE(f.answers.list[0].ok);
    EXPECT_TRUE(f.runs.empty());
}

TEST(Dispatcher, AsyncAndBlockingCommandsGoToTheirPoolsAndAnswerWhenTheyFinish) {
    Fixture f;
    auto d = f.dispatcher();
    d.handle_message(R"({"id":1,"cmd":"later","args":{"id":"s"}})");
    d.handle_message(R"({"id":2,"cmd":"fetch"})");
    d.handle_message(R"({"id":3,"cmd":"later"})");  // bad args: rejected at once, nothing posted
    // Posting follows the message order, yet no body has run, because the fake executors only
    // queue.
    EXPECT_EQ(f.posted, (std::vector<std::string>{"async", "blocking"}));
    ASSERT_EQ(f.answers.list.size(), 1u);
    EXPECT_EQ(f.answers.list[0].id, 3u);
    EXPECT_TRUE(f.runs.empty());

    // Running the queued tasks here, on the test thread, makes each one answer through the
    // responder when it finishes.
    for (auto& t : f.queued) t();
    auto fetched = f.answers.wait_for(2);
    EXPECT_TRUE(fetched.ok);
    EXPECT_EQ(fetched.value, "latest");
    EXPECT_TRUE(f.answers.wait_for(1).ok);
}

// Uses the real pools, and each command reports the name of the thread it runs on. The 16-byte
// buffer fits the pthread name limit of 15 characters plus the terminator.
TEST(WorkerPools, CommandsRunOffTheCallingThreadOnNamedWorkers) {
    CommandRegistry registry;
    auto thread_name = [](const Args&) {
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        return CommandResult(json(std::string(name)));
    };
    registry.add(Command{"a", Dispatch::Async, {}, thread_name});
    registry.add(Command{"b", Dispatch::Blocking, {}, thread_name});
    Answers answers;
    WorkerPools pools;
    Dispatcher d(registry, pools.executors(), answers.responder());
    // Even ids go to the async command "a" and odd ids to the blocking command "b", ten of each.
    for (int i = 0; i < 20; ++i) d.handle_message(R"({"id":)" + std::to_string(i) + R"(,"cmd":")" + (i % 2 ? "b" : "a") + "\"}");
    // Looks answers up by id because the pools may finish in any order.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(answers.wait_for(i).value, i % 2 ? "torvo-blocking" : "torvo-async");
}
