// Options: automation only when asked for, data under the XDG directories.

#include <gtest/gtest.h>

#include <map>

#include "lib/options.h"

using namespace torvo;

namespace {

EnvLookup env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

}  // namespace

TEST(Options, AutomationOnlyWithTheFlagOrTheVariableSetToOne) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> vars;
        bool automation;
    };
    const std::vector<Case> cases = {
        {{"torvo"}, {}, false},
        {{"torvo", "--automation"}, {}, true},
        {{"torvo"}, {{"TORVO_AUTOMATION", "1"}}, true},
        {{"torvo"}, {{"TORVO_AUTOMATION", "0"}}, false},
        {{"torvo"}, {{"TORVO_AUTOMATION", "true"}}, false},
        {{"torvo", "--automation=no"}, {}, false},
        {{"torvo", "automation"}, {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_options(c.args, env(c.vars)).automation, c.automation);
}

TEST(Options, WebDataFollowsTheXdgBaseDirectories) {
    struct Case {
        std::map<std::string, std::string> vars;
        std::string data, cache;
    };
    const std::vector<Case> cases = {
        {{{"HOME", "/home/u"}}, "/home/u/.local/share/torvo", "/home/u/.cache/torvo"},
        {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/c"}}, "/d/torvo", "/c/torvo"},
        // Relative values are invalid and ignored.
        {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CACHE_HOME", ""}}, "/home/u/.local/share/torvo",
         "/home/u/.cache/torvo"},
    };
    for (const auto& c : cases) {
        auto o = parse_options({"torvo"}, env(c.vars));
        EXPECT_EQ(o.data_dir, c.data);
        EXPECT_EQ(o.cache_dir, c.cache);
    }
}
