/*
 * Fakes for the platform shell used across host tests. FakeApp holds windows by label, a
 * clipboard, a shortcut service and an emitter that keeps events. Tests set fields, then read
 * calls, app_calls, events, notifications, opened and built. Work posted to the main thread runs
 * at once unless queue_posts is set; then it waits under a mutex until drain() runs it in posting
 * order. run() has no loop: it records the first window, passes the shell itself to setup, then
 * delivers Ready, ExitRequested and Exit in that order.
 */
#pragma once
// The one fake window shell of the host tests: no display, windows and screens scripted from
// fields, window and application operations recorded, emitted events kept, posted work run at
// once or queued for the test to drain.

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace torvo::fakes {

// A query answer: a value, or a failure.
struct FakeBool {
    bool value = false;
    bool fails = false;
    // An error wins over the value: {true, true} answers "query failed", not true.
    Result<bool> get() const { return fails ? Result<bool>(make_error("query failed")) : Result<bool>(value); }
};

class FakeWindow : public platform::Window {
public:
    // Only the values are given here. The defaults are visible, not minimized, unfocused, not
    // fullscreen and not maximized, and every query succeeds.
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
    // The string is formatted as "set_size WxH", so set_size(1920, 486) records "set_size
    // 1920x486".
    Result<void> set_size(int w, int h) override {
        return op("set_size " + std::to_string(w) + "x" + std::to_string(h));
    }
    Result<void> set_position(int x, int y) override {
        return op("set_position " + std::to_string(x) + "," + std::to_string(y));
    }
    std::optional<platform::Monitor> current_monitor() override { return monitor; }

private:
    // The name is logged before the failure check, so failed operations still appear in calls in
    // order.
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

    Result<platform::RgbaImage> read_image() override {
        if (!image) return make_error("no image on the clipboard");
        return *image;
    }
    Result<std::string> read_text() override {
        if (!text) return make_error("no text on the clipboard");
        return *text;
    }
    // A successful write replaces the text and drops any image. When write_fails is set, nothing
    // changes.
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
    // The primary selection is kept separate from text and image.
    Result<void> write_primary_text(const std::string& t) override {
        if (write_fails) return make_error("selection is owned by nobody");
        primary = t;
        return {};
    }
};

class FakeShortcuts : public platform::GlobalShortcuts {
public:
    std::vector<platform::Shortcut> registered;
    // While this is set, both register and unregister fail with this text and registered stays as
    // it was.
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
    // The counter rises before the refusal check. A duplicate registration is stored twice.
    Result<void> register_shortcut(const platform::Shortcut& s) override {
        ++register_calls;
        if (refuse) return make_error(*refuse);
        registered.push_back(s);
        return {};
    }
    Result<void> unregister_shortcut(const platform::Shortcut& s) override {
        ++unregister_calls;
        if (refuse) return make_error(*refuse);
        // This removes every equal entry. Removing one that is absent still succeeds.
        std::erase(registered, s);
        return {};
    }
};

// Keeps every well-named event; answers `accept` (false: the page is gone).
class RecordingEmitter final : public Emitter {
public:
    // A name that fails is_valid_event_name is dropped and answered false before any locking. A
    // valid event is always kept, even when accept is false.
    bool emit(const std::string& name, nlohmann::json payload) override {
        if (!is_valid_event_name(name)) return false;
        std::lock_guard lock(mutex);
        events.emplace_back(name, std::move(payload));
        return accept;
    }
    bool accept = true;
    // The mutex serialises emit's appends to events when emit is called from several threads.
    std::mutex mutex;
    std::vector<std::pair<std::string, nlohmann::json>> events;
};

class FakeApp : public platform::Shell {
public:
    std::map<std::string, FakeWindow, std::less<>> windows;
    std::optional<platform::Point> cursor;
    std::vector<platform::Monitor> monitors;
    // "hide_application", "show_application", "close_all_windows", "close_on_exit_signals"
    std::vector<std::string> app_calls;
    FakeClipboard clip;
    FakeShortcuts keys;
    RecordingEmitter events;
    // Posted work waits for drain() instead of running at once, as on a real main loop.
    bool queue_posts = false;
    std::optional<platform::ShellConfig> built;
    std::vector<platform::WindowRequest> opened;  // the first window of run(), then open_window's

    // std::less<> allows lookup by string_view. A missing label gives nullptr.
    platform::Window* window(std::string_view label) override {
        auto it = windows.find(label);
        return it == windows.end() ? nullptr : &it->second;
    }
    std::optional<platform::Point> cursor_position() override { return cursor; }
    // The bounds are half-open, so a point on a monitor's right or bottom edge belongs to the next
    // monitor. The first match in vector order wins.
    std::optional<platform::Monitor> monitor_from_point(platform::Point p) override {
        for (const auto& m : monitors)
            if (p.x >= m.x && p.x < m.x + m.width && p.y >= m.y && p.y < m.y + m.height) return m;
        return std::nullopt;
    }
    void hide_application() override { app_calls.push_back("hide_application"); }
    void show_application() override { app_calls.push_back("show_application"); }
    void post_to_main(std::function<void()> work) override {
        // Without queueing, the work runs on the caller before this returns.
        if (!queue_posts) return work();
        std::lock_guard lock(queue_mutex_);
        queue_.push_back(std::move(work));
    }
    Emitter& emitter() override { return events; }
    platform::Clipboard& clipboard() override { return clip; }
    platform::GlobalShortcuts& shortcuts() override { return keys; }
    // Notifications shown, as title and body; a test clicks one through its callback.
    struct Shown {
        std::string title, body;
        std::function<void()> clicked;
    };
    std::vector<Shown> notifications;
    // The callback is stored as given and may be empty. Tests that click a notification must check
    // it first.
    void notify(const std::string& title, const std::string& body, std::function<void()> clicked) override {
        notifications.push_back({title, body, std::move(clicked)});
    }

    // Only the last configuration passed is kept.
    void build(platform::ShellConfig config) override { built = std::move(config); }
    // No loop: the first window opens, setup runs, and the run's events follow at once.
    void run(platform::WindowRequest first, std::function<void(platform::App&)> setup,
             std::function<void(platform::RunEvent)> on_event) override {
        // The first window is recorded ahead of any open_window calls that setup makes.
        opened.push_back(std::move(first));
        if (setup) setup(*this);
        // Setup has finished before Ready is sent. Each callback is checked for emptiness, so
        // either may be left empty.
        for (auto e : {platform::RunEvent::Ready, platform::RunEvent::ExitRequested, platform::RunEvent::Exit})
            if (on_event) on_event(e);
    }
    void open_window(platform::WindowRequest request) override { opened.push_back(std::move(request)); }
    void close_all_windows() override { app_calls.push_back("close_all_windows"); }
    void close_on_exit_signals() override { app_calls.push_back("close_on_exit_signals"); }

    // The queue is counted under its lock, since posting may happen on another thread.
    std::size_t queued() {
        std::lock_guard lock(queue_mutex_);
        return queue_.size();
    }
    // Runs the queued work in posting order, as the main loop would.
    void drain() {
        // The queue is swapped out under the lock and run outside it. Work posted while draining
        // goes into the now-empty queue and waits for the next drain.
        std::deque<std::function<void()>> work;
        {
            std::lock_guard lock(queue_mutex_);
            work.swap(queue_);
        }
        for (auto& w : work) w();
    }

private:
    std::mutex queue_mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace torvo::fakes
