// window:close, window:guard_close, window:minimize, window:toggle_maximize, window:is_maximized,
// window:is_fullscreen, window:set_fullscreen, window:start_dragging, window:present and opener:open_url.

#include "platform/gtk/builtins.h"

#include <gio/gio.h>

#include <algorithm>
#include <map>

#include "crash/panic.h"
#include "platform/gtk/web_policy.h"

namespace torvo::platform::gtk {

namespace {

using Lookup = std::function<MainWindow*()>;

// Turns a Result<void> into a command reply: JSON null on success, otherwise the same error text
// passed on to the page.
CommandResult done(Result<void> r) {
    if (!r) return make_error(r.error());
    return nlohmann::json(nullptr);
}

// Wraps an action on the main window; all built-ins run on the main thread.
Command on_window(std::string name, std::vector<ArgSpec> args, Lookup lookup,
                  std::function<CommandResult(MainWindow&, const Args&)> act) {
    // The window is looked up on every call, not once, so a command that arrives after the window
    // has closed gets an error instead of touching a gone window.
    return Command{std::move(name), Dispatch::Sync, std::move(args),
                   [lookup = std::move(lookup), act = std::move(act)](const Args& a) -> CommandResult {
                       MainWindow* w = lookup();
                       if (!w) return make_error("the window is closed");
                       return act(*w, a);
                   }};
}

// Builds every built-in, each holding its own copy of `lookup`; the result is keyed by name, so
// one table serves both listing names and registering the allowed ones.
std::map<std::string, Command> all_builtins(const Lookup& lookup) {
    std::vector<Command> list = {
        on_window("window:close", {}, lookup, [](MainWindow& w, const Args&) { return done(w.close()); }),
        on_window("window:guard_close", {{"on", ArgType::Bool}}, lookup,
                  [](MainWindow& w, const Args& a) -> CommandResult {
                      w.guard_close(a.boolean("on"));
                      return nlohmann::json(nullptr);
                  }),
        on_window("window:is_maximized", {}, lookup,
                  [](MainWindow& w, const Args&) -> CommandResult {
                      auto r = w.is_maximized();
                      if (!r) return make_error(r.error());
                      return nlohmann::json(r.value());
                  }),
        on_window("window:minimize", {}, lookup, [](MainWindow& w, const Args&) { return done(w.minimize()); }),
        on_window("window:toggle_maximize", {}, lookup,
                  [](MainWindow& w, const Args&) { return done(w.toggle_maximize()); }),
        on_window("window:is_fullscreen", {}, lookup,
                  [](MainWindow& w, const Args&) -> CommandResult {
                      auto r = w.is_fullscreen();
                      if (!r) return make_error(r.error());
                      return nlohmann::json(r.value());
                  }),
        on_window("window:set_fullscreen", {{"fullscreen", ArgType::Bool}}, lookup,
                  [](MainWindow& w, const Args& a) { return done(w.set_fullscreen(a.boolean("fullscreen"))); }),
        on_window("window:start_dragging", {}, lookup,
                  [](MainWindow& w, const Args&) { return done(w.start_dragging()); }),
        // Brings the window to the front, for the user's click on one of its notifications.
        on_window("window:present", {}, lookup, [](MainWindow& w, const Args&) {
            (void)w.unminimize();
            // A failure to unminimize is ignored; only the focus result reaches the page, so an
            // error here means the focus step failed.
            return done(w.set_focus());
        }),
        Command{"opener:open_url", Dispatch::Sync, {{"url", ArgType::String}},
                [](const Args& a) { return done(open_url(a.str("url"))); }},
    };
    std::map<std::string, Command> out;
    // emplace keeps the first command if two share a name; the std::map orders the names
    // alphabetically.
    for (auto& c : list) out.emplace(c.name, std::move(c));
    return out;
}

}  // namespace

std::vector<std::string> known_builtins() {
    std::vector<std::string> names;
    // The lookup returning null is never called here, because only the names are read, so this
    // works before any window exists.
    for (auto& [name, _] : all_builtins([] { return nullptr; })) names.push_back(name);
    return names;
}

Result<void> open_url(const std::string& url) {
    // The address launched is `target`, the value openable_link returns, not `url` itself; an
    // empty result means the address is refused.
    const auto target = openable_link(url, g_get_host_name());
    if (!target)
        return make_error("refusing to open \"" + url.substr(0, 200) +
                          "\": not an address this computer may open");
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(target->c_str(), nullptr, &error)) {
        // GIO can fail without filling `error`, hence the fallback text.
        std::string message = error ? error->message : "no application can open it";
        if (error) g_error_free(error);
        return make_error("cannot open " + url + ": " + message);
    }
    return {};
}

void register_builtins(CommandRegistry& registry, const std::vector<std::string>& allowed,
                       std::function<MainWindow*()> main_window) {
    // Commands are added in the order of `allowed`. An unknown name stops the process with panic
    // instead of being skipped, so a misspelt name in the configuration shows up at startup.
    auto all = all_builtins(main_window);
    for (const auto& name : allowed) {
        auto it = all.find(name);
        if (it == all.end()) panic("the configuration allows an unknown built-in: " + name);
        registry.add(it->second);
    }
}

}  // namespace torvo::platform::gtk
