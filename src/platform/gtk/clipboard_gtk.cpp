// GTK clipboard: images arrive as GdkPixbuf and are flattened to tight 8-bit RGBA rows.

#include "platform/gtk/clipboard_gtk.h"

#include <gtk/gtk.h>

#include <cstring>

#include "platform/gtk/services.h"


namespace torvo::platform::gtk {

namespace {

Result<GtkClipboard*> open_clipboard() {
    GdkDisplay* display = gdk_display_get_default();
    GtkClipboard* clipboard = display ? gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD) : nullptr;
    if (!clipboard) return make_error("the system clipboard is not available (no display connection)");
    return clipboard;
}

// Copies a pixbuf into rows of width * 4 bytes, adding an opaque alpha channel when it has none.
Result<RgbaImage> to_rgba(GdkPixbuf* source) {
    if (gdk_pixbuf_get_colorspace(source) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(source) != 8)
        return make_error("the clipboard image is not 8-bit RGB");
    GdkPixbuf* pixbuf = gdk_pixbuf_get_has_alpha(source) ? GDK_PIXBUF(g_object_ref(source))
                                                          : gdk_pixbuf_add_alpha(source, FALSE, 0, 0, 0);
    if (!pixbuf) return make_error("the clipboard image cannot be converted to RGBA");
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
    RgbaImage out;
    out.width = static_cast<std::uint32_t>(width);
    out.height = static_cast<std::uint32_t>(height);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    out.pixels.resize(row * static_cast<std::size_t>(height));
    // Rows are padded to the rowstride, except possibly the last: copy exactly width * 4 per row.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.pixels.data() + row * static_cast<std::size_t>(y), src + static_cast<std::size_t>(stride) * y, row);
    g_object_unref(pixbuf);
    return out;
}

}  // namespace

Result<RgbaImage> GtkClipboardService::read_image() {
    auto clipboard = open_clipboard();
    if (!clipboard) return make_error(clipboard.error());
    GdkPixbuf* pixbuf = gtk_clipboard_wait_for_image(clipboard.value());
    if (!pixbuf) return make_error("the clipboard holds no image");
    auto image = to_rgba(pixbuf);
    g_object_unref(pixbuf);
    return image;
}

Result<std::string> GtkClipboardService::read_text() {
    auto clipboard = open_clipboard();
    if (!clipboard) return make_error(clipboard.error());
    gchar* text = gtk_clipboard_wait_for_text(clipboard.value());
    if (!text) return make_error("the clipboard holds no text");
    std::string out(text);
    g_free(text);
    return out;
}

Result<void> GtkClipboardService::write_text(const std::string& text) {
    auto clipboard = open_clipboard();
    if (!clipboard) return make_error(clipboard.error());
    if (text.size() > static_cast<std::size_t>(G_MAXINT)) return make_error("the text is too large for the clipboard");
    gtk_clipboard_set_text(clipboard.value(), text.data(), static_cast<gint>(text.size()));
    // Hand the text to a clipboard manager, if one runs, so it outlives this process.
    gtk_clipboard_store(clipboard.value());
    return {};
}

std::unique_ptr<Clipboard> make_gtk_clipboard() { return std::make_unique<GtkClipboardService>(); }

}  // namespace torvo::platform::gtk
