// read_clipboard / write_clipboard over a fake clipboard, with the PNG read back by libpng.

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "paste/clipboard_bridge.h"
#include "paste/paste_commands.h"
#include "paste/temp_env.h"
#include "support/fake_app.h"

using namespace torvo;
using namespace torvo::paste;
namespace fs = std::filesystem;
using ClipboardBridge = torvo::fakes::TempDirTest;
using torvo::fakes::FakeApp;
using torvo::fakes::FakeClipboard;

namespace {

// A width x height image whose every byte differs from its neighbours, so a stride bug shows.
platform::RgbaImage gradient(std::uint32_t width, std::uint32_t height) {
    // The buffer starts empty and is filled below, so its length ends up exactly width * 4 *
    // height bytes.
    platform::RgbaImage img{width, height, {}};
    // Byte i is i * 7 truncated to eight bits. Because 7 is odd, neighbours always differ by 7
    // modulo 256: bytes 0, 7, 14, and byte 37 is 259 mod 256 = 3. The product is formed in
    // std::size_t, so width * 4 * height is not computed in 32 bits.
    for (std::size_t i = 0; i < std::size_t{width} * 4 * height; ++i) img.pixels.push_back(static_cast<std::uint8_t>(i * 7));
    return img;
}

// Holds what libpng decoded: the image's own dimensions and its pixels as packed RGBA bytes.
struct Decoded {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes with libpng's simplified API and returns nullopt if either the header or the pixel data
// cannot be read.
std::optional<Decoded> read_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    // Asking for RGBA makes the result comparable byte for byte with the source pixels, whatever
    // layout the file stores.
    image.format = PNG_FORMAT_RGBA;
    // The format must be set before PNG_IMAGE_SIZE, which sizes the buffer from it: RGBA gives
    // width * height * 4, which is 60 bytes for a 5 x 3 image.
    Decoded out{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    // A row stride of 0 lets libpng use the packed stride of width * 4, which matches how gradient
    // lays out its rows.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return std::nullopt;
    return out;
}

}  // namespace

// Both an image and text are offered. The image wins, and each read writes a new file instead of
// reusing the previous one.
TEST_F(ClipboardBridge, ImageIsPreferredAndStoredAsAFreshPngEachTime) {
    FakeClipboard clip;
    clip.image = gradient(5, 3);
    clip.image->pixels.push_back(0xAB);  // extra trailing bytes are ignored, not an error
    clip.text = "also some text";
    PasteState state;

    auto first = read_clipboard(clip, state);
    auto second = read_clipboard(clip, state);
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(second.ok());
    const auto& a = std::get<ClipboardImage>(first.value()).path;
    const auto& b = std::get<ClipboardImage>(second.value()).path;
    EXPECT_NE(a, b);
    // paste is the fixture's TMPDIR/torvo-paste, so images land in the per-test scratch directory.
    EXPECT_EQ(fs::path(a).parent_path(), paste);
    EXPECT_TRUE(a.ends_with(".png"));
    // Both files are recorded, in the order they were made.
    EXPECT_EQ(state.files(), (std::vector<std::string>{a, b}));

    auto decoded = read_png(a);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 5u);
    EXPECT_EQ(decoded->height, 3u);
    // This compares against a fresh 60-byte gradient, so the extra trailing byte added above did
    // not reach the file.
    EXPECT_EQ(decoded->rgba, gradient(5, 3).pixels);
}

TEST_F(ClipboardBridge, ShortOrOverflowingPixelDataIsInvalidAndLeavesNothing) {
    auto one_short = gradient(4, 4);
    // one_short now holds 63 bytes, where 4 x 4 x 4 = 64 are needed.
    one_short.pixels.pop_back();
    // 2^32-1 x 4 x 2^32-1 does not fit in 64 bits; a wrapped product must not pass the check.
    platform::RgbaImage overflow{0xFFFFFFFFu, 0xFFFFFFFFu, std::vector<std::uint8_t>(64)};
    // 0x80000000 x 4 x 0x80000000 is 2^31 x 2^2 x 2^31 = 2^64, which wraps to 0 in 64 bits. A
    // check that the buffer holds at least that many bytes would therefore accept these 64.
    platform::RgbaImage wraps_small{0x80000000u, 0x80000000u, std::vector<std::uint8_t>(64)};
    for (const auto& img : {one_short, overflow, wraps_small}) {
        FakeClipboard clip;
        clip.image = img;
        // Text is present as well, showing that a rejected image fails the read rather than
        // falling back to the text.
        clip.text = "text is not a fallback for a bad image";
        PasteState state;
        auto answer = read_clipboard(clip, state);
        ASSERT_FALSE(answer.ok()) << img.width;
        EXPECT_EQ(answer.error(), "invalid clipboard image");
        EXPECT_TRUE(state.files().empty());
        // No half-written file is left in the paste directory.
        EXPECT_TRUE(fs::is_empty(paste));
    }
}

TEST_F(ClipboardBridge, EncoderFailureIsReportedAndNothingIsRecorded) {
    FakeClipboard clip;
    clip.image = platform::RgbaImage{0, 0, {}};  // libpng refuses a zero-sized image
    PasteState state;
    auto answer = read_clipboard(clip, state);
    // 0 x 4 x 0 = 0 bytes matches the empty buffer, so this image passes the size check. The
    // failure comes from the encoder, and its error must mention PNG.
    ASSERT_FALSE(answer.ok());
    EXPECT_NE(answer.error().find("PNG"), std::string::npos) << answer.error();
    EXPECT_TRUE(state.files().empty());
    EXPECT_TRUE(fs::is_empty(paste));
}

TEST_F(ClipboardBridge, UnusablePasteDirectoryIsAnErrorForImagesOnly) {
    // This writes a regular file where the paste directory belongs.
    std::ofstream(paste) << "in the way";
    FakeClipboard clip;
    clip.image = gradient(1, 1);
    PasteState state;
    auto image = read_clipboard(clip, state);
    ASSERT_FALSE(image.ok());
    EXPECT_NE(image.error().find("not a directory"), std::string::npos) << image.error();

    // The state and the blocked directory are the same as before, yet text reads still succeed
    // because they never need the directory.
    clip.image.reset();
    clip.text = "plain";
    auto text = read_clipboard(clip, state);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(std::get<ClipboardText>(text.value()).text, "plain");
}

// Plain TEST without the temp-directory fixture, because only text is read and written here.
TEST(ClipboardText, TextEmptyAndRoundTrip) {
    PasteState state;
    FakeClipboard clip;
    // A clipboard with neither image nor text reads as Empty, and so does one holding an empty
    // string.
    EXPECT_TRUE(std::holds_alternative<ClipboardEmpty>(read_clipboard(clip, state).value()));
    clip.text = "";
    EXPECT_TRUE(std::holds_alternative<ClipboardEmpty>(read_clipboard(clip, state).value()));

    // Multi-byte UTF-8 passes through the write and the read unchanged.
    ASSERT_TRUE(write_clipboard(clip, "ls -la | grep \xE2\x9C\x93").ok());
    EXPECT_EQ(std::get<ClipboardText>(read_clipboard(clip, state).value()).text, "ls -la | grep \xE2\x9C\x93");

    clip.write_fails = true;
    auto failed = write_clipboard(clip, "x");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "clipboard is owned by nobody");
    // Text reads and writes never add files to the state.
    EXPECT_TRUE(state.files().empty());
}

TEST(ClipboardText, InvalidUtf8IsReplacedAndNulsAreDropped) {
    PasteState state;
    FakeClipboard clip;
    // Each pair is the raw clipboard bytes and the text expected back. NULs are removed. Each
    // stray byte becomes its own replacement sequence, a truncated multi-byte sequence at the end
    // becomes a single one, and a NUL just before a valid sequence leaves that sequence intact.
    const std::pair<std::string, std::string> cases[] = {
        {std::string("a\0b\0", 4), "ab"},
        {"caf\xE9 ok", "caf\xEF\xBF\xBD ok"},
        {"\xFF\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"x\xE2\x82", "x\xEF\xBF\xBD"},  // a cut-off character is one replacement, as in terminal output
        {std::string("x\0\xC3\xA9", 4), "x\xC3\xA9"},
    };
    for (const auto& [bytes, want] : cases) {
        clip.text = bytes;
        auto got = read_clipboard(clip, state);
        ASSERT_TRUE(got.ok());
        EXPECT_EQ(std::get<ClipboardText>(got.value()).text, want);
    }
    // Two NULs leave nothing once they are dropped, so the answer is Empty rather than empty text.
    clip.text = std::string("\0\0", 2);
    EXPECT_TRUE(std::holds_alternative<ClipboardEmpty>(read_clipboard(clip, state).value()));
}

// Every variant carries a kind field, and text and image each add one more field.
TEST(ClipboardJson, WireShapes) {
    EXPECT_EQ(to_json(ClipboardText{"hi"}), (nlohmann::json{{"kind", "text"}, {"text", "hi"}}));
    EXPECT_EQ(to_json(ClipboardImage{"/t/a.png"}), (nlohmann::json{{"kind", "image"}, {"path", "/t/a.png"}}));
    EXPECT_EQ(to_json(ClipboardEmpty{}), (nlohmann::json{{"kind", "empty"}}));
}

TEST_F(ClipboardBridge, CommandsAreSyncAndAnswerOnTheWire) {
    FakeApp app;
    PasteState state;
    CommandRegistry registry;
    register_paste_commands(registry, state, app);
    // Looks the command up, requires it to run synchronously, decodes the JSON arguments against
    // its declaration, and runs it, returning the result for the caller to check.
    auto call = [&](const char* name, nlohmann::json args) {
        const Command* cmd = registry.find(name);
        EXPECT_NE(cmd, nullptr) << name;
        EXPECT_EQ(cmd->dispatch, Dispatch::Sync) << name;
        auto decoded = decode_args(*cmd, args);
        EXPECT_TRUE(decoded.ok()) << decoded.error();
        return cmd->run(decoded.value());
    };

    // The fake app's clipboard starts empty, and both argument forms used here are accepted.
    EXPECT_EQ(call("read_clipboard", nullptr).value(), (nlohmann::json{{"kind", "empty"}}));
    EXPECT_TRUE(call("write_clipboard", {{"text", "copied"}}).value().is_null());
    EXPECT_EQ(call("read_clipboard", {}).value(), (nlohmann::json{{"kind", "text"}, {"text", "copied"}}));

    // The extension GIF is lower-cased to .gif, and the three bytes are written unchanged.
    auto saved = call("save_pasted_image", {{"bytes", {1, 2, 255}}, {"ext", "GIF"}});
    ASSERT_TRUE(saved.ok());
    const auto path = saved.value().get<std::string>();
    EXPECT_TRUE(path.ends_with(".gif"));
    EXPECT_EQ(fs::file_size(path), 3u);

    app.clip.image = gradient(2, 2);
    // A 2 x 2 image needs 16 bytes, so 15 is one short and the read fails.
    app.clip.image->pixels.resize(15);
    auto bad = call("read_clipboard", {});
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(), "invalid clipboard image");
    // Only the saved file is recorded; the failed image read added nothing.
    EXPECT_EQ(state.files(), std::vector<std::string>{path});

    // The primary selection is its own buffer: nothing, then what was written, never the clipboard.
    EXPECT_TRUE(call("read_primary", {}).value().is_null());
    // An empty primary selection reads as null, just like an unset one.
    app.clip.primary = "";
    EXPECT_TRUE(call("read_primary", {}).value().is_null());
    EXPECT_TRUE(call("write_primary", {{"text", "selected \xE2\x9C\x93"}}).value().is_null());
    EXPECT_EQ(call("read_primary", {}).value(), "selected \xE2\x9C\x93");
    // Writing the primary selection left the earlier clipboard text untouched.
    EXPECT_EQ(app.clip.text, "copied");
    app.clip.write_fails = true;
    // A failed selection write has its own message, distinct from the clipboard's.
    EXPECT_EQ(call("write_primary", {{"text", "x"}}).error(), "selection is owned by nobody");
}
