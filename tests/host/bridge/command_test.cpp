// Argument decoding and exact command lookup.

#include <gtest/gtest.h>

#include "bridge/command.h"
#include "bridge/emitter.h"

using nlohmann::json;
using namespace torvo;

namespace {

// Builds a three-argument async command for the decoding tests. Its body ignores the Args and
// returns a JSON null, so only decode_args is exercised, never a result.
Command create_like() {
    return Command{"pty_create", Dispatch::Async,
                   {{"cols", ArgType::U16}, {"rows", ArgType::U16}, {"shellId", ArgType::OptString}},
                   [](const Args&) { return CommandResult(json(nullptr)); }};
}

}  // namespace

// Each case is decoded against create_like(). When a case is expected to fail, the error must name
// both the offending key and the command, so a maintainer can tell which argument of which command
// was refused.
TEST(DecodeArgs, AcceptsAndRejectsByType) {
    struct Case {
        json args;
        bool ok;
        std::string key_in_error;
    };
    // The cases pin down the rules decode_args keeps. Unknown keys are ignored. A whole float such
    // as 80.0 counts as an integer but 80.5 does not. 70000 and -1 are both refused for a U16. The
    // string "80" is not coerced. A missing required key is reported by its name. An optional
    // string takes null but not a number.
    const std::vector<Case> cases = {
        {{{"cols", 80}, {"rows", 24}}, true, ""},
        {{{"cols", 80}, {"rows", 24}, {"shellId", nullptr}}, true, ""},
        {{{"cols", 80}, {"rows", 24}, {"extra", "ignored"}}, true, ""},
        {{{"cols", 80.0}, {"rows", 24}}, true, ""},
        {{{"cols", 80.5}, {"rows", 24}}, false, "cols"},
        {{{"cols", 70000}, {"rows", 24}}, false, "cols"},
        {{{"cols", -1}, {"rows", 24}}, false, "cols"},
        {{{"cols", "80"}, {"rows", 24}}, false, "cols"},
        {{{"cols", 80}}, false, "rows"},
        {{{"cols", 80}, {"rows", 24}, {"shellId", 5}}, false, "shellId"},
    };
    auto cmd = create_like();
    for (const auto& c : cases) {
        auto r = decode_args(cmd, c.args);
        EXPECT_EQ(r.ok(), c.ok) << c.args.dump();
        // The message is read only when both the expectation and the result say failure, so an
        // unexpected success is reported once, by the line above, and error() is never read from a
        // successful result.
        if (!c.ok && !r.ok()) {
            EXPECT_NE(r.error().find(c.key_in_error), std::string::npos) << r.error();
            EXPECT_NE(r.error().find("pty_create"), std::string::npos) << r.error();
        }
    }
}

// opt_str must give no value whether shellId is null or left out, while the required arguments
// beside it still decode.
TEST(DecodeArgs, NullAndAbsentOptionalStringAreTheSame) {
    auto cmd = create_like();
    auto a = decode_args(cmd, json{{"cols", 1}, {"rows", 2}, {"shellId", nullptr}});
    auto b = decode_args(cmd, json{{"cols", 1}, {"rows", 2}});
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_FALSE(a.value().opt_str("shellId").has_value());
    EXPECT_FALSE(b.value().opt_str("shellId").has_value());
    EXPECT_EQ(a.value().u16("cols"), 1);
}

TEST(DecodeArgs, BoolAndBytes) {
    // A null body is enough here because decode_args never runs the command.
    Command cmd{"x", Dispatch::Sync, {{"enabled", ArgType::Bool}, {"bytes", ArgType::Bytes}}, nullptr};
    // Bool refuses the string "true". Bytes wants integer elements that fit a byte: 0 and 255
    // pass, while 256 and 1.5 fail the whole decode.
    EXPECT_TRUE(decode_args(cmd, json{{"enabled", true}, {"bytes", {0, 255}}}).ok());
    EXPECT_FALSE(decode_args(cmd, json{{"enabled", "true"}, {"bytes", json::array()}}).ok());
    EXPECT_FALSE(decode_args(cmd, json{{"enabled", false}, {"bytes", {256}}}).ok());
    EXPECT_FALSE(decode_args(cmd, json{{"enabled", false}, {"bytes", {1.5}}}).ok());
}

// find matches names exactly: another letter case, a trailing space or the empty name all return
// nullptr.
TEST(CommandRegistry, LookupIsExact) {
    CommandRegistry registry;
    registry.add(create_like());
    EXPECT_NE(registry.find("pty_create"), nullptr);
    EXPECT_EQ(registry.find("PTY_CREATE"), nullptr);
    EXPECT_EQ(registry.find("pty_create "), nullptr);
    EXPECT_EQ(registry.find(""), nullptr);
}

// The cases expect letters, digits, ':', '-', '/' and '_' to be allowed, and a space, a dot or the
// empty name to be refused.
TEST(EventNames, OnlyTheAllowedCharacters) {
    EXPECT_TRUE(is_valid_event_name("pty:data:0b6c-4e/x_y"));
    EXPECT_TRUE(is_valid_event_name("titlebar-overlap"));
    EXPECT_FALSE(is_valid_event_name("pty:data:a b"));
    EXPECT_FALSE(is_valid_event_name("pty:data:a.b"));
    EXPECT_FALSE(is_valid_event_name(""));
}
