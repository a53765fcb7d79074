// The command registry: every name the UI invokes routed, each module's registration true to the
// UI contract (dispatch kind and argument keys), arguments checked before any module runs.

#include <gtest/gtest.h>

#include "bridge/dispatcher.h"
#include "support/fake_app.h"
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

// What the page sends: a module that changes a key or where its command runs breaks the UI.
struct Contract {
    const char* name;
    Dispatch dispatch;
    std::vector<ArgSpec> args;
};

const std::vector<Contract>& ui_contract() {
    using enum ArgType;
    static const std::vector<Contract> table = {
        {"list_shells", Dispatch::Sync, {}},
        {"pty_create", Dispatch::Async,
         {{"cols", U16}, {"rows", U16}, {"shellId", OptString}, {"cwd", OptString}, {"id", OptString}}},
        {"pty_write", Dispatch::Async, {{"id", String}, {"data", String}}},
        {"pty_attach", Dispatch::Async, {{"id", String}, {"cols", U16}, {"rows", U16}}},
        {"pty_resize", Dispatch::Async, {{"id", String}, {"cols", U16}, {"rows", U16}}},
        {"pty_close", Dispatch::Async, {{"id", String}}},
        {"pty_cwd", Dispatch::Async, {{"id", String}}},
        {"pty_busy", Dispatch::Async, {{"id", String}}},
        {"pty_idle", Dispatch::Async, {{"id", String}}},
        {"pty_ack", Dispatch::Async, {{"id", String}, {"events", U16}}},
        {"read_clipboard", Dispatch::Sync, {}},
        {"write_clipboard", Dispatch::Sync, {{"text", String}}},
        {"read_primary", Dispatch::Sync, {}},
        {"write_primary", Dispatch::Sync, {{"text", String}}},
        {"save_pasted_image", Dispatch::Sync, {{"bytes", Bytes}, {"ext", String}}},
        {"set_quick_terminal", Dispatch::Sync, {{"enabled", Bool}, {"dock", Bool}}},
        {"check_update", Dispatch::Blocking, {}},
        {"layout_save", Dispatch::Sync, {{"layout", String}}},
        {"layout_load", Dispatch::Sync, {}},
    };
    return table;
}

}  // namespace

TEST(RegisterCommands, EveryModuleMatchesTheContract) {
    ManagedStates states;
    states.manage(std::make_unique<QuickState>());
    states.manage(std::make_unique<PtyState>());
    states.manage(std::make_unique<PasteState>());
    states.manage(std::make_unique<LayoutStore>());
    states.manage(std::make_unique<SettingsFile>(::testing::TempDir() + "torvo-commands-settings"));
    fakes::FakeApp app;
    CommandRegistry registry;
    register_commands(registry, states, app);

    // The thirteen commands the UI relies on are all routed (the registry holds more).
    for (const char* name : {"list_shells", "pty_create", "pty_write", "pty_resize", "pty_close", "pty_cwd",
                             "pty_busy", "pty_idle", "read_clipboard", "write_clipboard", "save_pasted_image",
                             "set_quick_terminal", "check_update"})
        EXPECT_NE(registry.find(name), nullptr) << name;
    for (const auto& c : ui_contract()) {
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
    // The argument rules hold before any module runs.
    auto bad = invoke(registry, "pty_create", {{"cols", 80.5}, {"rows", 24}});
    EXPECT_NE(bad.value.get<std::string>().find("cols"), std::string::npos);
}
