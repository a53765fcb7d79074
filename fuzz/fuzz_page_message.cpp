// Fuzzes the page message decoder: parsing, lone-surrogate repair, the leading id and argument decoding.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "bridge/command.h"
#include "bridge/wire.h"

#include "fuzz_check.h"

using namespace torvo;

namespace {

// One command per argument type, so every decoding rule sees what the fuzzer makes.
const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"s", Dispatch::Sync, {{"id", ArgType::String}, {"data", ArgType::String}}, nullptr},
        {"o", Dispatch::Sync, {{"shellId", ArgType::OptString}, {"cwd", ArgType::OptString}}, nullptr},
        {"u", Dispatch::Sync, {{"cols", ArgType::U16}, {"rows", ArgType::U16}}, nullptr},
        {"b", Dispatch::Sync, {{"enabled", ArgType::Bool}}, nullptr},
        {"y", Dispatch::Sync, {{"bytes", ArgType::Bytes}, {"ext", ArgType::String}}, nullptr},
    };
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    // The repaired text never grows past six bytes per escape it replaces and holds no lone half.
    if (auto repaired = wire::replace_lone_surrogates(text)) {
        fuzz::check(repaired->size() == text.size(), "a repair keeps the length");
        fuzz::check(!wire::replace_lone_surrogates(*repaired), "a repair leaves nothing to repair");
    }

    auto parsed = wire::parse_request(text);
    if (auto* bad = std::get_if<wire::BadRequest>(&parsed)) {
        fuzz::check(!bad->message.empty(), "a refusal says why");
        return 0;
    }
    const auto& request = std::get<wire::Request>(parsed);
    fuzz::check(request.args.is_object() || request.args.is_null(), "arguments are an object");
    for (const auto& command : commands()) {
        auto args = decode_args(command, request.args);
        if (!args) continue;
        for (const auto& spec : command.args) {
            switch (spec.type) {
                case ArgType::String: (void)args.value().str(spec.key); break;
                case ArgType::OptString: (void)args.value().opt_str(spec.key); break;
                case ArgType::U16: (void)args.value().u16(spec.key); break;
                case ArgType::Bool: (void)args.value().boolean(spec.key); break;
                case ArgType::Bytes: (void)args.value().bytes(spec.key); break;
            }
        }
    }
    // Whatever was read goes back out as valid JSON text.
    auto answer = wire::resolve_item(request.id, request.args);
    fuzz::check(!nlohmann::json::parse(answer, nullptr, false).is_discarded(), "answers are JSON");
    return 0;
}
