// The answer/event FIFO: one flush scheduled at a time, order kept, batches bounded.

#include <gtest/gtest.h>

#include <thread>

#include "bridge/outbox.h"
#include "bridge/wire.h"

using namespace torvo;

namespace {

// The names (or event names) of the items of a batch, in order.
std::vector<std::string> items_of(const std::string& batch) {
    // Each item is a JSON array whose second element is a name. A malformed batch makes parse
    // throw, which fails the test.
    nlohmann::json all = nlohmann::json::parse(batch);
    std::vector<std::string> out;
    for (const auto& item : all) out.push_back(item[1].get<std::string>());
    return out;
}

}  // namespace

// push returns true only when the box was idle, telling the caller to schedule a flush. next_batch
// returns nothing once drained, which returns the box to idle.
TEST(Outbox, SchedulesOnceAndKeepsOneBatchInFlight) {
    Outbox box;
    EXPECT_TRUE(box.push(wire::event_item("a", 1)));   // idle -> schedule a flush
    EXPECT_FALSE(box.push(wire::event_item("b", 1)));  // already scheduled
    // Takes everything queued so far as one batch and marks it in flight.
    auto first = box.next_batch();
    ASSERT_TRUE(first);
    EXPECT_EQ(items_of(first->json), (std::vector<std::string>{"a", "b"}));

    // While the batch is in flight, pushes do not schedule: the completion picks them up.
    EXPECT_FALSE(box.push(wire::event_item("c", 1)));
    auto second = box.next_batch();
    ASSERT_TRUE(second);
    EXPECT_EQ(items_of(second->json), (std::vector<std::string>{"c"}));

    EXPECT_FALSE(box.next_batch());                  // drained: idle again
    EXPECT_TRUE(box.push(wire::event_item("d", 1)));  // so the next push schedules
}

// With a 100-byte limit, small1 goes alone because adding the 300-byte item would pass the limit.
// big then travels alone despite exceeding the limit, and small2 and small3 fit together in the
// last batch.
TEST(Outbox, BatchesStopAtTheByteLimitButAnOversizedItemStillTravels) {
    Outbox box(100);
    std::string big(300, 'x');
    (void)box.push(wire::event_item("small1", 1));
    (void)box.push(wire::event_item("big", big));
    (void)box.push(wire::event_item("small2", 1));
    (void)box.push(wire::event_item("small3", 1));
    EXPECT_EQ(items_of(box.next_batch()->json), (std::vector<std::string>{"small1"}));
    EXPECT_EQ(items_of(box.next_batch()->json), (std::vector<std::string>{"big"}));
    EXPECT_EQ(items_of(box.next_batch()->json), (std::vector<std::string>{"small2", "small3"}));
    EXPECT_FALSE(box.next_batch());
}

TEST(Outbox, ManyProducersLoseNothingAndKeepEachProducersOrder) {
    Outbox box(512);
    // 4 producers times 2000 pushes gives 8000 items to account for.
    constexpr int kThreads = 4, kEach = 2000;
    std::atomic<int> schedules{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                if (box.push(wire::event_item(std::to_string(t) + ":" + std::to_string(i), 0))) ++schedules;
        });

    std::vector<int> next(kThreads, 0);
    int seen = 0;
    // The test thread consumes while the producers are still pushing, polling until all 8000 items
    // are seen. Each producer's indices must arrive as 0, 1, 2 and so on, though items from
    // different producers may interleave.
    while (seen < kThreads * kEach) {
        auto batch = box.next_batch();
        if (!batch) continue;  // idle for a moment; a producer will schedule again
        for (const auto& name : items_of(batch->json)) {
            int t = std::stoi(name.substr(0, name.find(':')));
            int i = std::stoi(name.substr(name.find(':') + 1));
            ASSERT_EQ(i, next[t]) << "producer " << t << " out of order";
            ++next[t];
            ++seen;
        }
    }
    for (auto& p : producers) p.join();
    EXPECT_FALSE(box.next_batch());
    // At least one push must have found the box idle, or no flush would ever have been asked for.
    EXPECT_GE(schedules.load(), 1);
}

// push_text items become "t" entries whose third element indexes batch->texts, counted from 0
// within the batch. Text holding a NUL byte goes instead as an ordinary "e" event with the string
// inline and takes no index, which is why "two" is index 1.
TEST(Outbox, TextTravelsBesideTheItemsInOrderAndTextWithANulGoesEscaped) {
    Outbox box;
    (void)box.push_text("pty:data:a", "one \x1b[31m\xc3\xa9");
    (void)box.push(wire::event_item("pty:exit:a", 0));
    (void)box.push_text("pty:data:a", std::string("nul\0byte", 8));
    (void)box.push_text("pty:data:a", "two");
    auto batch = box.next_batch();
    ASSERT_TRUE(batch);
    nlohmann::json items = nlohmann::json::parse(batch->json);
    nlohmann::json expected = nlohmann::json::array({
        {"t", "pty:data:a", 0},
        {"e", "pty:exit:a", 0},
        {"e", "pty:data:a", std::string("nul\0byte", 8)},
        {"t", "pty:data:a", 1},
    });
    EXPECT_EQ(items, expected);
    // Only the texts sent beside the items appear here, in push order.
    EXPECT_EQ(batch->texts, (std::vector<std::string>{"one \x1b[31m\xc3\xa9", "two"}));
}
