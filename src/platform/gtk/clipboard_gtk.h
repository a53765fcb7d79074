#pragma once
// The system clipboard through GTK's CLIPBOARD selection; main thread only.

#include <memory>

#include "platform/platform.h"

namespace torvo::platform::gtk {

class GtkClipboardService final : public Clipboard {
public:
    Result<RgbaImage> read_image() override;
    Result<std::string> read_text() override;
    Result<void> write_text(const std::string& text) override;
};

}  // namespace torvo::platform::gtk
