// The command registry: all thirteen names routed, placeholders that say so, and every module's
// registration true to the UI contract (dispatch kind and argument keys).

#include <gtest/gtest.h>

#include "bridge/dispatcher.h"
#include "fake_app.h"
#include "lib/command_table.h"
#include "layout/layout_store.h"
#include "lib/commands.h"
#include "paste/paste_state.h"
#include "pty/pty_state.h"
#include "quick/quick_state.h"
#include "settings/settings_file.h"

using nlohmann::json;
using namespace torvo;

namespace {

struct Answer {
    bool ok;
    json value;
};

// Runs one invocation through a dispatcher whose pools run tasks inline.
Answer invoke(const CommandRegistry& registry, const std::string& cmd, json args) {
    std::optional<Answer> answer;
    Dispatcher d(registry, {[](Dispatcher::Task t) { t(); }, [](Dispatcher::Task t) { t(); }},
                 [&](std::uint64_t, const CommandResult& r) {
                     answer = Answer{r.ok(), r.ok() ? r.value() : json(r.error())};
                 });
    d.handle(wire::Request{1, cmd, std::move(args)});
    EXPECT_TRUE(answer.has_value()) << cmd;
    return answer.value_or(Answer{false, "no answer"});
}

bool same_args(const std::vector<ArgSpec>& a, const std::vector<ArgSpec>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].type != b[i].type) return false;
    return true;
}

}  // namespace

TEST(Placeholders, DecodeFirstThenSayTheCommandIsNotAvailable) {
    CommandRegistry registry;
    register_placeholders(registry);
    // The thirteen commands the UI relies on are all routed (the table may hold more).
    for (const char* name : {"list_shells", "pty_create", "pty_write", "pty_resize", "pty_close", "pty_cwd",
                             "pty_busy", "pty_idle", "read_clipboard", "write_clipboard", "save_pasted_image",
                             "set_quick_terminal", "check_update"})
        EXPECT_NE(registry.find(name), nullptr) << name;
    ASSERT_EQ(registry.names().size(), command_contracts().size());
    for (const auto& c : command_contracts()) {
        json args = json::object();
        for (const auto& spec : c.args) {
            switch (spec.type) {
                case ArgType::String: args[spec.key] = "x"; break;
                case ArgType::OptString: break;
                case ArgType::U16: args[spec.key] = 1; break;
                case ArgType::Bool: args[spec.key] = true; break;
                case ArgType::Bytes: args[spec.key] = json::array({1}); break;
            }
        }
        auto a = invoke(registry, c.name, args);
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.value, std::string(c.name) + " is not available yet");
    }
    // The argument rules hold before the module exists.
    auto bad = invoke(registry, "pty_create", {{"cols", 80.5}, {"rows", 24}});
    EXPECT_NE(bad.value.get<std::string>().find("cols"), std::string::npos);
}

TEST(RegisterCommands, EveryModuleMatchesTheContractAndNoPlaceholderIsLeft) {
    ManagedStates states;
    states.manage(std::make_unique<QuickState>());
    states.manage(std::make_unique<PtyState>());
    states.manage(std::make_unique<PasteState>());
    states.manage(std::make_unique<LayoutStore>());
    states.manage(std::make_unique<SettingsFile>(::testing::TempDir() + "torvo-commands-settings"));
    fakes::FakeApp app;
    CommandRegistry registry;
    register_commands(registry, states, app);

    for (const auto& c : command_contracts()) {
        const Command* cmd = registry.find(c.name);
        ASSERT_NE(cmd, nullptr) << c.name;
        EXPECT_EQ(cmd->dispatch, c.dispatch) << c.name;
        EXPECT_TRUE(same_args(cmd->args, c.args)) << c.name;
    }
    // A cheap command of each module answers for real.
    auto shells = invoke(registry, "list_shells", json::object());
    EXPECT_TRUE(shells.ok && shells.value.is_array()) << shells.value;
    auto idle = invoke(registry, "pty_idle", {{"id", "no-such-session"}});
    EXPECT_TRUE(idle.ok) << idle.value;
    EXPECT_EQ(idle.value, false);
    auto quick = invoke(registry, "set_quick_terminal", {{"enabled", false}, {"dock", false}});
    EXPECT_TRUE(quick.ok) << quick.value;
    // The layout a page hands over is what a restarted page reads back: one record, which a
    // page cannot multiply by naming other windows.
    EXPECT_EQ(invoke(registry, "layout_load", json::object()).value, nullptr);
    EXPECT_TRUE(invoke(registry, "layout_save", {{"layout", "{\"tabs\":[]}"}}).ok);
    EXPECT_TRUE(invoke(registry, "layout_save", {{"layout", "{\"tabs\":[1]}"}, {"window", "second"}}).ok);
    EXPECT_EQ(invoke(registry, "layout_load", json::object()).value, "{\"tabs\":[1]}");
    EXPECT_EQ(invoke(registry, "layout_load", {{"window", "main"}}).value, "{\"tabs\":[1]}");
    auto huge = invoke(registry, "layout_save", {{"layout", std::string(kMaxLayoutBytes + 1, 'x')}});
    EXPECT_FALSE(huge.ok);
    auto attach = invoke(registry, "pty_attach", {{"id", "no-such-session"}, {"cols", 80}, {"rows", 24}});
    EXPECT_FALSE(attach.ok);
}
