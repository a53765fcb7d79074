#pragma once
// Commands the UI may invoke: argument specs, decoded arguments, the registry that routes names.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/result.h"

namespace torvo {

enum class ArgType {
    String,     // JSON string
    OptString,  // JSON string, null or absent; null and absent both mean "not given"
    U16,        // JSON integer 0..65535
    Bool,       // true or false
    Bytes,      // JSON array of integers 0..255
};

struct ArgSpec {
    std::string key;
    ArgType type;
};

// Where a command runs: on the main thread, on the worker pool, or on the pool for blocking work.
enum class Dispatch { Sync, Async, Blocking };

// Arguments after decoding; every declared key is present with the declared type.
class Args {
public:
    using Value = std::variant<std::string, std::optional<std::string>, std::uint16_t, bool,
                               std::vector<std::uint8_t>>;

    const std::string& str(std::string_view key) const;
    const std::optional<std::string>& opt_str(std::string_view key) const;
    std::uint16_t u16(std::string_view key) const;
    bool boolean(std::string_view key) const;
    const std::vector<std::uint8_t>& bytes(std::string_view key) const;

    void set(std::string key, Value value) { values_[std::move(key)] = std::move(value); }

private:
    const Value& at(std::string_view key) const;
    std::map<std::string, Value, std::less<>> values_;
};

using CommandResult = Result<nlohmann::json>;

struct Command {
    std::string name;
    Dispatch dispatch = Dispatch::Sync;
    std::vector<ArgSpec> args;
    std::function<CommandResult(const Args&)> run;
};

// Decodes `json_args` (a JSON object; unknown keys ignored) against the command's specs.
// The first missing or ill-typed argument gives an error naming the command and the key.
Result<Args> decode_args(const Command& command, const nlohmann::json& json_args);

// Exact, case-sensitive name lookup.
class CommandRegistry {
public:
    void add(Command command);
    const Command* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace torvo
