#pragma once
// ShellConfig: what the host tells the window shell to build (identity, main window, policy,
// assets, the built-ins the page may call).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvo::platform {

struct AppIdentity {
    std::string product_name;
    std::string version;     // "major.minor.patch"
    std::string identifier;  // reverse-DNS
    std::string description;
};

struct WindowConfig {
    std::string label;
    std::string title;
    int width = 0;  // initial inner size, logical pixels
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    bool decorations = true;
    bool transparent = false;
    bool resizable = true;
    bool visible = true;
    bool focused = true;
    bool fullscreen = false;
    bool maximized = false;
    bool file_drop = true;  // report file drags over the web view to the page
};

// One file of the UI document, ready to serve.
struct ServedFile {
    std::string content_type;
    std::string body;
};

struct ShellConfig {
    AppIdentity identity;
    WindowConfig window;
    std::string content_security_policy;  // sent with every response of our scheme
    std::function<std::optional<ServedFile>(std::string_view path)> lookup;
    std::vector<std::string> builtins;  // names of the window-shell built-ins the page may invoke
    bool automation = false;            // let a WebDriver session drive the view
    std::string data_dir;               // persistent web data (local storage)
    std::string cache_dir;
};

}  // namespace torvo::platform
