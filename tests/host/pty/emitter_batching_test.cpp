// The emitter's batches: size cap, order, and the end of the channel.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "pty/session_threads.h"
#include "pty_test_support.h"

namespace torvo::pty {
namespace {

TEST(EmitterBatching, CapsBatchesAtHalfAMebibyteAndKeepsOrder) {
    ChunkQueue queue;
    FlowControl flow;
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        std::string chunk(kReadBytes, static_cast<char>('a' + i % 26));
        expected += chunk;
        ASSERT_TRUE(queue.push(std::move(chunk)));
    }
    queue.close();
    run_emitter(queue, "batching", test::recorder(), flow);

    auto events = test::recorder().data_events("batching");
    ASSERT_GE(events.size(), 3u);
    std::string joined;
    for (const auto& e : events) {
        EXPECT_LT(e.size(), kMaxBatchBytes + kReadBytes);
        joined += e;
    }
    EXPECT_EQ(joined, expected);
}

TEST(EmitterBatching, ChunksArrivingTogetherShareOneEvent) {
    ChunkQueue queue;
    FlowControl flow;
    for (const char* piece : {"one ", "two ", "three"}) queue.push(piece);
    std::thread producer([&] {
        // Only once the first batch is out, so "later" cannot join it however slow the machine.
        test::recorder().wait([] { return test::recorder().count("pty:data:together") >= 1; });
        queue.push("later");
        queue.close();
    });
    run_emitter(queue, "together", test::recorder(), flow);
    producer.join();
    EXPECT_EQ(test::recorder().data_events("together"), (std::vector<std::string>{"one two three", "later"}));
}

// A window far longer than any test: a batch that waits for it never comes back on its own.
constexpr std::chrono::hours kEndlessWindow{1};

TEST(EmitterBatching, ALoneChunkAfterAQuietSpellLeavesAtOnceAndAStreamIsPaced) {
    ChunkQueue queue;
    // The first chunk ends a quiet spell: it must not wait out the window.
    queue.push("echo");
    auto lone = std::async(std::launch::async, [&] { return queue.pop_batch(kEndlessWindow, 1 << 20); });
    const bool prompt = lone.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!prompt) queue.close();  // lets the held batch return so the test can end
    ASSERT_TRUE(prompt) << "a lone chunk waited for the batch window";
    EXPECT_EQ(lone.get(), "echo");

    // Right after a batch, output keeps coming: it collects until the batch fills.
    std::thread producer([&] {
        queue.push("more ");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        queue.push(std::string(16, 'x'));
    });
    EXPECT_EQ(queue.pop_batch(kEndlessWindow, 16), "more " + std::string(16, 'x'));
    producer.join();
}

}  // namespace
}  // namespace torvo::pty
