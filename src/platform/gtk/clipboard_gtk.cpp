// GTK clipboard: images arrive as GdkPixbuf and are flattened to tight 8-bit RGBA rows.

#include "platform/gtk/clipboard_gtk.h"

#include <gtk/gtk.h>

#include <cstring>
#include <string>

#include "platform/gtk/services.h"


namespace torvo::platform::gtk {

namespace {

Result<GtkClipboard*> open_selection(GdkAtom selection, const char* what) {
    GdkDisplay* display = gdk_display_get_default();
    GtkClipboard* clipboard = display ? gtk_clipboard_get_for_display(display, selection) : nullptr;
    if (!clipboard) return make_error(std::string(what) + " is not available (no display connection)");
    return clipboard;
}

Result<GtkClipboard*> open_clipboard() { return open_selection(GDK_SELECTION_CLIPBOARD, "the system clipboard"); }
Result<GtkClipboard*> open_primary() { return open_selection(GDK_SELECTION_PRIMARY, "the primary selection"); }

Result<std::string> wait_for_text(Result<GtkClipboard*> clipboard, const char* empty_message) {
    if (!clipboard) return make_error(clipboard.error());
    // The UTF-8 target's bytes as they are: GTK's own text read refuses text that is not valid
    // UTF-8 and stops at a NUL. The caller repairs both.
    if (GtkSelectionData* data =
            gtk_clipboard_wait_for_contents(clipboard.value(), gdk_atom_intern_static_string("UTF8_STRING"))) {
        const gint length = gtk_selection_data_get_length(data);
        const guchar* bytes = gtk_selection_data_get_data(data);
        std::string out = length > 0 && bytes ? std::string(reinterpret_cast<const char*>(bytes), length) : "";
        gtk_selection_data_free(data);
        if (length >= 0) return out;
    }
    // Owners that offer only other text targets (Latin-1 STRING, text/plain) are converted by GTK.
    gchar* text = gtk_clipboard_wait_for_text(clipboard.value());
    if (!text) return make_error(empty_message);
    std::string out(text);
    g_free(text);
    return out;
}

Result<void> set_text(GtkClipboard* clipboard, const std::string& text) {
    if (text.size() > static_cast<std::size_t>(G_MAXINT)) return make_error("the text is too large for the clipboard");
    gtk_clipboard_set_text(clipboard, text.data(), static_cast<gint>(text.size()));
    return {};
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
    return wait_for_text(open_clipboard(), "the clipboard holds no text");
}

Result<void> GtkClipboardService::write_text(const std::string& text) {
    auto clipboard = open_clipboard();
    if (!clipboard) return make_error(clipboard.error());
    auto done = set_text(clipboard.value(), text);
    if (!done) return done;
    // Hand the text to a clipboard manager, if one runs, so it outlives this process.
    gtk_clipboard_store(clipboard.value());
    return {};
}

Result<std::string> GtkClipboardService::read_primary_text() {
    return wait_for_text(open_primary(), "the primary selection holds no text");
}

// Not stored with a clipboard manager: the primary selection is meant to be fleeting.
Result<void> GtkClipboardService::write_primary_text(const std::string& text) {
    auto primary = open_primary();
    if (!primary) return make_error(primary.error());
    return set_text(primary.value(), text);
}

std::unique_ptr<Clipboard> make_gtk_clipboard() { return std::make_unique<GtkClipboardService>(); }

}  // namespace torvo::platform::gtk
