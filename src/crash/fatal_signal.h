#pragma once
// Records fatal signals (segmentation fault, bus error, illegal instruction, arithmetic error,
// abort) in the crash log, then lets the signal end the process as it would have.

#include <optional>
#include <string>

namespace torvo::crash {

// Installs the handlers. The log directory is fixed here because the handler may not read the
// environment or allocate.
void install_fatal_signal_handlers(const std::optional<std::string>& log_dir);

// Gives the calling thread its own signal stack so a stack overflow can still be recorded.
// The stack lives as long as the thread.
void add_alternate_signal_stack();

// Restores the default action for SIGABRT, so an abort() after a recorded panic is not recorded twice.
void stop_recording_abort();

}  // namespace torvo::crash
