// Asset lookup fall-backs and content types, over a small compressed fixture table.

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "assets/asset_table.h"
#include "assets/content_type.h"

using namespace torvo::assets;

namespace {

// A sorted table whose entries are real Brotli streams of the given contents.
class Fixture {
public:
    // Sorting the pairs orders entries by path before packing; each content is compressed at
    // quality 5 into a buffer of the encoder's worst-case size, which is then cut to the written
    // length.
    explicit Fixture(std::vector<std::pair<std::string, std::string>> files) {
        std::sort(files.begin(), files.end());
        for (auto& [path, content] : files) {
            std::string packed(BrotliEncoderMaxCompressedSize(content.size()) + 16, '\0');
            size_t size = packed.size();
            // The size argument goes in as the buffer's capacity and comes back as the stream's
            // length; a failed compression fails the test but the entry is still added.
            EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                                              reinterpret_cast<const uint8_t*>(content.data()), &size,
                                              reinterpret_cast<uint8_t*>(packed.data())));
            packed.resize(size);
            paths_.push_back(path);
            streams_.push_back(std::move(packed));
            // The entry points into the strings just pushed, so a table is usable only while its
            // Fixture lives.
            table_.push_back({paths_.back(), reinterpret_cast<const unsigned char*>(streams_.back().data()),
                              streams_.back().size(), content.size()});
        }
    }
    std::span<const CompressedAsset> table() const { return table_; }

private:
    std::deque<std::string> paths_, streams_;  // deque: stable addresses as it grows
    std::vector<CompressedAsset> table_;
};

// Built once, on first use, and shared by every test that reads it; its "/docs" file beside
// "/docs/index.html" lets one case check an exact match against an index.
const Fixture& site() {
    static const Fixture f({
        {"/index.html", "<!doctype html><div id=\"root\"></div>"},
        {"/about.html", "about page"},
        {"/docs/index.html", "docs index"},
        {"/docs", "a file named docs"},
        {"/guide/index.html", "guide index"},
        {"/assets/index-abc.js", "console.log(1)"},
        {"/fonts/OFL.txt", ""},
    });
    return f;
}

}  // namespace

// Each request is tried against the fixture; the cases expect "?" or "#" and what follows to be
// dropped before any suffix is tried, as "/about?v=2#top" shows.
TEST(AssetLookup, ExactThenHtmlThenIndexThenRootIndex) {
    struct Case {
        const char* request;
        const char* served;
    };
    const Case cases[] = {
        {"/index.html", "/index.html"},
        {"/about.html", "/about.html"},
        {"/about", "/about.html"},                // path + ".html"
        {"/guide", "/guide/index.html"},          // path + "/index.html"
        {"/docs", "/docs"},                       // an exact entry wins over its index
        {"/assets/index-abc.js", "/assets/index-abc.js"},
        {"/no/such/page", "/index.html"},         // nothing matches: the document itself
        {"/", "/index.html"},
        {"", "/index.html"},
        {"/assets", "/index.html"},               // a folder without index.html
        {"/guide/", "/index.html"},               // "/guide//index.html" is no entry
        {"/About", "/index.html"},                // case-sensitive
        {"/about ", "/index.html"},               // no trimming
        {"/fonts/../about.html", "/index.html"},  // no path arithmetic: nothing outside the table exists
        {"about", "/about.html"},                 // leading slash implied
        {"/about?v=2#top", "/about.html"},        // query and fragment ignored
        {"/guide#x", "/guide/index.html"},
    };
    for (const auto& c : cases) {
        const auto asset = lookup_in(site().table(), c.request);
        // A missing value stops the test here, since every request is expected to resolve at least
        // to "/index.html".
        ASSERT_TRUE(asset.has_value()) << c.request;
        EXPECT_EQ(asset->path, c.served) << c.request;
    }
}

// "/about" is served as "/about.html", so the body must be the decompressed fixture text and the
// type must come from the served path, not the request.
TEST(AssetLookup, BodyIsDecompressedAndTyped) {
    const auto page = lookup_in(site().table(), "/about");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, "about page");
    EXPECT_EQ(page->content_type, "text/html");

    // An empty file is a real entry: its lookup succeeds with an empty body rather than falling
    // back.
    const auto empty = lookup_in(site().table(), "/fonts/OFL.txt");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->body, "");
    EXPECT_EQ(empty->content_type, "text/plain");
}

TEST(AssetLookup, NothingWithoutAnIndexDocument) {
    // Without "/index.html" there is nothing to fall back to, so an unknown path gives no value
    // while an exact path still does.
    const Fixture bare({{"/app.js", "x"}, {"/app.css", "y"}});
    EXPECT_FALSE(lookup_in(bare.table(), "/missing").has_value());
    EXPECT_TRUE(lookup_in(bare.table(), "/app.js").has_value());
    // The braces make an empty span: a table with no entries answers nothing, not even the root
    // document.
    EXPECT_FALSE(lookup_in({}, "/index.html").has_value());
}

TEST(ContentType, FromExtension) {
    struct Case {
        const char* path;
        const char* type;
    };
    // The cases require the extension to come from the last dot of the last path segment, compared
    // without case, with anything unknown, such as "gz", typed application/octet-stream.
    const Case cases[] = {
        {"/index.html", "text/html"},
        {"/assets/index-CEURzM1E.js", "text/javascript"},
        {"/assets/index-DAuJQ6mW.css", "text/css"},
        {"/fonts/JetBrainsMono-Regular.woff2", "font/woff2"},
        {"/favicon-32x32.png", "image/png"},
        {"/favicon.ico", "image/x-icon"},
        {"/logo.svg", "image/svg+xml"},
        {"/site.webmanifest", "application/manifest+json"},
        {"/manifest.json", "application/json"},
        {"/fonts/OFL.txt", "text/plain"},
        {"/LOGO.jpeg", "image/jpeg"},
        {"/LOGO.JPG", "image/jpeg"},
        {"/INDEX.HTML", "text/html"},
        {"/archive.tar.gz", "application/octet-stream"},
        {"/README", "application/octet-stream"},
        {"/trailing.", "application/octet-stream"},
        {"/dir.d/file", "application/octet-stream"},  // a dot in a folder name is no extension
        {"", "application/octet-stream"},
    };
    for (const auto& c : cases) EXPECT_EQ(content_type_for(c.path), c.type) << c.path;
}
