#pragma once
// The system clipboard through GTK's CLIPBOARD and PRIMARY selections; main thread only.

#include <memory>

#include "platform/platform.h"

namespace torvo::platform::gtk {

class GtkClipboardService final : public Clipboard {
public:
    Result<RgbaImage> read_image() override;
    Result<std::string> read_text() override;
    Result<void> write_text(const std::string& text) override;
    Result<std::string> read_primary_text() override;
    Result<void> write_primary_text(const std::string& text) override;
};

}  // namespace torvo::platform::gtk
