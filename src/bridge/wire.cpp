// Parsing page messages and writing answers and events as JSON batches.

#include "bridge/wire.h"

#include <cmath>

namespace torvo::wire {

namespace {

// Ids are JavaScript numbers, so only integers up to 2^53 survive the round trip.
constexpr std::uint64_t kMaxId = (std::uint64_t{1} << 53);

bool read_id(const nlohmann::json& v, std::uint64_t& out) {
    if (v.is_number_unsigned()) {
        out = v.get<std::uint64_t>();
        return out <= kMaxId;
    }
    if (v.is_number_integer()) {
        auto n = v.get<std::int64_t>();
        if (n < 0) return false;
        out = static_cast<std::uint64_t>(n);
        return out <= kMaxId;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!(d >= 0 && d <= static_cast<double>(kMaxId)) || std::floor(d) != d) return false;
        out = static_cast<std::uint64_t>(d);
        return true;
    }
    return false;
}

}  // namespace

std::variant<Request, BadRequest> parse_request(std::string_view text) {
    auto msg = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (msg.is_discarded()) return BadRequest{"message is not JSON"};
    if (!msg.is_object()) return BadRequest{"message is not an object"};

    BadRequest bad;
    auto id = msg.find("id");
    if (id == msg.end() || !read_id(*id, bad.id)) return BadRequest{"message has no valid id"};
    bad.has_id = true;

    auto cmd = msg.find("cmd");
    if (cmd == msg.end() || !cmd->is_string()) {
        bad.message = "message has no command name";
        return bad;
    }
    Request req{bad.id, cmd->get<std::string>(), nullptr};
    auto args = msg.find("args");
    if (args != msg.end() && !args->is_null()) {
        if (!args->is_object()) {
            bad.message = "invalid args for command " + req.cmd + ": arguments must be an object";
            return bad;
        }
        req.args = std::move(*args);
    }
    return req;
}

std::string to_json_text(const nlohmann::json& value) {
    return value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
}

std::string event_item(std::string_view name, const nlohmann::json& payload) {
    std::string out = "[\"e\",";
    out += to_json_text(std::string(name));
    out += ',';
    out += to_json_text(payload);
    out += ']';
    return out;
}

std::string resolve_item(std::uint64_t id, const nlohmann::json& value) {
    return "[\"r\"," + std::to_string(id) + "," + to_json_text(value) + "]";
}

std::string reject_item(std::uint64_t id, std::string_view message) {
    return "[\"j\"," + std::to_string(id) + "," + to_json_text(std::string(message)) + "]";
}

std::string text_item(std::string_view name, std::size_t index) {
    return "[\"t\"," + to_json_text(std::string(name)) + "," + std::to_string(index) + "]";
}

std::string batch_json(const std::vector<std::string>& items) {
    std::size_t size = 2;
    for (const auto& item : items) size += item.size() + 1;
    std::string out;
    out.reserve(size);
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += items[i];
    }
    out += ']';
    return out;
}

std::string batch_function_body() {
    std::string out = "var r=window.";
    out += kReceiver;
    out += ";if(r)r.receive(JSON.parse(b),t);";
    return out;
}

}  // namespace torvo::wire
