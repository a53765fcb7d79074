// The asset table compiled into the executable: complete, decodable, self-consistent, compressed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "assets/asset_table.h"
#include "assets/content_type.h"

using namespace torvo::assets;

namespace {

[[maybe_unused]] std::set<std::string> table_paths() {
    std::set<std::string> paths;
    for (const auto& e : asset_table()) paths.emplace(e.path);
    return paths;
}

// Every absolute reference ("/x" in src=, href=, url() or a JSON "src") in a text asset.
[[maybe_unused]] std::set<std::string> references(const std::string& text) {
    static const std::regex ref(R"re((?:src|href)="(/[^"]*)"|url\((/[^)]*)\)|"src":\s*"(/[^"]*)")re");
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), ref); it != std::sregex_iterator(); ++it) {
        for (int g = 1; g <= 3; ++g) {
            if ((*it)[g].matched) out.insert((*it)[g].str());
        }
    }
    return out;
}

bool is_text(std::string_view type) {
    return type.starts_with("text/") || type == "image/svg+xml" || type.ends_with("json");
}

}  // namespace

TEST(EmbeddedTable, EveryEntryDecodesToItsSizeWithAKnownType) {
    ASSERT_FALSE(asset_table().empty());
    for (const auto& e : asset_table()) {
        const auto asset = lookup(e.path);
        ASSERT_TRUE(asset) << e.path;
        EXPECT_EQ(asset->path, e.path);
        EXPECT_EQ(asset->body.size(), e.original_size) << e.path;
        EXPECT_NE(asset->content_type, "application/octet-stream") << e.path;
    }
    const auto index = lookup("/index.html");
    ASSERT_TRUE(index);
    EXPECT_NE(index->body.find("<div id=\"root\"></div>"), std::string::npos);
    EXPECT_EQ(lookup("/no/such/page")->path, "/index.html");
}

#if TORVO_UI_EMBEDDED

TEST(EmbeddedTable, CarriesEveryUiFile) {
    const auto paths = table_paths();
    for (const char* p : {
             "/index.html", "/site.webmanifest", "/favicon.ico", "/favicon-16x16.png", "/favicon-32x32.png",
             "/apple-touch-icon.png", "/android-chrome-192x192.png", "/android-chrome-512x512.png",
             "/fonts/ui-fonts.css", "/fonts/OFL.txt", "/fonts/CASCADIA-LICENSE.txt", "/fonts/AUTHORS.txt",
             "/fonts/JetBrainsMono-Regular.woff2", "/fonts/JetBrainsMono-Bold.woff2",
             "/fonts/JetBrainsMono-Italic.woff2", "/fonts/JetBrainsMono-BoldItalic.woff2",
             "/fonts/CascadiaMono.woff2", "/fonts/CascadiaMonoItalic.woff2", "/fonts/Inter-300-latin.woff2",
             "/fonts/Inter-300-latin-ext.woff2", "/fonts/Montserrat-100-latin.woff2",
             "/fonts/Montserrat-100-latin-ext.woff2"}) {
        EXPECT_TRUE(paths.contains(p)) << p;
    }
    int scripts = 0, sheets = 0;
    for (const auto& p : paths) {
        scripts += std::regex_match(p, std::regex(R"(/assets/index-[\w-]+\.js)"));
        sheets += std::regex_match(p, std::regex(R"(/assets/[\w-]+\.css)"));  // one sheet for all
    }
    EXPECT_EQ(scripts, 1);
    EXPECT_EQ(sheets, 1);
}

// A reference to a file the table lacks would be answered with index.html: a
// silently missing font or icon. Every reference must name an entry exactly.
TEST(EmbeddedTable, EveryReferenceNamesAnEntry) {
    const auto paths = table_paths();
    int checked = 0;
    for (const auto& e : asset_table()) {
        const auto asset = lookup(e.path);
        if (!is_text(asset->content_type)) continue;
        for (const auto& ref : references(asset->body)) {
            EXPECT_TRUE(paths.contains(ref)) << e.path << " refers to " << ref;
            ++checked;
        }
    }
    EXPECT_GE(checked, 20);  // index.html alone links the bundle, fonts, icons and manifest
}

#endif

// The executable must carry text assets only in compressed form. Checks the running
// test binary (which links the same table as torvo) or the file named by TORVO_EXE.
TEST(EmbeddedTable, NoUncompressedCopyInBinary) {
    const char* exe = std::getenv("TORVO_EXE");
    const std::string path = exe && *exe ? exe : "/proc/self/exe";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << path;
    const std::string binary((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(binary.size(), 0u);

    // Fonts and images are compressed already and Brotli stores such data as-is,
    // so only text, which always shrinks, is searched.
    constexpr size_t kWindow = 48;
    int windows = 0;
    for (const auto& e : asset_table()) {
        const auto asset = lookup(e.path);
        if (!is_text(asset->content_type) || asset->body.size() < kWindow) continue;
        const size_t step = std::max<size_t>(1, (asset->body.size() - kWindow) / 8);
        for (size_t at = 0; at + kWindow <= asset->body.size(); at += step) {
            const auto needle = asset->body.substr(at, kWindow);
            EXPECT_EQ(binary.find(needle), std::string::npos) << e.path << " appears uncompressed in " << path;
            ++windows;
        }
    }
    EXPECT_GT(windows, 0);
}
