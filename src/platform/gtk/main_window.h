#pragma once
// MainWindow: the frameless top-level window holding the web view; moves from drag regions,
// resizes from its edges, and tells the page about every resize.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "bridge/emitter.h"
#include "platform/gtk/display_restart.h"
#include "platform/gtk/key_hold.h"
#include "platform/shell_config.h"
#include "platform/platform.h"

namespace torvo::platform::gtk {

class MainWindow final : public Window {
public:
    // Event the page hears on every resize: {"width", "height"} of the inner size, physical pixels.
    static constexpr const char* kResizedEvent = "window:resized";
    // Event the page hears instead of the window closing, while it guards the close (no payload).
    static constexpr const char* kCloseRequestedEvent = "window:close-requested";

    // Builds the window around `view` (not shown yet). `on_destroyed` runs once the window is gone.
    MainWindow(const WindowConfig& config, WebKitWebView* view, Emitter& events, std::function<void()> on_destroyed);
    ~MainWindow() override;

    void show_initially();
    // Readies the window without mapping it and shows it once its page has loaded, or after
    // `fallback_ms` at most. A view that shares a running web process and loads while its window
    // is mapped often waits half a second (WebKit drawing without compositing); unmapped, it does not.
    void show_once_loaded(guint fallback_ms);
    // The page can take keys now: those typed while it started reach it, in order.
    void page_takes_keys() {
        if (keys_) keys_->release();
    }
    bool is_open() const { return window_ != nullptr; }
    GtkWindow* gtk_window() const { return window_; }
    WebKitWebView* view() const { return view_; }

    // Starts a window move from the pointer press that is still held (drag regions in the page).
    Result<void> start_dragging();

    // While guarded, the window manager's close asks the page (kCloseRequestedEvent) instead of
    // closing; the page lifts the guard and closes once it has its answer.
    void guard_close(bool on) {
        close_guarded_ = on;
        if (on) page_gone_ = false;
    }
    // The programs still running in the window's sessions, for the question the window asks
    // itself while no page can.
    void set_busy_programs(std::function<std::vector<std::string>()> busy) { busy_programs_ = std::move(busy); }

    Result<bool> is_visible() override;
    Result<bool> is_minimized() override;
    Result<bool> is_focused() override;
    Result<bool> is_fullscreen() override;
    Result<bool> is_maximized() override;
    Result<void> set_fullscreen(bool on) override;
    Result<void> minimize() override;
    Result<void> unminimize() override;
    Result<void> toggle_maximize() override;
    Result<void> unmaximize() override;
    Result<void> show() override;
    Result<void> hide() override;
    Result<void> set_focus() override;
    Result<void> close() override;
    Result<void> set_size(int width, int height) override;
    Result<void> set_position(int x, int y) override;
    std::optional<Monitor> current_monitor() override;

private:
    struct Press {
        guint button = 0;
        gdouble x_root = 0, y_root = 0;
        guint32 time = 0;
    };

    static gboolean on_button_press(GtkWidget* widget, GdkEventButton* event, gpointer self);
    static gboolean on_button_release(GtkWidget* widget, GdkEventButton* event, gpointer self);
    static gboolean on_motion(GtkWidget* widget, GdkEventMotion* event, gpointer self);
    static gboolean on_unhandled_key(GtkWidget* widget, GdkEventKey* event, gpointer self);
    static void on_size_allocate(GtkWidget* widget, GdkRectangle* allocation, gpointer self);
    static gboolean on_state_changed(GtkWidget* widget, GdkEventWindowState* event, gpointer self);
    static void on_destroy(GtkWidget* widget, gpointer self);
    static gboolean on_map(GtkWidget* widget, GdkEvent* event, gpointer self);
    static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer self);
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static void on_close_answer(GtkDialog* dialog, gint response, gpointer self);
    // Closes at once when nothing runs, else asks first (without a page to ask through).
    void ask_to_close();

    bool alive() const { return window_ != nullptr; }
    GdkWindowState state() const;
    bool can_resize_from_edges() const;
    void notify_resized(bool always);

    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    Emitter& events_;
    std::function<void()> on_destroyed_;
    bool resizable_ = true;
    bool close_guarded_ = false;
    bool page_gone_ = false;  // from the page's death until a new page guards the close again
    std::function<std::vector<std::string>()> busy_programs_;
    GtkWidget* close_question_ = nullptr;  // while shown
    std::unique_ptr<DisplayRestart> display_;
    std::optional<Press> held_;  // the primary press the page may turn into a move
    bool edge_cursor_ = false;
    GdkCursor* saved_cursor_ = nullptr;
    int last_width_ = -1, last_height_ = -1;
    std::optional<std::pair<int, int>> position_on_map_;  // logical, set while hidden
    std::unique_ptr<KeyHold> keys_;  // from each page start until the page takes keys
    bool show_on_load_ = false;
    guint show_fallback_ = 0;  // timeout source while show_once_loaded waits
    static gboolean on_show_fallback(gpointer self);
    void show_pending();
    void drop_pending_show();  // no show on load, and no fallback timeout left behind
};

}  // namespace torvo::platform::gtk
