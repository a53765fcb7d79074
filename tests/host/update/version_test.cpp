// Version parsing and the "newer than the running version" decision.

#include <gtest/gtest.h>

#include "update/version.h"

using namespace torvo::update;

TEST(UpdateVersion, ParseAndCompareWithRunningVersion) {
    struct Case {
        std::string offered;
        Version parsed;
        bool newer;  // than 0.2.7
    };
    const std::vector<Case> cases = {
        {"0.2.8", {0, 2, 8}, true},
        {"v0.3.0", {0, 3, 0}, true},
        {"0.2.10", {0, 2, 10}, true},  // numbers, not text
        {"1", {1}, true},
        {"0.2.7", {0, 2, 7}, false},
        {"0.2.7.0", {0, 2, 7, 0}, true},  // longer with equal beginning
        {"0.2.7-beta", {0, 2, 0}, false},
        {"0.2", {0, 2}, false},
        {"", {0}, false},
        {"vv0.3", {0, 3}, true},  // every leading "v"
        {"V1.0", {0, 0}, false},  // only lower case "v" is dropped
        {"+0.+2.+8", {0, 2, 8}, true},
        {"0.2.++8", {0, 2, 0}, false},
        {"0.-2.8", {0, 0, 8}, false},
        {"0.2. 8", {0, 2, 0}, false},
        {"0..", {0, 0, 0}, false},
        {"0.2.+", {0, 2, 0}, false},
        {"0.2.18446744073709551615", {0, 2, 18446744073709551615u}, true},  // largest 64-bit value
        {"0.2.18446744073709551616", {0, 2, 0}, false},                     // one more: 0
        {"0.2.0x10", {0, 2, 0}, false},
    };
    const Version running = parse(kRunningVersion);
    ASSERT_EQ(running, (Version{0, 2, 7}));
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.offered), c.parsed) << c.offered;
        EXPECT_EQ(is_newer(parse(c.offered), running), c.newer) << c.offered;
    }
}
