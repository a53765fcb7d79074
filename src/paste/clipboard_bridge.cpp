// The clipboard commands' logic, independent of any windowing system.

#include "paste/clipboard_bridge.h"

#include <cstdint>
#include <span>

#include "paste/paste_dir.h"
#include "paste/png_writer.h"
#include "util/utf8.h"
#include "util/uuid.h"

namespace torvo::paste {

nlohmann::json to_json(const ClipboardContent& content) {
    struct Visitor {
        nlohmann::json operator()(const ClipboardText& t) const { return {{"kind", "text"}, {"text", t.text}}; }
        nlohmann::json operator()(const ClipboardImage& i) const { return {{"kind", "image"}, {"path", i.path}}; }
        nlohmann::json operator()(const ClipboardEmpty&) const { return {{"kind", "empty"}}; }
    };
    return std::visit(Visitor{}, content);
}

Result<std::string> store_clipboard_image(PasteState& state, const platform::RgbaImage& image) {
    auto dir = ensure_paste_dir();
    if (!dir) return make_error(dir.error());

    // width * 4 * height can exceed 64 bits for hostile dimensions; an overflow is as invalid as a short buffer.
    std::uint64_t row = 0, required = 0;
    if (__builtin_mul_overflow(static_cast<std::uint64_t>(image.width), std::uint64_t{4}, &row) ||
        __builtin_mul_overflow(row, static_cast<std::uint64_t>(image.height), &required) ||
        required > image.pixels.size())
        return make_error(kInvalidClipboardImage);

    const auto path = dir.value() / (random_uuid_v4() + ".png");
    auto written = write_png(path, image.width, image.height,
                             std::span(image.pixels.data(), static_cast<std::size_t>(required)));
    if (!written) return make_error(written.error());
    state.record(path.string());
    return utf8_lossy(path.string());
}

namespace {

// Clipboard text as it may reach the page: NULs dropped (no program wants them, and they
// would cut the text short further on), invalid UTF-8 replaced.
std::string clipboard_text(std::string_view bytes) {
    std::string kept;
    kept.reserve(bytes.size());
    for (char c : bytes)
        if (c != '\0') kept.push_back(c);
    return utf8_lossy(kept);
}

}  // namespace

Result<ClipboardContent> read_clipboard(platform::Clipboard& clipboard, PasteState& state) {
    // Any failure to read an image (none there, undecodable) falls through to text.
    if (auto image = clipboard.read_image()) {
        auto path = store_clipboard_image(state, image.value());
        if (!path) return make_error(path.error());
        return ClipboardContent(ClipboardImage{std::move(path.value())});
    }
    auto text = clipboard.read_text();
    if (!text) return ClipboardContent(ClipboardEmpty{});
    std::string clean = clipboard_text(text.value());
    if (clean.empty()) return ClipboardContent(ClipboardEmpty{});
    return ClipboardContent(ClipboardText{std::move(clean)});
}

Result<void> write_clipboard(platform::Clipboard& clipboard, const std::string& text) {
    return clipboard.write_text(text);
}

std::optional<std::string> read_primary(platform::Clipboard& clipboard) {
    auto text = clipboard.read_primary_text();
    // An empty selection is normal (nothing selected anywhere), not a failure to report.
    if (!text) return std::nullopt;
    std::string clean = clipboard_text(text.value());
    if (clean.empty()) return std::nullopt;
    return clean;
}

}  // namespace torvo::paste
