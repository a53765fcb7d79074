#pragma once
// read_clipboard / write_clipboard: what a paste inserts, and copying text, over the clipboard service.

#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "paste/paste_state.h"
#include "platform/platform.h"
#include "util/result.h"

namespace torvo::paste {

inline constexpr const char* kInvalidClipboardImage = "invalid clipboard image";

// The answer of read_clipboard.
struct ClipboardText {
    std::string text;  // never empty
};
struct ClipboardImage {
    std::string path;  // absolute path of the PNG just written
};
struct ClipboardEmpty {};
using ClipboardContent = std::variant<ClipboardText, ClipboardImage, ClipboardEmpty>;

// {"kind": "text", "text"} | {"kind": "image", "path"} | {"kind": "empty"}
nlohmann::json to_json(const ClipboardContent& content);

// Stores the pixels as a new PNG in the paste directory and records it. Fails with
// "invalid clipboard image" when the pixel data is shorter than width * 4 * height.
Result<std::string> store_clipboard_image(PasteState& state, const platform::RgbaImage& image);

// An image is preferred over text; no image and no (or empty) text answers "empty".
Result<ClipboardContent> read_clipboard(platform::Clipboard& clipboard, PasteState& state);

Result<void> write_clipboard(platform::Clipboard& clipboard, const std::string& text);

// The primary selection's text, or nothing when it is empty or holds no text.
std::optional<std::string> read_primary(platform::Clipboard& clipboard);

}  // namespace torvo::paste
