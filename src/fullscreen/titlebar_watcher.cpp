// The title-bar watcher: polls the main window and tells the UI, through "titlebar-overlap", how
// much of its top the system's fullscreen title bar covers, whenever that changes.

#include "fullscreen/titlebar_watcher.h"

#include <thread>

#include "crash/guard.h"
#include "crash/panic.h"
#include "fullscreen/overlap.h"

namespace torvo::fullscreen {

TitlebarState& titlebar_state() {
    static TitlebarState state;
    return state;
}

void check_titlebar(platform::App& app, TitlebarState& state, const OverlapFn& overlap_fn) {
    platform::Window* main = app.window(kMainWindow);
    if (!main) return;
    auto fullscreen = main->is_fullscreen();
    state.full.store(fullscreen.ok() && fullscreen.value(), std::memory_order_relaxed);
    std::int32_t value = overlap_fn(*main);
    if (state.last.exchange(value) != value) (void)app.emitter().emit(kOverlapEvent, value);
}

std::chrono::milliseconds poll_interval(const TitlebarState& state) {
    // A stale read only delays the change of interval by one period.
    return state.full.load(std::memory_order_relaxed) ? kFullscreenInterval : kWindowedInterval;
}

void watch_titlebar(platform::App& app) {
    // The window is looked up inside the posted check, on the main thread: window lookups are not
    // safe from other threads, and the window may close between the lookup and the check.
    auto started = crash::spawn_thread("titlebar-watch", [&app] {
        TitlebarState& state = titlebar_state();
        for (;;) {
            std::this_thread::sleep_for(poll_interval(state));
            // Not waited for: when the main thread is busy, checks queue up and run in order.
            app.post_to_main([&app, &state] { check_titlebar(app, state, overlap); });
        }
    });
    if (!started) panic("cannot start the title-bar watcher: " + started.error());
    started.value().detach();
}

}  // namespace torvo::fullscreen
