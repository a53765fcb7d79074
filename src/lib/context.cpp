// The embedded configuration, built on a large-stack thread.

#include "lib/context.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "assets/assets.h"
#include "lib/large_stack.h"

namespace torvo {

platform::ShellConfig make_context(const Options& options) {
    platform::ShellConfig c;
    // Product name, version, identifier, then the description.
    c.identity = {std::string(kProductName), std::string(kVersion), std::string(kIdentifier),
                  "A fast, modern terminal \u2014 tabs, splits, and themes out of the box."};

    auto& w = c.window;
    w.label = "main";
    // Without a title option the window is called "Torvo".
    w.title = options.title.value_or("Torvo");
    w.width = 1100;
    w.height = 720;
    w.min_width = 520;
    w.min_height = 320;
    w.decorations = false;  // the UI draws its own title bar and window buttons
    w.transparent = true;
    w.resizable = true;
    w.visible = true;
    w.focused = true;
    w.fullscreen = false;
    w.maximized = false;
    w.file_drop = true;

    c.content_security_policy = std::string(kContentSecurityPolicy);
    // Each request path is answered from the embedded assets; an unknown path gives nothing. The
    // asset's content type and body are moved out of the looked-up value.
    c.lookup = [](std::string_view path) -> std::optional<platform::ServedFile> {
        auto asset = assets::lookup(path);
        if (!asset) return std::nullopt;
        return platform::ServedFile{std::move(asset->content_type), std::move(asset->body)};
    };
    // When run through build_context_or_exit, this throw is caught on the building thread and ends
    // the process with status 101.
    if (!assets::lookup("/index.html")) throw std::runtime_error("the embedded UI has no index.html");

    // The window-shell calls the page may make; window size and position changes and the
    // global-shortcut service are deliberately absent.
    c.builtins = {"window:close",          "window:guard_close",     "window:minimize",
                  "window:toggle_maximize", "window:is_maximized",  "window:is_fullscreen",
                  "window:set_fullscreen", "window:start_dragging", "window:present",
                  "opener:open_url"};
    // The options' automation flag and directories are passed through unchanged.
    c.automation = options.automation;
    c.data_dir = options.data_dir;
    c.cache_dir = options.cache_dir;
    return c;
}

platform::ShellConfig build_context_or_exit(const std::function<platform::ShellConfig()>& build) {
    std::optional<platform::ShellConfig> context;
    // The lambda assigns `context` from the other thread; run_with_stack joins that thread before
    // returning.
    auto built = run_with_stack(kContextStackBytes, [&] { context = build(); });
    if (!built) {
        std::fprintf(stderr, "torvo: cannot build the application context: %s\n", built.error().c_str());
        std::fflush(stderr);
        std::exit(101);
    }
    // `built` succeeds only when build returned without throwing, so `context` then holds a value.
    return std::move(*context);
}

}  // namespace torvo
