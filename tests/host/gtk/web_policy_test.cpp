// Own-origin checks and the URL opener's allow-list, as tables.

#include <gtest/gtest.h>

#include "platform/gtk/web_policy.h"

using namespace torvo::platform::gtk;

TEST(WebPolicy, OnlyOurSchemeAndHostAreOurs) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"torvo://localhost", true},
        {"torvo://localhost/", true},
        {"torvo://localhost/index.html?x#y", true},
        {"torvo://localhost.evil.example/", false},
        {"torvo://localhost:8080/", false},
        {"torvo://localhost@evil/", false},
        {"torvo://other/", false},
        {"TORVO://localhost/", false},  // the web view lower-cases schemes before we see them
        {"https://localhost/", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& [uri, ours] : cases) EXPECT_EQ(is_own_uri(uri), ours) << uri;
}

TEST(WebPolicy, TheOpenerTakesWebMailAndPhoneAddressesOnly) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.com/a?b=c", true},
        {"HTTP://example.com", true},
        {"mailto:someone@example.com?subject=Hi", true},
        {"tel:+4912345", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"torvo://localhost/", false},
        {"ftp://example.com", false},
        {"https://example.com/a b", false},        // a blank could split the address in a launcher
        {"https://example.com/\nrm -rf ~", false},  // control characters never pass
        {" https://example.com", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(is_openable_url(url), ok) << url;
}
