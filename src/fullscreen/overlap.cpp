// How many points of the main window's top the system's fullscreen title bar currently covers.

#include "fullscreen/overlap.h"

namespace torvo::fullscreen {

// Only macOS slides a system title bar over a fullscreen window. GTK's fullscreen shows no
// decorations of its own above ours, so nothing is ever covered here.
std::int32_t overlap(platform::Window&) { return 0; }

}  // namespace torvo::fullscreen
