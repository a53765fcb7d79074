// Argument decoding and the command registry.

#include "bridge/command.h"

#include "crash/panic.h"

namespace torvo {

// An Args from decode_args holds every key its command declares, so this panic means a handler
// read a key its spec never listed.
const Args::Value& Args::at(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) panic("command argument read that was never declared: " + std::string(key));
    return it->second;
}

// std::get throws std::bad_variant_access when a key is read as a type other than the one its spec
// declared.
const std::string& Args::str(std::string_view key) const { return std::get<std::string>(at(key)); }
const std::optional<std::string>& Args::opt_str(std::string_view key) const {
    return std::get<std::optional<std::string>>(at(key));
}
std::uint16_t Args::u16(std::string_view key) const { return std::get<std::uint16_t>(at(key)); }
bool Args::boolean(std::string_view key) const { return std::get<bool>(at(key)); }
const std::vector<std::uint8_t>& Args::bytes(std::string_view key) const {
    return std::get<std::vector<std::uint8_t>>(at(key));
}

namespace {

// Integer-valued JSON number within [0, max]; 80.5, -1 and 70000 are rejected for u16.
std::optional<std::uint64_t> small_unsigned(const nlohmann::json& v, std::uint64_t max) {
    if (v.is_number_unsigned()) {
        auto n = v.get<std::uint64_t>();
        return n <= max ? std::optional(n) : std::nullopt;
    }
    // Signed JSON integers only show up negative here or when parsed as signed, so -1 fails the n
    // >= 0 test.
    if (v.is_number_integer()) {
        auto n = v.get<std::int64_t>();
        return n >= 0 && static_cast<std::uint64_t>(n) <= max ? std::optional<std::uint64_t>(n) : std::nullopt;
    }
    // 80.0 passes as 80, while 80.5 fails because truncating it gives 80; the range test comes
    // first so the cast never sees an out-of-range value.
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (d >= 0 && d <= static_cast<double>(max) && d == static_cast<double>(static_cast<std::uint64_t>(d)))
            return static_cast<std::uint64_t>(d);
    }
    return std::nullopt;
}

// A null v means the key was absent; only OptString accepts that, and it treats absent and JSON
// null alike.
std::optional<Args::Value> decode_one(ArgType type, const nlohmann::json* v) {
    switch (type) {
        case ArgType::OptString:
            if (!v || v->is_null()) return Args::Value(std::optional<std::string>());
            if (v->is_string()) return Args::Value(std::optional<std::string>(v->get<std::string>()));
            return std::nullopt;
        case ArgType::String:
            if (v && v->is_string()) return Args::Value(v->get<std::string>());
            return std::nullopt;
        case ArgType::U16:
            if (v) {
                if (auto n = small_unsigned(*v, 65535)) return Args::Value(static_cast<std::uint16_t>(*n));
            }
            return std::nullopt;
        case ArgType::Bool:
            if (v && v->is_boolean()) return Args::Value(v->get<bool>());
            return std::nullopt;
        case ArgType::Bytes: {
            if (!v || !v->is_array()) return std::nullopt;
            std::vector<std::uint8_t> bytes;
            bytes.reserve(v->size());
            // One bad element rejects the whole array, so [1, 256] or [1, "a"] yields no bytes at
            // all.
            for (const auto& b : *v) {
                auto n = small_unsigned(b, 255);
                if (!n) return std::nullopt;
                bytes.push_back(static_cast<std::uint8_t>(*n));
            }
            return Args::Value(std::move(bytes));
        }
    }
    // Reached only for an ArgType value outside the listed enumerators.
    return std::nullopt;
}

const char* type_name(ArgType type) {
    switch (type) {
        case ArgType::String: return "a string";
        case ArgType::OptString: return "a string or null";
        case ArgType::U16: return "an integer from 0 to 65535";
        case ArgType::Bool: return "a boolean";
        case ArgType::Bytes: return "an array of integers from 0 to 255";
    }
    return "a value";
}

}  // namespace

// Specs are decoded in declaration order and the first failure ends decoding; null arguments act
// as an empty object, so a command whose arguments are all OptString still decodes.
Result<Args> decode_args(const Command& command, const nlohmann::json& json_args) {
    if (!json_args.is_object() && !json_args.is_null())
        return make_error("invalid args for command " + command.name + ": arguments must be an object");
    Args args;
    for (const auto& spec : command.args) {
        const nlohmann::json* v = nullptr;
        if (json_args.is_object()) {
            auto it = json_args.find(spec.key);
            if (it != json_args.end()) v = &*it;
        }
        auto decoded = decode_one(spec.type, v);
        if (!decoded) {
            // An absent key and a present key of the wrong type get different messages, the latter
            // naming the expected type through type_name.
            if (!v)
                return make_error("invalid args `" + spec.key + "` for command `" + command.name +
                                  "`: command " + command.name + " missing required key " + spec.key);
            return make_error("invalid args `" + spec.key + "` for command `" + command.name + "`: expected " +
                              type_name(spec.type));
        }
        args.set(spec.key, std::move(*decoded));
    }
    return args;
}

void CommandRegistry::add(Command command) {
    // The name is copied first because the argument evaluation order of insert_or_assign is
    // unspecified, and command may already be moved when its name would be read; a second add
    // under the same name replaces the first.
    auto name = command.name;
    commands_.insert_or_assign(std::move(name), std::move(command));
}

// Unknown names give nullptr rather than an error, leaving the caller to decide how to refuse
// them.
const Command* CommandRegistry::find(std::string_view name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandRegistry::names() const {
    // Names come out in the registry container's own iteration order.
    std::vector<std::string> out;
    for (const auto& [name, _] : commands_) out.push_back(name);
    return out;
}

}  // namespace torvo
