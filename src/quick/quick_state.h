#pragma once
// QuickState: whether each summons of the quick terminal docks the window at the top of the screen.

#include <atomic>

namespace torvo::quick {

struct QuickState {
    // Written by set_quick_terminal, read by toggle; both on the main thread, atomic anyway so a
    // stray reader elsewhere can never tear it.
    std::atomic<bool> dock{false};
};

}  // namespace torvo::quick

namespace torvo {
using quick::QuickState;
}  // namespace torvo
