// The GTK window shell's life: display, build, loop, main window, exit.

#include "platform/gtk/gtk_app.h"

#include <gtk/gtk.h>

#include "platform/gtk/desktop_notifier.h"

#include "crash/panic.h"
#include "platform/gtk/builtins.h"
#include "platform/gtk/services.h"
#include "platform/gtk/web_policy.h"
#include "platform/gtk/web_renderer.h"
#include "platform/gtk/web_view.h"

namespace {

// The longest a further window stays unmapped while its page loads.
constexpr guint kFurtherWindowShowFallbackMs = 1000;

}  // namespace

namespace torvo::platform::gtk {

void GtkApp::Broadcast::add(Emitter* page) {
    std::lock_guard lock(mutex_);
    pages_.push_back(page);
}

bool GtkApp::Broadcast::emit(const std::string& name, nlohmann::json payload) {
    std::lock_guard lock(mutex_);
    bool sent = false;
    for (Emitter* page : pages_) sent = page->emit(name, payload) || sent;
    return sent;
}

bool GtkApp::Broadcast::emit_text(const std::string& name, std::string text) {
    std::lock_guard lock(mutex_);
    bool sent = false;
    for (Emitter* page : pages_) sent = page->emit_text(name, text) || sent;
    return sent;
}

Result<std::unique_ptr<GtkApp>> GtkApp::create(int& argc, char**& argv, const std::string& program) {
    g_set_prgname(program.c_str());
    choose_web_renderer();
    if (!gtk_init_check(&argc, &argv))
        return make_error("cannot open a display: start Torvo inside a graphical session (DISPLAY is not usable)");
    // Both halves of WM_CLASS carry the program name, so desktops match the window to its
    // entry. Set after initialisation, which would otherwise capitalise the class.
    gdk_set_program_class(program.c_str());
    gtk_window_set_default_icon_name(program.c_str());
    std::unique_ptr<GtkApp> app(new GtkApp());
    app->clipboard_ = make_gtk_clipboard();
    app->shortcuts_ = make_gtk_global_shortcuts();
    return app;
}

void GtkApp::build(ShellConfig config) {
    config_ = std::move(config);
    scheme_ = std::make_unique<SchemeHandler>(config_);
    context_ = make_web_context(config_, [this]() -> WebKitWebView* {
        Page* page = oldest_open_page();
        return page ? page->window->view() : nullptr;
    });
    if (!context_) panic("cannot create the web context");
    scheme_->install(context_);
}

void GtkApp::close_all_windows() {
    // By index: each window's end runs its page's clean-up, and the last one ends the loop.
    for (std::size_t i = 0; i < pages_.size(); i++) {
        MainWindow* window = pages_[i]->window.get();
        if (window && window->is_open()) gtk_widget_destroy(GTK_WIDGET(window->gtk_window()));
    }
}

GtkApp::Page* GtkApp::oldest_open_page() const {
    for (const auto& page : pages_)
        if (page->window && page->window->is_open()) return page.get();
    return nullptr;
}

void GtkApp::open_window(WindowRequest request) {
    auto page = std::make_unique<Page>();
    Page* p = page.get();
    p->registry = std::make_unique<CommandRegistry>();
    p->bridge = std::make_unique<WebBridge>(main_, *p->registry, pools_);
    if (request.commands) {
        // The window's own end, not a close request: there is nothing left in it to ask about.
        p->on_closed = request.commands(
            *p->registry, *p->bridge,
            [p] {
                if (p->window && p->window->is_open()) gtk_widget_destroy(GTK_WIDGET(p->window->gtk_window()));
            },
            [this, p] {
                post_to_main([p] {
                    if (p->window && p->window->is_open()) p->window->page_takes_keys();
                });
            });
    }
    register_builtins(*p->registry, config_.builtins, [p]() -> MainWindow* {
        return p->window && p->window->is_open() ? p->window.get() : nullptr;
    });
    // Each page has its own content manager: its messages arrive at its own bridge only.
    WebKitUserContentManager* content = make_content_manager(config_);
    p->bridge->install(content);
    Page* related = oldest_open_page();
    WebKitWebView* view = make_web_view(config_, context_, content, related ? related->window->view() : nullptr);
    g_object_unref(content);  // the view holds it
    if (!view) panic("cannot create a main window's web view");
    p->bridge->attach(view);
    WindowConfig window = config_.window;
    if (request.title) window.title = *request.title;
    p->window = std::make_unique<MainWindow>(window, view, *p->bridge, [this, p] { on_page_closed(p); });
    p->window->set_busy_programs(std::move(request.busy_programs));
    if (config_.automation) {
        // A WebDriver session that closes its browsing context closes that window.
        g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), p->window->gtk_window());
    }
    if (config_.window.file_drop) p->file_drop = std::make_unique<FileDrop>(view, *p->bridge);
    broadcast_.add(p->bridge.get());
    pages_.push_back(std::move(page));
    webkit_web_view_load_uri(view, std::string(kStartUri).c_str());
    if (!config_.window.visible) return;
    if (!related) {
        p->window->show_initially();
        return;
    }
    // A further window shows once its page has loaded (at most a second later): loading unmapped
    // spares it WebKit's wait.
    p->window->show_once_loaded(kFurtherWindowShowFallbackMs);
}

void GtkApp::on_page_closed(Page* page) {
    page->file_drop.reset();
    if (auto closed = std::move(page->on_closed)) closed();
    if (oldest_open_page()) return;
    if (on_event_) on_event_(RunEvent::ExitRequested);
    gtk_main_quit();  // the last window is gone: the application ends
}

void GtkApp::run(WindowRequest first, std::function<void(App&)> setup, std::function<void(RunEvent)> on_event) {
    struct Start {
        GtkApp* app;
        WindowRequest first;
        std::function<void(App&)> setup;
        std::function<void(RunEvent)> on_event;
    };
    auto* start = new Start{this, std::move(first), std::move(setup), std::move(on_event)};
    // Queued before the loop runs, so it is the first thing the loop does.
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer p) -> gboolean {
            auto* s = static_cast<Start*>(p);
            s->app->open_window(std::move(s->first));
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
    if (label != config_.window.label) return nullptr;
    Page* page = oldest_open_page();
    return page ? page->window.get() : nullptr;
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
    for (auto& page : pages_)
        if (page->window && page->window->is_open()) (void)page->window->hide();
}

void GtkApp::show_application() {
    for (auto& page : pages_)
        if (page->window && page->window->is_open()) (void)page->window->show();
}

void GtkApp::notify(const std::string& title, const std::string& body, std::function<void()> clicked) {
    DesktopNotifier::instance().send(title, body, std::move(clicked));
}

}  // namespace torvo::platform::gtk
