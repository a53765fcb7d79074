/*
 * Stands in for the platform app in host tests without any display. FakeApp reports no window,
 * cursor or monitor, runs posted work at once on the calling thread, and hands out a
 * RecordingEmitter whose events tests read directly. Its clipboard fails every read and accepts
 * every write. Its shortcuts accept registration but never report a shortcut as registered, so the
 * code under test gets the same answers on every run.
 */
#pragma once
// A platform::App without a display: records events, runs posted work at once.

#include <mutex>
#include <vector>

#include "platform/platform.h"

namespace torvo::fakes {

class RecordingEmitter final : public Emitter {
public:
    // A name that fails is_valid_event_name is refused with false before the lock is taken, so
    // events holds only accepted names, in the order they were emitted.
    bool emit(const std::string& name, nlohmann::json payload) override {
        if (!is_valid_event_name(name)) return false;
        std::lock_guard lock(mutex);
        events.emplace_back(name, std::move(payload));
        return true;
    }
    // emit takes this lock while appending, so a reader on another thread must hold it while
    // reading events.
    std::mutex mutex;
    std::vector<std::pair<std::string, nlohmann::json>> events;
};

class FakeApp final : public platform::App {
public:
    class NoClipboard final : public platform::Clipboard {
    public:
        Result<platform::RgbaImage> read_image() override { return make_error("no image"); }
        Result<std::string> read_text() override { return make_error("no text"); }
        Result<void> write_text(const std::string&) override { return {}; }
        Result<std::string> read_primary_text() override { return make_error("no text"); }
        Result<void> write_primary_text(const std::string&) override { return {}; }
    };
    class NoShortcuts final : public platform::GlobalShortcuts {
    public:
        void set_handler(Handler) override {}
        bool is_registered(const platform::Shortcut&) override { return false; }
        Result<void> register_shortcut(const platform::Shortcut&) override { return {}; }
        Result<void> unregister_shortcut(const platform::Shortcut&) override { return {}; }
    };

    platform::Window* window(std::string_view) override { return nullptr; }
    std::optional<platform::Point> cursor_position() override { return std::nullopt; }
    std::optional<platform::Monitor> monitor_from_point(platform::Point) override { return std::nullopt; }
    void hide_application() override {}
    void show_application() override {}
    // Because work runs inline, anything posted has already run when post_to_main returns, and a
    // test can check its effects on the very next line. Work that posts again nests inside this
    // call rather than being queued.
    void post_to_main(std::function<void()> work) override { work(); }
    Emitter& emitter() override { return events; }
    platform::Clipboard& clipboard() override { return clipboard_; }
    platform::GlobalShortcuts& shortcuts() override { return shortcuts_; }

    RecordingEmitter events;

private:
    NoClipboard clipboard_;
    NoShortcuts shortcuts_;
};

}  // namespace torvo::fakes
