#pragma once
// The three threads of a live session: output reader, output emitter and exit watcher.
// Each is detached and ends on its own: the reader at the end of the output, the emitter once the
// reader's channel is drained, the watcher after reporting the exit.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bridge/emitter.h"
#include "pty/child_process.h"
#include "pty/chunk_queue.h"
#include "pty/flow_control.h"
#include "pty/output_replay.h"
#include "pty/reader_stop.h"
#include "pty/guarded.h"
#include "pty/unique_fd.h"
#include "util/result.h"

namespace torvo::pty {

// Read size of the reader: the terminal rarely hands out more in one read.
inline constexpr std::size_t kReadBytes = 8192;
// Output that keeps coming leaves at most one batch this often: a flood becomes at most about 125
// events a second. A chunk after a quiet spell this long (an echo) leaves at once.
inline constexpr std::chrono::milliseconds kBatchWindow{8};
// How often the exit watcher asks whether the shell has ended.
inline constexpr std::chrono::milliseconds kExitPoll{150};

// Thread names, as the system and crash records show them (the kernel keeps 15 bytes).
inline constexpr const char* kReaderThread = "torvo-pty-read";
inline constexpr const char* kEmitterThread = "torvo-pty-emit";
inline constexpr const char* kExitWatcherThread = "torvo-pty-exit";

// Each returns an error (thread creation failed) instead of throwing. A reader given a stop ends
// when it is stopped, even while the terminal stays open.
Result<void> start_reader(UniqueFd terminal, std::shared_ptr<ChunkQueue> out, std::shared_ptr<FlowControl> flow,
                          std::shared_ptr<ReaderStop> stop = nullptr);
Result<void> start_emitter(std::shared_ptr<ChunkQueue> in, const std::string& id, Emitter& emitter,
                           std::shared_ptr<FlowControl> flow, std::shared_ptr<OutputReplay> replay);
// Runs on the watcher's thread once the shell has ended, with its exit code (nothing: ended by a
// signal); true when it took care of the end, so no "pty:exit:" event goes out.
using ExitHook = std::function<bool(std::optional<int> code)>;

Result<void> start_exit_watcher(std::shared_ptr<Guarded<ChildProcess>> child, const std::string& id, Emitter& emitter,
                                ExitHook on_exit = {});

// The loops themselves, run on the calling thread (the start_ functions run them detached).
void run_reader(UniqueFd terminal, ChunkQueue& out, FlowControl& flow, const ReaderStop* stop = nullptr);
// With a replay, each batch is recorded in it as it is sent.
void run_emitter(ChunkQueue& in, const std::string& id, Emitter& emitter, FlowControl& flow,
                 OutputReplay* replay = nullptr);

}  // namespace torvo::pty
