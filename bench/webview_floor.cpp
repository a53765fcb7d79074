// webview-floor: the least a window showing our web view can cost. One GTK window holds one web
// view, made and configured by the same code as Torvo's, showing one line of HTML from the same
// scheme. Prints "loaded" when the page has finished loading, then idles until closed, so the
// comparison benchmark can time launch -> loaded and read its idle memory.

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gtk/scheme_handler.h"
#include "platform/gtk/web_policy.h"
#include "platform/gtk/web_renderer.h"
#include "platform/gtk/web_view.h"

using namespace torvo::platform;
using namespace torvo::platform::gtk;

namespace {

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    std::printf("loaded\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    choose_web_renderer();
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "webview-floor: cannot open a display\n");
        return 1;
    }
    const char* home = std::getenv("HOME");
    std::string base = home ? home : "/tmp";

    ShellConfig config;
    config.content_security_policy = "default-src 'self'";
    config.lookup = [](std::string_view) -> std::optional<ServedFile> {
        return ServedFile{"text/html", "<!doctype html><html><body>webview floor</body></html>"};
    };
    config.data_dir = base + "/.local/share/webview-floor";
    config.cache_dir = base + "/.cache/webview-floor";

    SchemeHandler scheme(config);
    WebKitWebContext* context = make_web_context(config, [] { return static_cast<WebKitWebView*>(nullptr); });
    scheme.install(context);
    WebKitUserContentManager* content = make_content_manager(config);
    WebKitWebView* view = make_web_view(config, context, content);
    g_signal_connect(view, "load-changed", G_CALLBACK(&on_load_changed), nullptr);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "webview-floor");
    gtk_window_set_default_size(GTK_WINDOW(window), 1100, 720);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(view, std::string(kStartUri).c_str());
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
