// Parsing page messages and writing answers and events as JSON batches.

#include "bridge/wire.h"

#include <cmath>

namespace torvo::wire {

namespace {

// Ids are JavaScript numbers, so only integers up to 2^53 survive the round trip.
constexpr std::uint64_t kMaxId = (std::uint64_t{1} << 53);

// Accepts an id in any of the three number forms the parser may produce, but only whole values
// from 0 to 2^53. For example 42, 1e3 (read as 1000) and 7.0 pass, while -1, 2.5 and 2^53+1 fail;
// NaN fails the range test because every comparison with it is false.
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

// How much of an oversized message is looked at for its id: the page writes it first.
constexpr std::size_t kHeadBytes = 64;

// Reads the four hex digits starting at `at` into one 16-bit UTF-16 unit, in either letter case;
// "d83d" gives 0xD83D. Gives nullopt when fewer than four characters remain or any of them is not
// a hex digit.
std::optional<unsigned> hex4(std::string_view s, std::size_t at) {
    if (at + 4 > s.size()) return std::nullopt;
    unsigned v = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        char c = s[i];
        v <<= 4;
        if (c >= '0' && c <= '9') v |= unsigned(c - '0');
        else if (c >= 'a' && c <= 'f') v |= unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') v |= unsigned(c - 'A' + 10);
        else return std::nullopt;
    }
    return v;
}

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Returns the first index at or after `i` that is not JSON whitespace, or the text's size when
// none is left, so callers must bound-check before indexing.
std::size_t skip_space(std::string_view s, std::size_t i) {
    while (i < s.size() && is_json_space(s[i])) ++i;
    return i;
}

// A refused message is answered whenever its id can be found at its start, so the page's call
// settles instead of holding up everything queued behind it.
BadRequest with_leading_id(std::string message, std::string_view text) {
    BadRequest bad{std::move(message)};
    if (auto id = leading_id(text)) {
        bad.has_id = true;
        bad.id = *id;
    }
    return bad;
}

}  // namespace

// A scanner that needs no full parse, so it also works on invalid or truncated text. For `{ "id" :
// 42, "cmd": ...}` it returns 42. It returns nullopt for "007" (leading zero), for an empty digit
// run, and for values above 2^53.
std::optional<std::uint64_t> leading_id(std::string_view text) {
    std::size_t i = skip_space(text, 0);
    if (i >= text.size() || text[i] != '{') return std::nullopt;
    i = skip_space(text, i + 1);
    if (text.substr(i, 4) != "\"id\"") return std::nullopt;
    i = skip_space(text, i + 4);
    if (i >= text.size() || text[i] != ':') return std::nullopt;
    i = skip_space(text, i + 1);
    std::size_t start = i;
    std::uint64_t id = 0;
    // 2^53 has 16 digits; a 17th means the id is out of range anyway.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 17) id = id * 10 + unsigned(text[i++] - '0');
    std::size_t digits = i - start;
    if (digits == 0 || digits > 16 || (digits > 1 && text[start] == '0') || id > kMaxId) return std::nullopt;
    i = skip_space(text, i);
    // Requiring ',' or '}' after the digits keeps "12.5" or "12e3" from being read as 12.
    if (i >= text.size() || (text[i] != ',' && text[i] != '}')) return std::nullopt;
    return id;
}

std::optional<std::string> replace_lone_surrogates(std::string_view text) {
    std::optional<std::string> out;
    std::size_t copied = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\\') {
            ++i;
            continue;
        }
        // Every backslash in JSON opens a two-character escape, so pairing them keeps "\\u" intact.
        if (i + 1 >= text.size() || text[i + 1] != 'u') {
            // Skipping both characters of "\\" stops a following 'u' from being taken for an
            // escape. At the very end this can step past the size, which simply ends the loop.
            i += 2;
            continue;
        }
        auto unit = hex4(text, i + 2);
        if (!unit || *unit < 0xD800 || *unit > 0xDFFF) {
            i += unit ? 6 : 2;
            continue;
        }
        if (*unit <= 0xDBFF && i + 12 <= text.size() && text[i + 6] == '\\' && text[i + 7] == 'u') {
            auto low = hex4(text, i + 8);
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                i += 12;
                continue;
            }
        }
        if (!out) out.emplace().reserve(text.size());
        out->append(text.substr(copied, i - copied));
        out->append("\\ufffd");
        i += 6;
        copied = i;
    }
    // Appends the untouched tail after the last replacement.
    if (out) out->append(text.substr(copied));
    return out;
}

// Only the first kHeadBytes are scanned, so the id is found only when the page wrote it first.
BadRequest oversized_request(std::string_view head, std::size_t size) {
    return with_leading_id("message too large: at least " + std::to_string(size) + " bytes, the limit is " +
                               std::to_string(kMaxMessageBytes) + " bytes",
                           head.substr(0, kHeadBytes));
}

std::variant<Request, BadRequest> parse_request(std::string_view text) {
    // The size is checked before any copy or parse, so no work is spent on oversized text.
    if (text.size() > kMaxMessageBytes) return oversized_request(text, text.size());
    auto repaired = replace_lone_surrogates(text);
    // `text` now views the repaired copy, which lives until this function returns.
    if (repaired) text = *repaired;
    auto msg = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (msg.is_discarded()) return with_leading_id("message is not JSON", text);
    // A non-object has no id to look up, so this refusal carries none and will be dropped.
    if (!msg.is_object()) return BadRequest{"message is not an object"};

    BadRequest bad;
    auto id = msg.find("id");
    // A fresh BadRequest is returned so that has_id stays false even though read_id may have
    // written into bad.id.
    if (id == msg.end() || !read_id(*id, bad.id)) return BadRequest{"message has no valid id"};
    bad.has_id = true;

    auto cmd = msg.find("cmd");
    if (cmd == msg.end() || !cmd->is_string()) {
        bad.message = "message has no command name";
        return bad;
    }
    Request req{bad.id, cmd->get<std::string>(), nullptr};
    auto args = msg.find("args");
    // An explicit null is treated the same as absent and leaves req.args null.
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
    // Output is compact and keeps non-ASCII as raw UTF-8; invalid UTF-8 bytes become U+FFFD
    // instead of raising an exception.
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
    // The id is written as a plain decimal number; ids stay within 2^53, so the page reads them
    // back exactly.
    return "[\"r\"," + std::to_string(id) + "," + to_json_text(value) + "]";
}

std::string reject_item(std::uint64_t id, std::string_view message) {
    return "[\"j\"," + std::to_string(id) + "," + to_json_text(std::string(message)) + "]";
}

std::string text_item(std::string_view name, std::size_t index) {
    return "[\"t\"," + to_json_text(std::string(name)) + "," + std::to_string(index) + "]";
}

std::string batch_json(const std::vector<std::string>& items) {
    // Reserves room for the brackets plus one comma per item, which is one byte more than needed.
    // For "[1]" and "[2]" it reserves 10 bytes and writes "[[1],[2]]", which is 9.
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

// Produces "var r=window.<kReceiver>;if(r)r.receive(JSON.parse(b),t);". The guard makes a batch
// that arrives before the page installs its receiver a no-op.
std::string batch_function_body() {
    std::string out = "var r=window.";
    out += kReceiver;
    out += ";if(r)r.receive(JSON.parse(b),t);";
    return out;
}

}  // namespace torvo::wire
