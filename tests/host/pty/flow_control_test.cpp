// Backpressure bookkeeping: when the reader pauses and what lets it go on.

#include "pty/flow_control.h"

#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace torvo::pty {
namespace {

using namespace std::chrono_literals;

// Silence long enough never to pass by accident in these tests.
constexpr FlowLimits kLimits{1000, 400, std::chrono::minutes(10)};

// Emits one event of `bytes` the way the reader and emitter do.
void produce(FlowControl& flow, std::size_t bytes) {
    flow.on_read(bytes);
    flow.on_emitting(bytes);
}

// Runs wait_until_may_read on another thread; true when it returned within `within`.
// A reader still waiting then is released, so the flow control is spent afterwards.
bool reader_passes(FlowControl& flow, std::chrono::milliseconds within = 2s) {
    auto done = std::async(std::launch::async, [&] { flow.wait_until_may_read(); });
    bool passed = done.wait_for(within) == std::future_status::ready;
    if (!passed) flow.release();
    return passed;
}

TEST(FlowControl, NeverPausesBeforeTheFirstAcknowledgement) {
    FlowControl flow(kLimits);
    produce(flow, 50'000);
    EXPECT_TRUE(reader_passes(flow));
    EXPECT_FALSE(flow.paused());
}

TEST(FlowControl, PausesAtHighAndResumesOnlyAtLow) {
    FlowControl flow(kLimits);
    flow.acknowledge(0);  // the UI announces that it acknowledges
    for (int i = 0; i < 4; ++i) produce(flow, 300);  // 1200 outstanding
    auto waiting = std::async(std::launch::async, [&] { flow.wait_until_may_read(); });
    ASSERT_EQ(waiting.wait_for(100ms), std::future_status::timeout);
    EXPECT_TRUE(flow.paused());

    flow.acknowledge(2);  // 600 left: below high, not yet at low
    EXPECT_EQ(flow.outstanding_bytes(), 600u);
    EXPECT_EQ(waiting.wait_for(100ms), std::future_status::timeout);

    flow.acknowledge(1);  // 300 left
    EXPECT_EQ(waiting.wait_for(2s), std::future_status::ready);
    EXPECT_FALSE(flow.paused());
}

TEST(FlowControl, AcknowledgingMoreThanOutstandingClamps) {
    FlowControl flow(kLimits);
    produce(flow, 100);
    produce(flow, 200);
    flow.acknowledge(65535);
    EXPECT_EQ(flow.outstanding_bytes(), 0u);
    produce(flow, 1500);  // counted afresh: the clamp did not bank acknowledgements
    EXPECT_EQ(flow.outstanding_bytes(), 1500u);
    EXPECT_FALSE(reader_passes(flow, 100ms));
}

TEST(FlowControl, ReadButNotYetEmittedOutputCounts) {
    FlowControl flow(kLimits);
    flow.acknowledge(0);
    flow.on_read(1200);  // still in the emitter's batch
    EXPECT_FALSE(reader_passes(flow, 100ms));
}

TEST(FlowControl, ReleaseFreesAPausedReaderForGood) {
    FlowControl flow(kLimits);
    flow.acknowledge(0);
    produce(flow, 5000);
    auto waiting = std::async(std::launch::async, [&] { flow.wait_until_may_read(); });
    ASSERT_EQ(waiting.wait_for(100ms), std::future_status::timeout);
    flow.release();
    EXPECT_EQ(waiting.wait_for(2s), std::future_status::ready);
    produce(flow, 5000);
    EXPECT_TRUE(reader_passes(flow));
}

TEST(FlowControl, AFailedEmissionIsNeverWaitedFor) {
    FlowControl flow(kLimits);
    flow.acknowledge(0);
    produce(flow, 300);
    produce(flow, 900);
    flow.on_emit_failed(900);  // the UI will never see, so never acknowledge, this one
    EXPECT_EQ(flow.outstanding_bytes(), 300u);
    EXPECT_TRUE(reader_passes(flow));
    flow.acknowledge(1);
    EXPECT_EQ(flow.outstanding_bytes(), 0u);
}

TEST(FlowControl, AUiThatFallsSilentCannotFreezeTheSessionForGood) {
    FlowControl flow({1000, 400, 200ms});
    flow.acknowledge(0);
    produce(flow, 300);
    produce(flow, 900);
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(reader_passes(flow, 10s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    EXPECT_EQ(flow.outstanding_bytes(), 0u);
    // Still engaged: a fresh flood pauses again.
    produce(flow, 1500);
    EXPECT_FALSE(reader_passes(flow, 50ms));
}

TEST(FlowControl, APageTakingOverInMidFloodIsHeldToTheSameBound) {
    FlowControl flow(kLimits);
    flow.acknowledge(0);
    produce(flow, 1200);  // the old page's, never to be acknowledged
    flow.on_read(100);    // read, not yet sent
    auto waiting = std::async(std::launch::async, [&] { flow.wait_until_may_read(); });
    ASSERT_EQ(waiting.wait_for(100ms), std::future_status::timeout);

    flow.forget_unacknowledged();
    EXPECT_EQ(waiting.wait_for(2s), std::future_status::ready) << "the old page's share held the reader";
    EXPECT_EQ(flow.outstanding_bytes(), 100u) << "what was read but not sent is still to come";

    // The new page has not acknowledged yet, and the flood goes on: it waits for the page.
    produce(flow, 1100);
    EXPECT_FALSE(reader_passes(flow, 100ms)) << "the flood poured into the loading page";
}

TEST(FlowControl, APageTakingOverThatNeverAcknowledgesCannotFreezeTheSession) {
    FlowControl flow({1000, 400, 200ms});
    flow.acknowledge(0);
    produce(flow, 1200);
    flow.forget_unacknowledged();
    produce(flow, 1200);
    EXPECT_TRUE(reader_passes(flow, 10s));
}

}  // namespace
}  // namespace torvo::pty
