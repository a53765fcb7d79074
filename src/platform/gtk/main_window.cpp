// The main window: frameless, edge-resizable, movable on request, resize notifications.

#include "platform/gtk/main_window.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <utility>

#include "platform/gtk/window_edges.h"

namespace torvo::platform::gtk {

namespace {

Error closed() { return make_error("the window is closed"); }

GdkWindowEdge to_gdk(Edge e) {
    switch (e) {
        case Edge::North: return GDK_WINDOW_EDGE_NORTH;
        case Edge::South: return GDK_WINDOW_EDGE_SOUTH;
        case Edge::East: return GDK_WINDOW_EDGE_EAST;
        case Edge::West: return GDK_WINDOW_EDGE_WEST;
        case Edge::NorthEast: return GDK_WINDOW_EDGE_NORTH_EAST;
        case Edge::NorthWest: return GDK_WINDOW_EDGE_NORTH_WEST;
        case Edge::SouthEast: return GDK_WINDOW_EDGE_SOUTH_EAST;
        case Edge::SouthWest: return GDK_WINDOW_EDGE_SOUTH_WEST;
    }
    return GDK_WINDOW_EDGE_SOUTH_EAST;
}

const char* cursor_name(Edge e) {
    switch (e) {
        case Edge::North: return "n-resize";
        case Edge::South: return "s-resize";
        case Edge::East: return "e-resize";
        case Edge::West: return "w-resize";
        case Edge::NorthEast: return "ne-resize";
        case Edge::NorthWest: return "nw-resize";
        case Edge::SouthEast: return "se-resize";
        case Edge::SouthWest: return "sw-resize";
    }
    return "default";
}

constexpr guint kAnyButton = GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK;

}  // namespace

MainWindow::MainWindow(const WindowConfig& config, WebKitWebView* view, Emitter& events,
                       std::function<void()> on_destroyed)
    : view_(view), events_(events), on_destroyed_(std::move(on_destroyed)), resizable_(config.resizable) {
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    window_ = GTK_WINDOW(w);
    gtk_window_set_title(window_, config.title.c_str());
    gtk_window_set_decorated(window_, config.decorations);
    gtk_window_set_default_size(window_, config.width, config.height);
    GdkGeometry hints{};
    hints.min_width = config.min_width;
    hints.min_height = config.min_height;
    gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(window_, config.resizable);

    if (config.transparent) {
        // Neither the window nor the view paints a background, so unpainted corners show
        // through where a compositor blends an alpha visual; elsewhere they stay dark.
        GdkScreen* screen = gtk_widget_get_screen(w);
        GdkVisual* rgba = gdk_screen_get_rgba_visual(screen);
        if (rgba && gdk_screen_is_composited(screen)) gtk_widget_set_visual(w, rgba);
        gtk_widget_set_app_paintable(w, TRUE);
        GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(view_, &clear);
    }

    gtk_container_add(GTK_CONTAINER(w), GTK_WIDGET(view_));
    g_signal_connect(view_, "button-press-event", G_CALLBACK(&MainWindow::on_button_press), this);
    g_signal_connect(view_, "button-release-event", G_CALLBACK(&MainWindow::on_button_release), this);
    g_signal_connect(view_, "motion-notify-event", G_CALLBACK(&MainWindow::on_motion), this);
    g_signal_connect_after(view_, "size-allocate", G_CALLBACK(&MainWindow::on_size_allocate), this);
    // Runs only for keys the page left alone: the web view stops the signal for every key it
    // hands to the page, and emits it again (reaching this handler) when the page did not use it.
    g_signal_connect_after(view_, "key-press-event", G_CALLBACK(&MainWindow::on_unhandled_key), this);
    g_signal_connect(w, "window-state-event", G_CALLBACK(&MainWindow::on_state_changed), this);
    g_signal_connect(w, "destroy", G_CALLBACK(&MainWindow::on_destroy), this);
    g_signal_connect(w, "map-event", G_CALLBACK(&MainWindow::on_map), this);
    g_signal_connect(w, "delete-event", G_CALLBACK(&MainWindow::on_delete), this);
    // Keys typed while the page starts would reach a document that cannot take them yet.
    keys_ = std::make_unique<KeyHold>(window_);
    g_signal_connect(view_, "load-changed", G_CALLBACK(&MainWindow::on_load_changed), this);
    display_ = std::make_unique<DisplayRestart>(
        view_, DisplayRestart::Hooks{
                   [this] {
                       // A dead page cannot answer a close request; the window asks itself meanwhile.
                       close_guarded_ = false;
                       page_gone_ = true;
                       if (keys_) keys_->hold();
                   },
                   [this] {
                       if (keys_) keys_->drop();
                   },
                   [this] { ask_to_close(); }});

    if (config.maximized) gtk_window_maximize(window_);
    if (config.fullscreen) gtk_window_fullscreen(window_);
    gtk_window_set_accept_focus(window_, TRUE);
    gtk_window_set_focus_on_map(window_, config.focused);
}

MainWindow::~MainWindow() {
    display_.reset();
    keys_.reset();
    drop_pending_show();
    if (window_) {
        g_signal_handlers_disconnect_by_data(window_, this);
        g_signal_handlers_disconnect_by_data(view_, this);
        gtk_widget_destroy(GTK_WIDGET(window_));
    }
    if (saved_cursor_) g_object_unref(saved_cursor_);
}

void MainWindow::show_once_loaded(guint fallback_ms) {
    if (!alive()) return;
    gtk_widget_show(GTK_WIDGET(view_));
    gtk_widget_realize(GTK_WIDGET(window_));
    show_on_load_ = true;
    show_fallback_ = g_timeout_add(fallback_ms, &MainWindow::on_show_fallback, this);
}

gboolean MainWindow::on_show_fallback(gpointer self) {
    auto* w = static_cast<MainWindow*>(self);
    w->show_fallback_ = 0;
    w->show_pending();
    return G_SOURCE_REMOVE;
}

void MainWindow::drop_pending_show() {
    show_on_load_ = false;
    if (show_fallback_) g_source_remove(std::exchange(show_fallback_, 0));
}

void MainWindow::show_pending() {
    if (!show_on_load_) return;
    drop_pending_show();
    show_initially();
    // Shown with no user action of this process behind it (another launch asked for it), the
    // window would stay below the others in most window managers; it is new, so it goes on top.
    GdkWindow* shown = alive() ? gtk_widget_get_window(GTK_WIDGET(window_)) : nullptr;
    if (shown && GDK_IS_X11_WINDOW(shown)) gtk_window_present_with_time(window_, gdk_x11_get_server_time(shown));
}

void MainWindow::show_initially() {
    if (!alive()) return;
    gtk_widget_show_all(GTK_WIDGET(window_));
    gtk_window_present(window_);
    gtk_widget_grab_focus(GTK_WIDGET(view_));
}

GdkWindowState MainWindow::state() const {
    GdkWindow* gw = window_ ? gtk_widget_get_window(GTK_WIDGET(window_)) : nullptr;
    return gw ? gdk_window_get_state(gw) : GdkWindowState(0);
}

bool MainWindow::can_resize_from_edges() const {
    return resizable_ && !(state() & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN |
                                      GDK_WINDOW_STATE_TILED));
}

gboolean MainWindow::on_button_press(GtkWidget* widget, GdkEventButton* event, gpointer self) {
    auto* w = static_cast<MainWindow*>(self);
    if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
    if (w->can_resize_from_edges()) {
        auto edge = resize_edge(event->x, event->y, gtk_widget_get_allocated_width(widget),
                                gtk_widget_get_allocated_height(widget));
        if (edge) {
            gtk_window_begin_resize_drag(w->window_, to_gdk(*edge), static_cast<gint>(event->button),
                                         static_cast<gint>(event->x_root), static_cast<gint>(event->y_root),
                                         event->time);
            return TRUE;  // the page never sees a press that resizes
        }
    }
    w->held_ = Press{event->button, event->x_root, event->y_root, event->time};
    return FALSE;
}

gboolean MainWindow::on_button_release(GtkWidget*, GdkEventButton* event, gpointer self) {
    // A move asked for after the button went up would stick to the pointer: forget the press.
    if (event->button == GDK_BUTTON_PRIMARY) static_cast<MainWindow*>(self)->held_.reset();
    return FALSE;
}

gboolean MainWindow::on_motion(GtkWidget* widget, GdkEventMotion* event, gpointer self) {
    auto* w = static_cast<MainWindow*>(self);
    GdkWindow* gw = gtk_widget_get_window(widget);
    std::optional<Edge> edge;
    // With a button held the page owns the gesture (a selection may run to the edge).
    if (gw && !(event->state & kAnyButton) && w->can_resize_from_edges())
        edge = resize_edge(event->x, event->y, gtk_widget_get_allocated_width(widget),
                           gtk_widget_get_allocated_height(widget));
    if (edge) {
        if (!w->edge_cursor_) {
            // Keep the page's cursor to put back; the web view only sets it again when it changes.
            GdkCursor* current = gdk_window_get_cursor(gw);
            w->saved_cursor_ = current ? GDK_CURSOR(g_object_ref(current)) : nullptr;
            w->edge_cursor_ = true;
        }
        GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(gw), cursor_name(*edge));
        gdk_window_set_cursor(gw, cursor);
        if (cursor) g_object_unref(cursor);
        return TRUE;  // the page would reset the cursor on this move
    }
    if (w->edge_cursor_) {
        if (gw) gdk_window_set_cursor(gw, w->saved_cursor_);
        if (w->saved_cursor_) g_object_unref(w->saved_cursor_);
        w->saved_cursor_ = nullptr;
        w->edge_cursor_ = false;
    }
    return FALSE;
}

gboolean MainWindow::on_unhandled_key(GtkWidget*, GdkEventKey* event, gpointer self) {
    // The web view cuts, copies, pastes and selects all by itself but has no undo keys; a text
    // field gets them here. A terminal takes Ctrl+Z for itself and never lets it come back.
    auto* w = static_cast<MainWindow*>(self);
    const guint mods = event->state & gtk_accelerator_get_default_mod_mask();
    const guint key = gdk_keyval_to_lower(event->keyval);
    const char* command = nullptr;
    if (mods == GDK_CONTROL_MASK && key == GDK_KEY_z) command = WEBKIT_EDITING_COMMAND_UNDO;
    if ((mods == (GDK_CONTROL_MASK | GDK_SHIFT_MASK) && key == GDK_KEY_z) || (mods == GDK_CONTROL_MASK && key == GDK_KEY_y))
        command = WEBKIT_EDITING_COMMAND_REDO;
    if (!command || !w->view_) return FALSE;
    webkit_web_view_execute_editing_command(w->view_, command);
    return TRUE;
}

void MainWindow::notify_resized(bool always) {
    if (!alive()) return;
    GtkWidget* w = GTK_WIDGET(window_);
    int scale = gtk_widget_get_scale_factor(w);
    int width = gtk_widget_get_allocated_width(w) * scale;
    int height = gtk_widget_get_allocated_height(w) * scale;
    if (!always && width == last_width_ && height == last_height_) return;
    last_width_ = width;
    last_height_ = height;
    events_.emit(kResizedEvent, {{"width", width}, {"height", height}});
}

void MainWindow::on_size_allocate(GtkWidget*, GdkRectangle*, gpointer self) {
    static_cast<MainWindow*>(self)->notify_resized(false);
}

gboolean MainWindow::on_state_changed(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    // The page re-reads the fullscreen state on resize notifications; the state can change
    // before the size does, so announce it as a resize too.
    if (event->changed_mask & (GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_MAXIMIZED))
        static_cast<MainWindow*>(self)->notify_resized(true);
    return FALSE;
}

gboolean MainWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
    auto* w = static_cast<MainWindow*>(self);
    if (w->close_guarded_) {
        w->events_.emit(kCloseRequestedEvent, nullptr);
        return TRUE;  // the page decides, and closes the window itself
    }
    if (!w->page_gone_) return FALSE;
    w->ask_to_close();
    return TRUE;
}

void MainWindow::ask_to_close() {
    if (!alive()) return;
    if (close_question_) {
        gtk_window_present(GTK_WINDOW(close_question_));
        return;
    }
    std::vector<std::string> names = busy_programs_ ? busy_programs_() : std::vector<std::string>{};
    if (names.empty()) {
        gtk_widget_destroy(GTK_WIDGET(window_));
        return;
    }
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    text += names.size() == 1 ? " is still running and will be terminated." : " are still running and will be terminated.";
    GtkWidget* d = gtk_message_dialog_new(window_, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                          GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", "Close \u201cTorvo\u201d?");
    gtk_window_set_title(GTK_WINDOW(d), "Torvo");
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(d), "%s", text.c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(d), "Cancel", GTK_RESPONSE_CANCEL, "Close window", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
    g_signal_connect(d, "response", G_CALLBACK(&MainWindow::on_close_answer), this);
    close_question_ = d;
    gtk_widget_show_all(d);
    // As in the page's own question: Enter closes, Escape keeps the window.
    gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT));
}

void MainWindow::on_close_answer(GtkDialog* dialog, gint response, gpointer self) {
    auto* w = static_cast<MainWindow*>(self);
    w->close_question_ = nullptr;
    gtk_widget_destroy(GTK_WIDGET(dialog));
    if (response == GTK_RESPONSE_ACCEPT && w->alive()) gtk_widget_destroy(GTK_WIDGET(w->window_));
}

void MainWindow::on_destroy(GtkWidget*, gpointer self) {
    auto* w = static_cast<MainWindow*>(self);
    w->keys_.reset();
    w->display_.reset();
    w->close_question_ = nullptr;  // destroyed with its parent
    w->drop_pending_show();
    w->window_ = nullptr;
    w->view_ = nullptr;
    if (w->on_destroyed_) w->on_destroyed_();
}

void MainWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto* w = static_cast<MainWindow*>(self);
    // Only the UI document asks for its keys; the plain page after repeated deaths takes them itself.
    if (event == WEBKIT_LOAD_STARTED && w->keys_ && !(w->display_ && w->display_->gave_up())) w->keys_->hold();
    // A failed load also ends with FINISHED, so the window shows either way.
    if (event == WEBKIT_LOAD_FINISHED) w->show_pending();
}

Result<void> MainWindow::start_dragging() {
    if (!alive()) return closed();
    if (!held_) return make_error("no pointer button is held to move the window with");
    gtk_window_begin_move_drag(window_, static_cast<gint>(held_->button), static_cast<gint>(held_->x_root),
                               static_cast<gint>(held_->y_root), held_->time);
    held_.reset();
    return {};
}

Result<bool> MainWindow::is_visible() {
    if (!alive()) return closed();
    return static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(window_)));
}
Result<bool> MainWindow::is_minimized() {
    if (!alive()) return closed();
    return (state() & GDK_WINDOW_STATE_ICONIFIED) != 0;
}
Result<bool> MainWindow::is_focused() {
    if (!alive()) return closed();
    // GTK drops its focus flag while another client's key grab is active (a global shortcut
    // being pressed), so ask the window manager which window is active when it can tell.
    GdkWindow* own = gtk_widget_get_window(GTK_WIDGET(window_));
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GdkWindow* active = own ? gdk_screen_get_active_window(gdk_window_get_screen(own)) : nullptr;
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (active) {
        bool mine = active == own;
        g_object_unref(active);
        return mine;
    }
    return static_cast<bool>(gtk_window_is_active(window_));
}
Result<bool> MainWindow::is_fullscreen() {
    if (!alive()) return closed();
    return (state() & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}
Result<bool> MainWindow::is_maximized() {
    if (!alive()) return closed();
    return (state() & GDK_WINDOW_STATE_MAXIMIZED) != 0;
}

Result<void> MainWindow::set_fullscreen(bool on) {
    if (!alive()) return closed();
    on ? gtk_window_fullscreen(window_) : gtk_window_unfullscreen(window_);
    return {};
}
Result<void> MainWindow::minimize() {
    if (!alive()) return closed();
    gtk_window_iconify(window_);
    return {};
}
Result<void> MainWindow::unminimize() {
    if (!alive()) return closed();
    gtk_window_deiconify(window_);
    return {};
}
Result<void> MainWindow::toggle_maximize() {
    if (!alive()) return closed();
    (state() & GDK_WINDOW_STATE_MAXIMIZED) ? gtk_window_unmaximize(window_) : gtk_window_maximize(window_);
    return {};
}
Result<void> MainWindow::unmaximize() {
    if (!alive()) return closed();
    gtk_window_unmaximize(window_);
    return {};
}
Result<void> MainWindow::show() {
    if (!alive()) return closed();
    gtk_widget_show(GTK_WIDGET(window_));
    return {};
}
Result<void> MainWindow::hide() {
    if (!alive()) return closed();
    // Shown again, the window comes back where it was unless someone moves it meanwhile.
    if (gtk_widget_get_visible(GTK_WIDGET(window_)) && !position_on_map_) {
        int x = 0, y = 0;
        gtk_window_get_position(window_, &x, &y);
        position_on_map_ = std::pair(x, y);
    }
    gtk_widget_hide(GTK_WIDGET(window_));
    return {};
}
Result<void> MainWindow::set_focus() {
    if (!alive()) return closed();
    gtk_window_present(window_);
    gtk_widget_grab_focus(GTK_WIDGET(view_));
    return {};
}
Result<void> MainWindow::close() {
    if (!alive()) return closed();
    gtk_window_close(window_);
    return {};
}

Result<void> MainWindow::set_size(int width, int height) {
    if (!alive()) return closed();
    int scale = std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(window_)));
    gtk_window_resize(window_, std::max(1, width / scale), std::max(1, height / scale));
    return {};
}

Result<void> MainWindow::set_position(int x, int y) {
    if (!alive()) return closed();
    int scale = std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(window_)));
    gtk_window_move(window_, x / scale, y / scale);
    // Window managers may place a window anew when it is shown; a position chosen while hidden
    // is applied again once the window is mapped.
    if (!gtk_widget_get_visible(GTK_WIDGET(window_))) position_on_map_ = std::pair(x / scale, y / scale);
    return {};
}

gboolean MainWindow::on_map(GtkWidget*, GdkEvent*, gpointer self) {
    auto* w = static_cast<MainWindow*>(self);
    if (w->position_on_map_ && w->alive()) {
        gtk_window_move(w->window_, w->position_on_map_->first, w->position_on_map_->second);
        w->position_on_map_.reset();
    }
    return FALSE;
}

std::optional<Monitor> MainWindow::current_monitor() {
    GdkWindow* gw = window_ ? gtk_widget_get_window(GTK_WIDGET(window_)) : nullptr;
    if (!gw) return std::nullopt;
    GdkMonitor* m = gdk_display_get_monitor_at_window(gdk_window_get_display(gw), gw);
    if (!m) return std::nullopt;
    GdkRectangle r;
    gdk_monitor_get_geometry(m, &r);
    int s = gdk_monitor_get_scale_factor(m);
    return Monitor{r.x * s, r.y * s, r.width * s, r.height * s};
}

}  // namespace torvo::platform::gtk
