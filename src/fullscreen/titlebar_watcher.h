#pragma once
// The title-bar watcher: polls the main window and tells the UI, through "titlebar-overlap", how
// much of its top the system's fullscreen title bar covers, whenever that changes.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/platform.h"

namespace torvo::fullscreen {

inline constexpr const char* kOverlapEvent = "titlebar-overlap";
inline constexpr const char* kMainWindow = "main";

// Windowed there is nothing to follow, so 4 checks a second suffice; fullscreen the interval
// matches a 60 Hz display so the UI tracks the overlay's slide closely.
inline constexpr std::chrono::milliseconds kWindowedInterval{250};
inline constexpr std::chrono::milliseconds kFullscreenInterval{16};

struct TitlebarState {
    std::atomic<bool> full{false};        // the main window was fullscreen at the last check
    std::atomic<std::int32_t> last{0};    // the value last reported to the UI
};

// The process-wide state the watcher uses.
TitlebarState& titlebar_state();

using OverlapFn = std::function<std::int32_t(platform::Window&)>;

// The check, on the main thread: records whether the main window is fullscreen (a failed query
// counts as not), computes the overlap and emits it when it differs from the last value.
void check_titlebar(platform::App& app, TitlebarState& state, const OverlapFn& overlap_fn);

// How long the watcher sleeps before posting its next check.
std::chrono::milliseconds poll_interval(const TitlebarState& state);

// Starts the watcher thread, which never ends: `app` must stay alive for the rest of the process.
// A thread that cannot be started is a fatal panic.
void watch_titlebar(platform::App& app);

}  // namespace torvo::fullscreen
