// The update document's shape rules and the pick of Torvo's newer release.

#include <gtest/gtest.h>

#include "update/check_update.h"
#include "update/latest.h"
#include "update/version.h"

using namespace torvo::update;

TEST(UpdateDocument, ShapeRulesAndPick) {
    struct Case {
        const char* what;
        std::string body;
        std::optional<Latest> answer;  // of newer_release(body, "0.2.7")
    };
    const Latest v030{"0.3.0", "https://x/dl"};
    const std::vector<Case> cases = {
        {"newer record", R"({"torvo":{"version":"0.3.0","url":"https://x/dl"}})", v030},
        {"two-string array form", R"({"torvo":["0.3.0","https://x/dl"]})", v030},
        {"extra keys ignored, even nested",
         R"({"torvo":{"released":"2024-05-01","version":"0.3.0","notes":{"a":[1,{"b":null}]},"url":"https://x/dl"}})",
         v030},
        {"other valid products are fine",
         R"({"other":["9.9","https://y"],"torvo":{"version":"0.3.0","url":"https://x/dl"}})", v030},
        {"version kept as written", R"({"torvo":{"version":"vv0.3","url":"u"}})", Latest{"vv0.3", "u"}},
        {"not newer", R"({"torvo":{"version":"0.2.7","url":"u"}})", std::nullopt},
        {"pre-release suffix counts as 0", R"({"torvo":{"version":"0.2.7-beta","url":"u"}})", std::nullopt},
        {"no torvo entry", R"({"other":{"version":"9","url":"u"}})", std::nullopt},
        {"empty document", "{}", std::nullopt},
        {"missing url", R"({"torvo":{"version":"0.3.0"}})", std::nullopt},
        {"missing version", R"({"torvo":{"url":"u"}})", std::nullopt},
        {"invalid entry of another product",
         R"({"torvo":{"version":"0.3.0","url":"u"},"other":{"version":"1"}})", std::nullopt},
        {"another product not a record", R"({"torvo":{"version":"0.3.0","url":"u"},"other":5})", std::nullopt},
        {"version repeated", R"({"torvo":{"version":"0.3.0","version":"0.3.0","url":"u"}})", std::nullopt},
        {"url repeated", R"({"torvo":{"version":"0.3.0","url":"u","url":"u"}})", std::nullopt},
        {"version a number", R"({"torvo":{"version":0.3,"url":"u"}})", std::nullopt},
        {"url null", R"({"torvo":{"version":"0.3.0","url":null}})", std::nullopt},
        {"url an object", R"({"torvo":{"version":"0.3.0","url":{"href":"u"}}})", std::nullopt},
        {"array of one", R"({"torvo":["0.3.0"]})", std::nullopt},
        {"array of three", R"({"torvo":["0.3.0","u","x"]})", std::nullopt},
        {"array with a number", R"({"torvo":["0.3.0",5]})", std::nullopt},
        {"document is an array", R"([{"torvo":{"version":"0.3.0","url":"u"}}])", std::nullopt},
        {"trailing text", R"({"torvo":{"version":"0.3.0","url":"u"}} x)", std::nullopt},
        {"truncated", R"({"torvo":{"version":"0.3.0","url":"u")", std::nullopt},
        {"not JSON", "<html>Not found</html>", std::nullopt},
        {"empty body", "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(newer_release(c.body, kRunningVersion), c.answer) << c.what;
}
