#pragma once
// The JSON wire form between the page and the host: requests in, answers and events out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/result.h"

namespace torvo::wire {

// One command invocation as the page sends it: {"id": n, "cmd": "name", "args": {...}}.
struct Request {
    std::uint64_t id = 0;
    std::string cmd;
    nlohmann::json args;  // an object, or null when the page sent none
};

// Why a message could not be read, and whether it can still be answered.
struct BadRequest {
    std::string message;
    bool has_id = false;
    std::uint64_t id = 0;
};

// The largest message the host reads. Input arrives in chunks well below it; anything larger is
// refused rather than parsed into a tree of unbounded size.
inline constexpr std::size_t kMaxMessageBytes = std::size_t{16} << 20;

// Parses one message from the page. A message without a usable id cannot be answered and
// should be dropped; one with an id but a bad shape is answered with `message`. A message
// that is not JSON, or too large, is still answered when it opens with its id.
std::variant<Request, BadRequest> parse_request(std::string_view text);

// The refusal of a message of at least `size` bytes, over the limit; `head` is its opening bytes, enough
// to find the id the page puts first.
BadRequest oversized_request(std::string_view head, std::size_t size);

// The id of a message that opens {"id": <integer>, as the page writes it; nullopt otherwise.
std::optional<std::uint64_t> leading_id(std::string_view text);

// JSON text with every escaped lone UTF-16 surrogate (a high half without its low half after it,
// or a stray low half) replaced by the escape of U+FFFD. JavaScript strings may carry them (a
// paste of broken text) and a strict parser refuses the whole message over one. nullopt when the
// text has none, so the common case copies nothing.
std::optional<std::string> replace_lone_surrogates(std::string_view text);

// JSON text of a value: invalid UTF-8 is replaced, never thrown on.
std::string to_json_text(const nlohmann::json& value);

// Items of an outgoing batch, each a JSON array: ["e", name, payload], ["r", id, value],
// ["j", id, message].
std::string event_item(std::string_view name, const nlohmann::json& payload);
std::string resolve_item(std::uint64_t id, const nlohmann::json& value);
std::string reject_item(std::uint64_t id, std::string_view message);
// An event whose text payload travels beside the JSON, as entry `index` of the batch's texts:
// ["t", name, index].
std::string text_item(std::string_view name, std::size_t index);

// A batch of items as one JSON array text.
std::string batch_json(const std::vector<std::string>& items);

// The body of the page function that takes a batch text as its argument `b` and the batch's
// texts as `t` (an object keyed by index), and hands both to the page's receiver; it does nothing
// while the page has no receiver.
std::string batch_function_body();

// The page-side global that receives batches.
inline constexpr std::string_view kReceiver = "__torvoBridge";

}  // namespace torvo::wire
