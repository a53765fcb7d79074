// keybinder-backed global shortcuts; only X11 lets an application grab keys for the whole desktop.

#include "platform/gtk/global_shortcuts_gtk.h"

#include <gtk/gtk.h>
#include <keybinder.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

#include "platform/gtk/services.h"


namespace torvo::platform::gtk {

namespace {

void on_key(const char* keystring, void* user_data) {
    static_cast<GtkGlobalShortcuts*>(user_data)->fire(keystring ? keystring : "");
}

bool display_is_x11() {
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display);
#else
    return false;
#endif
}

std::string describe(const Shortcut& s) {
    std::string out;
    if (s.control) out += "Control+";
    if (s.shift) out += "Shift+";
    if (s.alt) out += "Alt+";
    if (s.super) out += "Super+";
    return out + (s.key == "grave" ? std::string("`") : s.key);
}

}  // namespace

std::string accelerator_for(const Shortcut& s) {
    std::string out;
    if (s.control) out += "<Control>";
    if (s.shift) out += "<Shift>";
    if (s.alt) out += "<Alt>";
    if (s.super) out += "<Super>";
    return out + s.key;
}

struct GtkGlobalShortcuts::Pending {
    GtkGlobalShortcuts* self;
    guint source = 0;
    Shortcut shortcut;
};

GtkGlobalShortcuts::~GtkGlobalShortcuts() {
    for (guint source : pending_) g_source_remove(source);
    for (const auto& [accelerator, _] : bound_) keybinder_unbind(accelerator.c_str(), on_key);
}

void GtkGlobalShortcuts::set_handler(Handler handler) { handler_ = std::move(handler); }

bool GtkGlobalShortcuts::is_registered(const Shortcut& shortcut) {
    return bound_.contains(accelerator_for(shortcut));
}

Result<void> GtkGlobalShortcuts::register_shortcut(const Shortcut& shortcut) {
    const std::string accelerator = accelerator_for(shortcut);
    if (bound_.contains(accelerator)) return {};
    // A Wayland session gives applications no way to grab keys outside their own windows.
    if (!display_is_x11() || !keybinder_supported())
        return make_error("cannot register the global shortcut " + describe(shortcut) +
                          ": the display server is not X11, and Wayland gives applications no system-wide hot keys");
    if (!initialised_) {
        keybinder_init();
        initialised_ = true;
    }
    if (!keybinder_bind(accelerator.c_str(), on_key, this))
        return make_error("cannot register the global shortcut " + describe(shortcut) +
                          ": another application holds it, or the key is not on this keyboard layout");
    bound_.emplace(accelerator, shortcut);
    return {};
}

Result<void> GtkGlobalShortcuts::unregister_shortcut(const Shortcut& shortcut) {
    const std::string accelerator = accelerator_for(shortcut);
    if (!bound_.contains(accelerator)) return make_error("the global shortcut " + describe(shortcut) + " is not registered");
    keybinder_unbind(accelerator.c_str(), on_key);
    bound_.erase(accelerator);
    return {};
}

void GtkGlobalShortcuts::fire(const std::string& accelerator) {
    auto it = bound_.find(accelerator);
    if (it == bound_.end()) return;
#ifdef GDK_WINDOWING_X11
    // The press activated our passive grab, and X told the focused window it lost the focus to
    // that grab, so GTK now reports our own window as inactive. Release the grab at once: the
    // focus comes back (FocusIn, NotifyUngrab), and the handler runs once GTK has seen that, so
    // "is focused" means what the user sees.
    GdkDisplay* display = gdk_display_get_default();
    if (display && GDK_IS_X11_DISPLAY(display)) {
        Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
        XUngrabKeyboard(xdisplay, keybinder_get_current_event_time());
        XSync(xdisplay, False);
    }
#endif
    // Idle priority: runs after the event source has dispatched the pending focus events.
    auto* pending = new Pending{this, 0, it->second};
    pending->source = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, run_pending, pending,
                                      [](gpointer p) { delete static_cast<Pending*>(p); });
    pending_.insert(pending->source);
}

int GtkGlobalShortcuts::run_pending(void* data) {
    auto* pending = static_cast<Pending*>(data);
    GtkGlobalShortcuts* self = pending->self;
    self->pending_.erase(pending->source);
    // Unregistered in the meantime: the press no longer belongs to anyone.
    if (!self->is_registered(pending->shortcut)) return G_SOURCE_REMOVE;
    // The grab reports key presses only; releases never reach us.
    if (self->handler_) self->handler_(pending->shortcut, KeyState::Pressed);
    return G_SOURCE_REMOVE;
}

std::unique_ptr<GlobalShortcuts> make_gtk_global_shortcuts() { return std::make_unique<GtkGlobalShortcuts>(); }

}  // namespace torvo::platform::gtk
