#pragma once
// kill_session: the one way a session's processes are ended.

#include <cstdint>
#include <future>
#include <memory>
#include <optional>

#include "pty/child_process.h"
#include "pty/guarded.h"

namespace torvo {

// Hang-up to the shell's process group at once; 50 ms later a kill to the group and to the
// shell, then the shell is reaped. Returns at once; the ready future says the shell was reaped.
std::shared_future<void> kill_session(std::shared_ptr<pty::Guarded<pty::ChildProcess>> child,
                                      std::optional<std::uint32_t> pid);

}  // namespace torvo
