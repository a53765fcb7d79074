// The answer and event FIFO with one batch in flight.

#include "bridge/outbox.h"

#include <cstring>

#include "bridge/wire.h"

namespace torvo {

bool Outbox::push(std::string item) { return enqueue(Entry{std::move(item), {}, false}); }

bool Outbox::push_text(std::string name, std::string text) {
    return enqueue(Entry{std::move(name), std::move(text), true});
}

bool Outbox::enqueue(Entry entry) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(entry));
    if (state_ != State::Idle) return false;
    state_ = State::Scheduled;
    return true;
}

std::optional<OutBatch> Outbox::next_batch() {
    std::vector<Entry> batch;
    {
        std::lock_guard lock(mutex_);
        if (items_.empty()) {
            state_ = State::Idle;
            return std::nullopt;
        }
        std::size_t bytes = 0;
        while (!items_.empty() && (batch.empty() || bytes + items_.front().size() <= batch_bytes_)) {
            bytes += items_.front().size();
            batch.push_back(std::move(items_.front()));
            items_.pop_front();
        }
        state_ = State::InFlight;
    }
    // Built outside the lock so producers never wait on it.
    OutBatch out;
    std::vector<std::string> items;
    items.reserve(batch.size());
    for (auto& e : batch) {
        if (!e.is_text) {
            items.push_back(std::move(e.json));
        } else if (std::memchr(e.text.data(), '\0', e.text.size())) {
            // The web view takes text as C strings, which end at a NUL; such rare output goes
            // the escaped way so that no byte is lost.
            items.push_back(wire::event_item(e.json, nlohmann::json(std::move(e.text))));
        } else {
            items.push_back(wire::text_item(e.json, out.texts.size()));
            out.texts.push_back(std::move(e.text));
        }
    }
    out.json = wire::batch_json(items);
    return out;
}

std::size_t Outbox::pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace torvo
