// External file drags over the web view, reported to the page instead of handled by it.

#include "platform/gtk/file_drop.h"

#include "platform/gtk/uri_list.h"

namespace torvo::platform::gtk {

namespace {

GdkAtom uri_list_atom() { return gdk_atom_intern_static_string("text/uri-list"); }

// Copy when the source allows it: a move would let the source delete the files.
GdkDragAction pick_action(GdkDragContext* ctx) {
    GdkDragAction offered = gdk_drag_context_get_actions(ctx);
    if (offered & GDK_ACTION_COPY) return GDK_ACTION_COPY;
    if (offered & GDK_ACTION_LINK) return GDK_ACTION_LINK;
    return gdk_drag_context_get_suggested_action(ctx);
}

}  // namespace

FileDrop::FileDrop(WebKitWebView* view, Emitter& events) : view_(view), events_(events) {
    // Connected before the web view's own handlers, which run last.
    g_signal_connect(view_, "drag-motion", G_CALLBACK(&FileDrop::on_motion), this);
    g_signal_connect(view_, "drag-leave", G_CALLBACK(&FileDrop::on_leave), this);
    g_signal_connect(view_, "drag-drop", G_CALLBACK(&FileDrop::on_drop), this);
    g_signal_connect(view_, "drag-data-received", G_CALLBACK(&FileDrop::on_data), this);
}

FileDrop::~FileDrop() {
    if (leave_source_) g_source_remove(leave_source_);
    reset();
}

bool FileDrop::is_file_drag(GdkDragContext* ctx) const {
    if (gtk_drag_get_source_widget(ctx)) return false;  // a drag that started inside this process
    for (GList* t = gdk_drag_context_list_targets(ctx); t; t = t->next)
        if (GDK_POINTER_TO_ATOM(t->data) == uri_list_atom()) return true;
    return false;
}

void FileDrop::track(GdkDragContext* ctx, guint time) {
    reset();
    current_ = GDK_DRAG_CONTEXT(g_object_ref(ctx));
    gtk_drag_get_data(GTK_WIDGET(view_), ctx, uri_list_atom(), time);
}

void FileDrop::reset() {
    if (current_) g_object_unref(current_);
    current_ = nullptr;
    have_data_ = entered_ = drop_pending_ = false;
    paths_.clear();
}

void FileDrop::emit(const char* type, bool with_paths, bool with_position) {
    nlohmann::json payload = {{"type", type}};
    if (with_paths) {
        payload["paths"] = paths_;  // text for the page, invalid UTF-8 replaced on the way
        // The exact bytes of names that are not valid UTF-8, so they can be typed quoted.
        nlohmann::json raw = nlohmann::json::array();
        for (const auto& p : paths_) {
            auto hex = hex_unless_utf8(p);
            raw.push_back(hex.empty() ? nlohmann::json(nullptr) : nlohmann::json(std::move(hex)));
        }
        payload["pathBytes"] = std::move(raw);
    }
    if (with_position) {
        int scale = gtk_widget_get_scale_factor(GTK_WIDGET(view_));
        payload["position"] = {{"x", x_ * scale}, {"y", y_ * scale}};
    }
    events_.emit(kEvent, std::move(payload));
}

void FileDrop::finish_drop(guint time) {
    emit("drop", true, true);
    gtk_drag_finish(current_, TRUE, FALSE, time);
    reset();
}

gboolean FileDrop::on_motion(GtkWidget*, GdkDragContext* ctx, gint x, gint y, guint time, gpointer self) {
    auto* d = static_cast<FileDrop*>(self);
    if (ctx != d->current_) {
        if (!d->is_file_drag(ctx)) return FALSE;  // the page's own drag
        d->track(ctx, time);
    }
    if (d->leave_source_) {  // the pointer came back before the deferred leave ran
        g_source_remove(d->leave_source_);
        d->leave_source_ = 0;
    }
    d->x_ = x;
    d->y_ = y;
    if (d->entered_) d->emit("over", false, true);
    gdk_drag_status(ctx, pick_action(ctx), time);
    return TRUE;
}

void FileDrop::on_data(GtkWidget* w, GdkDragContext* ctx, gint, gint, GtkSelectionData* data, guint, guint time,
                       gpointer self) {
    auto* d = static_cast<FileDrop*>(self);
    if (ctx != d->current_) return;
    g_signal_stop_emission_by_name(w, "drag-data-received");
    gint length = 0;
    const guchar* bytes = gtk_selection_data_get_data_with_length(data, &length);
    d->paths_ = bytes && length > 0
                    ? paths_from_uri_list(std::string_view(reinterpret_cast<const char*>(bytes), length))
                    : std::vector<std::string>{};
    d->have_data_ = true;
    if (d->drop_pending_) {
        d->finish_drop(time);
    } else if (!d->entered_) {
        d->entered_ = true;
        d->emit("enter", true, true);
    }
}

void FileDrop::on_leave(GtkWidget* w, GdkDragContext* ctx, guint, gpointer self) {
    auto* d = static_cast<FileDrop*>(self);
    if (ctx != d->current_) return;
    g_signal_stop_emission_by_name(w, "drag-leave");
    // GTK sends a leave just before every drop; only a leave with no drop after it is real.
    if (!d->leave_source_) d->leave_source_ = g_idle_add(&FileDrop::leave_later, d);
}

gboolean FileDrop::leave_later(gpointer self) {
    auto* d = static_cast<FileDrop*>(self);
    d->leave_source_ = 0;
    if (d->current_ && !d->drop_pending_) {
        if (d->entered_) d->emit("leave", false, false);
        d->reset();
    }
    return G_SOURCE_REMOVE;
}

gboolean FileDrop::on_drop(GtkWidget*, GdkDragContext* ctx, gint x, gint y, guint time, gpointer self) {
    auto* d = static_cast<FileDrop*>(self);
    if (ctx != d->current_) {
        if (!d->is_file_drag(ctx)) return FALSE;
        d->track(ctx, time);
    }
    if (d->leave_source_) {
        g_source_remove(d->leave_source_);
        d->leave_source_ = 0;
    }
    d->x_ = x;
    d->y_ = y;
    if (d->have_data_)
        d->finish_drop(time);
    else
        d->drop_pending_ = true;  // the data request is under way; the drop completes on arrival
    return TRUE;
}

}  // namespace torvo::platform::gtk
