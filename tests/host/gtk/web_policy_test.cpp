// Own-origin checks and the URL opener's allow-list, as tables.

#include <gtest/gtest.h>

#include <optional>

#include "platform/gtk/web_policy.h"

using namespace torvo::platform::gtk;

// The scheme and host must match exactly and case-sensitively. A port, a user part or a longer
// host makes the address foreign, while path, query and fragment are free.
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

TEST(WebPolicy, ALinkTheUserChoseMayUseOtherSchemesAndLocalFilesOnly) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"https://example.com/x_(y)", "https://example.com/x_(y)"},
        {"ssh://user@host.example", "ssh://user@host.example"},
        {"ftp://example.com/f", "ftp://example.com/f"},
        {"file:///home/me/a.txt", "file:///home/me/a.txt"},
        {"file://localhost/home/me/a.txt", "file:///home/me/a.txt"},
        {"file://LOCALHOST/tmp", "file:///tmp"},
        {"file://thishost/home/me/a.txt", "file:///home/me/a.txt"},
        {"file://otherhost/home/me/a.txt", std::nullopt},
        {"file://localhost.evil/etc", std::nullopt},
        {"file:relative", std::nullopt},
        {"file://thishost", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"JavaScript:alert(1)", std::nullopt},
        {"data:text/html,x", std::nullopt},
        {"torvo://localhost/", std::nullopt},
        {"ssh://host\nrm", std::nullopt},
        {"ssh://a b", std::nullopt},
        {"1ssh://host", std::nullopt},
        {"ssh:", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, want] : cases) EXPECT_EQ(openable_link(url, "thishost"), want) << url;
}
