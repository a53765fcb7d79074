// Dropped uri-lists become local paths.

#include <gtest/gtest.h>

#include "platform/gtk/uri_list.h"

using namespace torvo::platform::gtk;

// The cases cover percent-decoding, CRLF or bare LF separators, skipped "#" comment lines and
// blank lines, and localhost accepted as a host. Other hosts and other schemes are dropped, and
// empty text gives an empty list.
TEST(UriList, FileUrisBecomeDecodedLocalPathsInOrder) {
    struct Case {
        std::string text;
        std::vector<std::string> paths;
    };
    const std::vector<Case> cases = {
        {"file:///home/u/My%20File.txt\r\n", {"/home/u/My File.txt"}},
        {"file:///a\r\nfile:///b%24%60c\r\n", {"/a", "/b$`c"}},
        {"file:///a\nfile:///b", {"/a", "/b"}},  // bare line feeds and no final newline
        {"# a comment\r\nfile:///a\r\n\r\n", {"/a"}},
        {"file://localhost/etc/hosts\r\n", {"/etc/hosts"}},
        {"https://example.com/x\r\nfile:///a\r\n", {"/a"}},  // web addresses are no paths
        {"file://otherhost/share/x\r\n", {}},                // nor files on other machines
        {"file:///caf%C3%A9\r\n", {"/caf\xC3\xA9"}},
        {"not a uri\r\n", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(paths_from_uri_list(c.text), c.paths) << c.text;
}

TEST(UriList, NamesThatAreNotUtf8KeepTheirBytesInHex) {
    const auto paths = paths_from_uri_list("file:///tmp/caf%E9\r\nfile:///tmp/ok%C3%A9\r\n");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], "/tmp/caf\xE9");
    // A name that is not valid UTF-8 gives every byte as lowercase hex: "/tmp/caf" then byte E9
    // gives 2f746d702f636166e9. Valid UTF-8 gives an empty string.
    EXPECT_EQ(hex_unless_utf8(paths[0]), "2f746d702f636166e9");
    EXPECT_EQ(hex_unless_utf8(paths[1]), "");
    EXPECT_EQ(hex_unless_utf8("\xFF"), "ff");
}
