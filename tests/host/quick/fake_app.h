/*
 * Fakes for the platform services, which host tests drive by setting public fields and then
 * checking the calls that were recorded. FakeApp holds one FakeWindow per label, a clipboard, a
 * shortcut service and an emitter that throws every event away. Its cursor and monitor answers
 * come straight from its fields. Each window operation is logged as a string in the window's
 * calls. Each window query reads a FakeBool, which can be set to fail. Work posted to the main
 * thread runs at once on the caller.
 */
#pragma once
// A scriptable platform::App for host tests: records window operations, answers queries from fields.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace torvo::fakes {

// A query answer: a value, or a failure.
struct FakeBool {
    bool value = false;
    bool fails = false;
    // An error wins over the value: {true, true} answers "query failed", not true, so tests can
    // check how the caller reads a failed query.
    Result<bool> get() const { return fails ? Result<bool>(make_error("query failed")) : Result<bool>(value); }
};

class FakeWindow : public platform::Window {
public:
    // Brace-initialising sets only the value. The defaults give a window that is visible, not
    // minimized, unfocused, not fullscreen and not maximized, and every query succeeds.
    FakeBool visible{true}, minimized{false}, focused{false}, fullscreen{false}, maximized{false};
    std::optional<platform::Monitor> monitor;  // current_monitor()
    bool operations_fail = false;
    std::vector<std::string> calls;  // operations in order, e.g. "set_size 2560x720"

    Result<bool> is_visible() override { return visible.get(); }
    Result<bool> is_minimized() override { return minimized.get(); }
    Result<bool> is_focused() override { return focused.get(); }
    Result<bool> is_fullscreen() override { return fullscreen.get(); }
    Result<bool> is_maximized() override { return maximized.get(); }
    Result<void> set_fullscreen(bool on) override { return op(on ? "set_fullscreen on" : "set_fullscreen off"); }
    Result<void> minimize() override { return op("minimize"); }
    Result<void> unminimize() override { return op("unminimize"); }
    Result<void> toggle_maximize() override { return op("toggle_maximize"); }
    Result<void> unmaximize() override { return op("unmaximize"); }
    Result<void> show() override { return op("show"); }
    Result<void> hide() override { return op("hide"); }
    Result<void> set_focus() override { return op("set_focus"); }
    Result<void> close() override { return op("close"); }
    // The string is formatted as "set_size WxH", so set_size(2560, 720) records "set_size
    // 2560x720". Tests compare these strings exactly.
    Result<void> set_size(int w, int h) override {
        return op("set_size " + std::to_string(w) + "x" + std::to_string(h));
    }
    // set_position(2560, 0) records "set_position 2560,0", with a comma rather than the x used by
    // set_size.
    Result<void> set_position(int x, int y) override {
        return op("set_position " + std::to_string(x) + "," + std::to_string(y));
    }
    std::optional<platform::Monitor> current_monitor() override { return monitor; }

private:
    // The name is logged before operations_fail is checked. A failing operation still shows in
    // calls and also returns an error.
    Result<void> op(std::string name) {
        calls.push_back(std::move(name));
        if (operations_fail) return make_error("operation failed");
        return {};
    }
};

class FakeClipboard : public platform::Clipboard {
public:
    std::optional<platform::RgbaImage> image;
    std::optional<std::string> text;
    bool write_fails = false;

    // This fails when no image is set. Otherwise it returns the stored image and leaves it in
    // place.
    Result<platform::RgbaImage> read_image() override {
        if (!image) return make_error("no image on the clipboard");
        return *image;
    }
    Result<std::string> read_text() override {
        if (!text) return make_error("no text on the clipboard");
        return *text;
    }
    // A successful write replaces the text and drops any image, so a later read_image fails. When
    // write_fails is set, neither text nor image changes.
    Result<void> write_text(const std::string& t) override {
        if (write_fails) return make_error("clipboard is owned by nobody");
        text = t;
        image.reset();
        return {};
    }
    std::optional<std::string> primary;
    Result<std::string> read_primary_text() override {
        if (!primary) return make_error("no primary selection");
        return *primary;
    }
    // The primary selection is kept apart from text, so writing it never touches text or image.
    Result<void> write_primary_text(const std::string& t) override {
        if (write_fails) return make_error("selection is owned by nobody");
        primary = t;
        return {};
    }
};

class FakeShortcuts : public platform::GlobalShortcuts {
public:
    std::vector<platform::Shortcut> registered;
    // While this is set, every register and unregister call fails with this text and leaves
    // registered as it was. The call counters still go up.
    std::optional<std::string> refuse;  // error text for register/unregister
    int register_calls = 0;
    int unregister_calls = 0;
    Handler handler;

    void set_handler(Handler h) override { handler = std::move(h); }
    bool is_registered(const platform::Shortcut& s) override {
        for (const auto& r : registered)
            if (r == s) return true;
        return false;
    }
    // The counter rises before the refusal check, so refused attempts are counted. Registering the
    // same shortcut twice stores it twice.
    Result<void> register_shortcut(const platform::Shortcut& s) override {
        ++register_calls;
        if (refuse) return make_error(*refuse);
        registered.push_back(s);
        return {};
    }
    Result<void> unregister_shortcut(const platform::Shortcut& s) override {
        ++unregister_calls;
        if (refuse) return make_error(*refuse);
        // std::erase removes every equal entry, so one call clears duplicates too. Removing a
        // shortcut that is not registered still succeeds.
        std::erase(registered, s);
        return {};
    }
};

class FakeEmitter : public Emitter {
public:
    // Every event is discarded and reported as delivered.
    bool emit(const std::string&, nlohmann::json) override { return true; }
};

class FakeApp : public platform::App {
public:
    // std::less<> allows lookup by string_view in window() without building a std::string. A
    // test's windows["main"] default-constructs a window the first time it is used.
    std::map<std::string, FakeWindow, std::less<>> windows;
    std::optional<platform::Point> cursor;
    std::vector<platform::Monitor> monitors;
    std::vector<std::string> app_calls;  // "hide_application", "show_application"
    FakeClipboard clip;
    FakeShortcuts keys;
    FakeEmitter events;

    platform::Window* window(std::string_view label) override {
        auto it = windows.find(label);
        // An unknown label gives nullptr. The pointer is to the map's own element, which std::map
        // keeps in place when other labels are added.
        return it == windows.end() ? nullptr : &it->second;
    }
    std::optional<platform::Point> cursor_position() override { return cursor; }
    // The bounds are half-open, so x == m.x + m.width belongs to the next monitor. For example,
    // (2560, 0) falls in a monitor starting at 2560, not in the one spanning 0 to 2560. The first
    // match in vector order wins.
    std::optional<platform::Monitor> monitor_from_point(platform::Point p) override {
        for (const auto& m : monitors)
            if (p.x >= m.x && p.x < m.x + m.width && p.y >= m.y && p.y < m.y + m.height) return m;
        return std::nullopt;
    }
    void hide_application() override { app_calls.push_back("hide_application"); }
    void show_application() override { app_calls.push_back("show_application"); }
    // The work runs on the caller's thread and finishes before post_to_main returns.
    void post_to_main(std::function<void()> work) override { work(); }
    Emitter& emitter() override { return events; }
    platform::Clipboard& clipboard() override { return clip; }
    platform::GlobalShortcuts& shortcuts() override { return keys; }
};

}  // namespace torvo::fakes
