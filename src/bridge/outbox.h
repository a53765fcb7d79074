#pragma once
// Outbox: the one FIFO of answers and events waiting to be handed to the page.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace torvo {

// What the page receives in one call: the items as JSON array text, and the text payloads that
// its "t" items point at by index. Terminal output travels in `texts` untouched: escaping it into
// JSON and parsing it back cost more than everything else between the shell and the widget.
struct OutBatch {
    std::string json;
    std::vector<std::string> texts;
};

// Producers on any thread push wire items; the main thread takes them as batches, with at most
// one batch in the web view at a time. While a batch is in flight new items pile up, so a busy
// page gets fewer, larger batches instead of a growing queue of small ones.
class Outbox {
public:
    // A batch stops growing past this many bytes of items (a single larger item travels alone).
    // Terminal output arrives as up to 512 KiB per event, so one batch carries several of them.
    static constexpr std::size_t kDefaultBatchBytes = 4 * 1024 * 1024;

    explicit Outbox(std::size_t batch_bytes = kDefaultBatchBytes) : batch_bytes_(batch_bytes) {}

    // Queues one JSON item. True when the caller must schedule a flush on the main thread (the
    // outbox was idle); false when a flush is already scheduled or a batch is in flight.
    [[nodiscard]] bool push(std::string item);
    // Queues the event `name` whose payload is `text` (valid UTF-8), to be handed over as is.
    [[nodiscard]] bool push_text(std::string name, std::string text);

    // Main thread: the next batch, marking it in flight; empty when nothing waits, which makes
    // the outbox idle again. Call it for a scheduled flush and whenever the page has taken the
    // batch in flight.
    std::optional<OutBatch> next_batch();

    std::size_t pending() const;

private:
    enum class State { Idle, Scheduled, InFlight };
    struct Entry {
        std::string json;  // a JSON item, or the event name of a text entry
        std::string text;
        bool is_text = false;
        std::size_t size() const { return json.size() + text.size(); }
    };

    [[nodiscard]] bool enqueue(Entry entry);

    const std::size_t batch_bytes_;
    mutable std::mutex mutex_;
    std::deque<Entry> items_;
    State state_ = State::Idle;
};

}  // namespace torvo
