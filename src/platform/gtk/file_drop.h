#pragma once
// FileDrop: turns files dragged from other applications onto the web view into page events
// (enter, over, drop, leave) with their local paths and positions in physical pixels.

#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "bridge/emitter.h"

namespace torvo::platform::gtk {

class FileDrop {
public:
    // Payloads: {"type":"enter","paths":[...],"position":{"x","y"}}, {"type":"over","position":...},
    // {"type":"drop","paths":[...],"position":...}, {"type":"leave"}.
    static constexpr const char* kEvent = "window:drag-drop";

    // Takes over external drags that carry a uri-list; drags inside the page stay the page's.
    FileDrop(WebKitWebView* view, Emitter& events);
    ~FileDrop();
    FileDrop(const FileDrop&) = delete;
    FileDrop& operator=(const FileDrop&) = delete;

private:
    static gboolean on_motion(GtkWidget* w, GdkDragContext* ctx, gint x, gint y, guint time, gpointer self);
    static void on_leave(GtkWidget* w, GdkDragContext* ctx, guint time, gpointer self);
    static gboolean on_drop(GtkWidget* w, GdkDragContext* ctx, gint x, gint y, guint time, gpointer self);
    static void on_data(GtkWidget* w, GdkDragContext* ctx, gint x, gint y, GtkSelectionData* data, guint info,
                        guint time, gpointer self);
    static gboolean leave_later(gpointer self);

    bool is_file_drag(GdkDragContext* ctx) const;
    void track(GdkDragContext* ctx, guint time);
    void reset();
    void emit(const char* type, bool with_paths, bool with_position);
    void finish_drop(guint time);

    WebKitWebView* view_;
    Emitter& events_;
    GdkDragContext* current_ = nullptr;  // held while tracked
    bool have_data_ = false;
    bool entered_ = false;
    bool drop_pending_ = false;
    std::vector<std::string> paths_;
    int x_ = 0, y_ = 0;  // logical, relative to the view
    guint leave_source_ = 0;
};

}  // namespace torvo::platform::gtk
