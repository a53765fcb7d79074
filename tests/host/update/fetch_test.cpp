// The update fetch and the check_update command against a local HTTP server.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <vector>
#include <future>
#include <thread>

#include "local_http_server.h"
#include "update/check_update.h"
#include "update/test_endpoint.h"
#include "update/update_commands.h"

using namespace torvo::update;
using update_test::LocalHttpServer;
using update_test::answer;
using update_test::Reply;
using update_test::silence;

namespace {

const std::string kHelper = TORVO_FETCH_HELPER;
const std::string kNewer = R"({"torvo":{"version":"0.3.0","url":"https://torvo.example/download"}})";

}  // namespace

TEST(UpdateFetch, AnswersOnlyANewerReleaseFromASuccessfulExchange) {
    struct Case {
        const char* what;
        Reply reply;
        std::optional<Latest> answer;
    };
    const Latest newer{"0.3.0", "https://torvo.example/download"};
    const std::vector<Case> cases = {
        {"newer release", answer(200, kNewer), newer},
        {"404", answer(404, kNewer), std::nullopt},
        {"server error", answer(500, kNewer), std::nullopt},
        {"missing url", answer(200, R"({"torvo":{"version":"0.3.0"}})"), std::nullopt},
        {"invalid entry for another product",
         answer(200, R"({"torvo":{"version":"0.3.0","url":"u"},"tovo":{"url":"u"}})"), std::nullopt},
        {"extra key ignored",
         answer(200, R"({"torvo":{"version":"0.3.0","date":"2024-05-01","url":"https://torvo.example/download"}})"),
         newer},
        {"0.2.7-beta", answer(200, R"({"torvo":{"version":"0.2.7-beta","url":"u"}})"), std::nullopt},
        {"vv0.3", answer(200, R"({"torvo":{"version":"vv0.3","url":"u"}})"), Latest{"vv0.3", "u"}},
        {"HTML error page with status 200", answer(200, "<html>oops</html>"), std::nullopt},
        {"oversized body", answer(200, std::string(2 << 20, ' ') + kNewer), std::nullopt},
        // A redirect may not move the check off HTTPS (here: to a plain-HTTP address that would answer).
        {"redirect to plain http", answer(302, "", "Location: /moved\r\n"), std::nullopt},
    };
    for (const auto& c : cases) {
        LocalHttpServer server([&](const std::string& path) { return path == "/moved" ? answer(200, kNewer) : c.reply; });
        EXPECT_EQ(fetch(kHelper, server.url()), c.answer) << c.what;
    }
}

TEST(UpdateFetch, NothingListeningAnswersNull) {
    int port;
    { LocalHttpServer gone([](const std::string&) { return Reply{}; }); port = gone.port(); }
    EXPECT_EQ(fetch(kHelper, "http://127.0.0.1:" + std::to_string(port) + "/latest.json"), std::nullopt);
}

TEST(UpdateFetch, SilentServerAnswersNullAfterTheTimeLimit) {
    LocalHttpServer server([](const std::string&) { return silence(); });
    auto started = std::chrono::steady_clock::now();
    // Run off the test thread so a missing limit fails the test instead of hanging it; the
    // server's destructor closes the held connection, which releases a stuck fetch.
    auto answer = std::async(std::launch::async, [&] { return fetch(kHelper, server.url()); });
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(15)), std::future_status::ready) << "no time limit";
    auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(answer.get(), std::nullopt);
    EXPECT_GE(waited, std::chrono::milliseconds(9500));
}

TEST(UpdateCommand, RunsOnTheBlockingPoolAndAnswersRecordOrNull) {
    torvo::CommandRegistry registry;
    torvo::register_update_commands(registry, false, kHelper);
    const torvo::Command* registered = registry.find("check_update");
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->dispatch, torvo::Dispatch::Blocking);
    EXPECT_TRUE(registered->args.empty());

    LocalHttpServer server([](const std::string& path) {
        return path == "/latest.json" ? answer(200, kNewer) : answer(404, "");
    });
    torvo::Args none;
    auto found = make_check_update_command(server.url(), kHelper).run(none);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found.value(), (nlohmann::json{{"version", "0.3.0"}, {"url", "https://torvo.example/download"}}));
    auto missing = make_check_update_command(server.url("/nothing.json"), kHelper).run(none);
    ASSERT_TRUE(missing.ok());  // failures are answers, never rejections
    EXPECT_TRUE(missing.value().is_null());
}

// Every window's page asks at its start; the process asks the network once, and a page asking
// while that fetch runs gets the same answer.
TEST(UpdateCommand, EveryWindowGetsTheAnswerOfOneFetchPerProcess) {
    std::atomic<int> requests{0};
    LocalHttpServer server([&](const std::string& path) {
        ++requests;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // pages ask while it runs
        return path == "/latest.json" ? answer(200, kNewer) : answer(404, "");
    });
    ::setenv(torvo::update::kTestEndpointVariable, server.url().c_str(), 1);
    std::vector<torvo::CommandRegistry> windows(3);
    for (auto& registry : windows) torvo::register_update_commands(registry, /*automation=*/true, kHelper);
    ::unsetenv(torvo::update::kTestEndpointVariable);

    torvo::Args none;
    std::vector<std::future<torvo::CommandResult>> answers;
    for (auto& registry : windows)
        answers.push_back(std::async(std::launch::async, [&] { return registry.find("check_update")->run(none); }));
    answers.push_back(std::async(std::launch::async, [&] { return windows[0].find("check_update")->run(none); }));
    for (auto& a : answers) {
        auto got = a.get();
        ASSERT_TRUE(got.ok());
        EXPECT_EQ(got.value()["version"], "0.3.0");
    }
    EXPECT_EQ(requests.load(), 1);
}
