#pragma once
// The window shell this build runs on: the one place that names a backend.

#include <memory>
#include <string>

#include "platform/platform.h"
#include "util/result.h"

namespace torvo {

// Connects to the display under `program` (which also names the window class) and creates the
// shell's services; fails with a message when there is no display to connect to.
Result<std::unique_ptr<platform::Shell>> create_shell(int& argc, char**& argv, const std::string& program);

}  // namespace torvo
