// Which update addresses an automated run accepts from its environment, and that a normal run accepts none.

#include <gtest/gtest.h>

#include "update/test_endpoint.h"

using torvo::update::test_endpoint;

TEST(UpdateTestEndpoint, OnlyLoopbackHttpLatestJsonAndOnlyUnderAutomation) {
    struct Case {
        const char* value;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8080/latest.json", true},
        {"http://127.0.0.1:41234/releases/v1/latest.json", true},
        {"http://127.0.0.1/latest.json", false},  // the test server always has its own port
        {"http://localhost:8080/latest.json", false},  // a name can be made to resolve elsewhere
        {"http://127.0.0.1.evil.example:80/latest.json", false},
        {"http://127.0.0.1:8080@evil.example/latest.json", false},
        {"http://10.0.0.1:8080/latest.json", false},
        {"https://example.com/latest.json", false},
        {"http://127.0.0.1:8080/latest.json?x=1", false},
        {"http://127.0.0.1:8080/../latest.json", false},
        {"http://127.0.0.1:8080/other.json", false},
        {"file:///tmp/latest.json", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test_endpoint(true, c.value).has_value(), c.accepted) << c.value;
        EXPECT_FALSE(test_endpoint(false, c.value).has_value()) << c.value;
    }
    EXPECT_FALSE(test_endpoint(true, nullptr).has_value());
}
