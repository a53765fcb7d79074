// The GTK window shell's life: display, build, loop, main window, exit.

#include "platform/gtk/gtk_app.h"

#include <gtk/gtk.h>

#include "crash/panic.h"
#include "platform/gtk/builtins.h"
#include "platform/gtk/services.h"
#include "platform/gtk/web_policy.h"
#include "platform/gtk/web_renderer.h"
#include "platform/gtk/web_view.h"

namespace torvo::platform::gtk {

GtkApp::GtkApp(const CommandRegistry& registry) : bridge_(std::make_unique<WebBridge>(main_, registry)) {}

Result<std::unique_ptr<GtkApp>> GtkApp::create(int& argc, char**& argv, const std::string& program,
                                               const CommandRegistry& registry) {
    g_set_prgname(program.c_str());
    choose_web_renderer();
    if (!gtk_init_check(&argc, &argv))
        return make_error("cannot open a display: start Torvo inside a graphical session (DISPLAY is not usable)");
    // Both halves of WM_CLASS carry the program name, so desktops match the window to its
    // entry. Set after initialisation, which would otherwise capitalise the class.
    gdk_set_program_class(program.c_str());
    gtk_window_set_default_icon_name(program.c_str());
    std::unique_ptr<GtkApp> app(new GtkApp(registry));
    app->clipboard_ = make_gtk_clipboard();
    app->shortcuts_ = make_gtk_global_shortcuts();
    return app;
}

void GtkApp::build(ShellConfig config, CommandRegistry& registry) {
    config_ = std::move(config);
    scheme_ = std::make_unique<SchemeHandler>(config_);
    context_ = make_web_context(config_, [this]() -> WebKitWebView* {
        return main_window_ && main_window_->is_open() ? main_window_->view() : nullptr;
    });
    if (!context_) panic("cannot create the web context");
    scheme_->install(context_);
    content_ = make_content_manager(config_);
    bridge_->install(content_);
    register_builtins(registry, config_.builtins, [this]() -> MainWindow* {
        return main_window_ && main_window_->is_open() ? main_window_.get() : nullptr;
    });
}

void GtkApp::create_main_window() {
    WebKitWebView* view = make_web_view(config_, context_, content_);
    if (!view) panic("cannot create the main window's web view");
    bridge_->attach(view);
    main_window_ = std::make_unique<MainWindow>(config_.window, view, *bridge_, [this] {
        file_drop_.reset();
        if (on_event_) on_event_(RunEvent::ExitRequested);
        gtk_main_quit();  // the only window is gone: the application ends
    });
    if (config_.automation) {
        // A WebDriver session that closes its browsing context ends the application.
        g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), main_window_->gtk_window());
    }
    if (config_.window.file_drop) file_drop_ = std::make_unique<FileDrop>(view, *bridge_);
    webkit_web_view_load_uri(view, std::string(kStartUri).c_str());
    if (config_.window.visible) main_window_->show_initially();
}

void GtkApp::run(std::function<void(App&)> setup, std::function<void(RunEvent)> on_event) {
    struct Start {
        GtkApp* app;
        std::function<void(App&)> setup;
        std::function<void(RunEvent)> on_event;
    };
    auto* start = new Start{this, std::move(setup), std::move(on_event)};
    // Queued before the loop runs, so it is the first thing the loop does.
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer p) -> gboolean {
            auto* s = static_cast<Start*>(p);
            s->app->create_main_window();
            if (s->setup) s->setup(*s->app);
            // Run events reach the host only after the setup step.
            s->app->on_event_ = std::move(s->on_event);
            if (s->app->on_event_) s->app->on_event_(RunEvent::Ready);
            return G_SOURCE_REMOVE;
        },
        start, [](gpointer p) { delete static_cast<Start*>(p); });
    gtk_main();
    if (on_event_) on_event_(RunEvent::Exit);
}

Window* GtkApp::window(std::string_view label) {
    if (label != config_.window.label || !main_window_ || !main_window_->is_open()) return nullptr;
    return main_window_.get();
}

std::optional<Point> GtkApp::cursor_position() {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return std::nullopt;
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    GdkMonitor* m = gdk_display_get_monitor_at_point(display, x, y);
    int scale = m ? gdk_monitor_get_scale_factor(m) : 1;
    return Point{x * scale, y * scale};
}

std::optional<Monitor> GtkApp::monitor_from_point(Point p) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return std::nullopt;
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
        GdkMonitor* m = gdk_display_get_monitor(display, i);
        GdkRectangle r;
        gdk_monitor_get_geometry(m, &r);
        int s = gdk_monitor_get_scale_factor(m);
        Monitor phys{r.x * s, r.y * s, r.width * s, r.height * s};
        if (p.x >= phys.x && p.x < phys.x + phys.width && p.y >= phys.y && p.y < phys.y + phys.height) return phys;
    }
    return std::nullopt;
}

void GtkApp::hide_application() {
    if (main_window_ && main_window_->is_open()) (void)main_window_->hide();
}

void GtkApp::show_application() {
    if (main_window_ && main_window_->is_open()) (void)main_window_->show();
}

}  // namespace torvo::platform::gtk
