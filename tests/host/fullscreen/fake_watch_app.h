/*
 * Test doubles for the title-bar watcher tests. FakeWatchApp hands out one FakeWindow, and only
 * under the label "main" while has_main is set. It collects every emitted event in a
 * RecordingEmitter, and it keeps work posted for the main thread in a mutex-guarded queue instead
 * of running it. A test lets a watcher thread post work, counts it with queued(), then calls
 * drain() on its own thread to run it as a main loop would. The window's fullscreen answer is the
 * only window state a test steers; every other query gives a fixed answer.
 */
#pragma once
// A platform::App for watcher tests: one optional main window, a main-thread queue the test
// drains by hand, and a record of emitted events.

#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace fullscreen_test {

using torvo::Result;

class FakeWindow : public torvo::platform::Window {
public:
    std::optional<bool> fullscreen = false;  // nullopt: the query fails

    Result<bool> is_fullscreen() override {
        return fullscreen ? Result<bool>(*fullscreen) : Result<bool>(torvo::make_error("query failed"));
    }
    Result<bool> is_visible() override { return true; }
    Result<bool> is_minimized() override { return false; }
    Result<bool> is_focused() override { return true; }
    Result<bool> is_maximized() override { return false; }
    Result<void> set_fullscreen(bool) override { return {}; }
    Result<void> minimize() override { return {}; }
    Result<void> unminimize() override { return {}; }
    Result<void> toggle_maximize() override { return {}; }
    Result<void> unmaximize() override { return {}; }
    Result<void> show() override { return {}; }
    Result<void> hide() override { return {}; }
    Result<void> set_focus() override { return {}; }
    Result<void> close() override { return {}; }
    Result<void> set_size(int, int) override { return {}; }
    Result<void> set_position(int, int) override { return {}; }
    std::optional<torvo::platform::Monitor> current_monitor() override { return std::nullopt; }
};

class RecordingEmitter : public torvo::Emitter {
public:
    std::vector<std::pair<std::string, nlohmann::json>> events;
    bool emit(const std::string& name, nlohmann::json payload) override {
        events.emplace_back(name, std::move(payload));
        return false;  // a failed emission must not matter to the caller
    }
};

class FakeWatchApp : public torvo::platform::App {
public:
    FakeWindow main;
    bool has_main = true;
    RecordingEmitter events;

    // Any label other than "main", or any label once has_main is false, yields nullptr, so a test
    // can take the main window away without destroying it.
    torvo::platform::Window* window(std::string_view label) override {
        return has_main && label == "main" ? &main : nullptr;
    }
    std::optional<torvo::platform::Point> cursor_position() override { return std::nullopt; }
    std::optional<torvo::platform::Monitor> monitor_from_point(torvo::platform::Point) override { return std::nullopt; }
    void hide_application() override {}
    void show_application() override {}
    // Work is only stored, never run here; the mutex is needed because the watcher posts from its
    // own thread while the test reads or drains the queue.
    void post_to_main(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    torvo::Emitter& emitter() override { return events; }
    // Reaching the clipboard or the shortcuts ends the process at once, so a watcher test that
    // touches them cannot pass silently.
    torvo::platform::Clipboard& clipboard() override { std::abort(); }
    torvo::platform::GlobalShortcuts& shortcuts() override { std::abort(); }

    // Locks the same mutex as posting, so a count taken while a watcher thread posts is
    // consistent.
    std::size_t queued() {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }
    // Runs the queued work in posting order, as the main loop would.
    void drain() {
        std::deque<std::function<void()>> work;
        {
            std::lock_guard lock(mutex_);
            // The queue is swapped out under the lock and the work runs after the lock is
            // released. Work that posts more work therefore lands in the now-empty queue for the
            // next drain, instead of deadlocking on the non-recursive mutex.
            work.swap(queue_);
        }
        for (auto& w : work) w();
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace fullscreen_test
