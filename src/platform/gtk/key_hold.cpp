// Keys typed into a window before its page can take them: held in order, then handed on.

#include "platform/gtk/key_hold.h"

namespace torvo::platform::gtk {

namespace {

// Longer than a page takes to start even on a loaded machine; after it, keys pass as before.
constexpr guint kHoldAtMostMs = 10000;
// A paste-sized burst of key events; anything beyond is dropped rather than kept without bound.
constexpr std::size_t kHeldAtMost = 4096;

}  // namespace

KeyHold::KeyHold(GtkWindow* window) : window_(window) {
    g_signal_connect(window_, "key-press-event", G_CALLBACK(&KeyHold::on_key), this);
    g_signal_connect(window_, "key-release-event", G_CALLBACK(&KeyHold::on_key), this);
    hold();
}

KeyHold::~KeyHold() {
    stop_timer();
    for (GdkEvent* e : held_) gdk_event_free(e);
    if (GTK_IS_WINDOW(window_)) g_signal_handlers_disconnect_by_data(window_, this);
}

void KeyHold::hold() {
    holding_ = true;
    stop_timer();
    timer_ = g_timeout_add(kHoldAtMostMs, &KeyHold::on_time_up, this);
}

void KeyHold::release() {
    holding_ = false;
    stop_timer();
    std::vector<GdkEvent*> held;
    held.swap(held_);
    // Through the window as if typed now: it hands each key to the focused web view.
    for (GdkEvent* e : held) {
        gtk_widget_event(GTK_WIDGET(window_), e);
        gdk_event_free(e);
    }
}

void KeyHold::drop() {
    holding_ = false;
    stop_timer();
    for (GdkEvent* e : held_) gdk_event_free(e);
    held_.clear();
}

gboolean KeyHold::on_key(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* k = static_cast<KeyHold*>(self);
    if (!k->holding_) return FALSE;
    if (k->held_.size() < kHeldAtMost) k->held_.push_back(gdk_event_copy(reinterpret_cast<GdkEvent*>(event)));
    return TRUE;
}

gboolean KeyHold::on_time_up(gpointer self) {
    auto* k = static_cast<KeyHold*>(self);
    k->timer_ = 0;
    k->release();
    return G_SOURCE_REMOVE;
}

void KeyHold::stop_timer() {
    if (timer_) g_source_remove(timer_);
    timer_ = 0;
}

}  // namespace torvo::platform::gtk
