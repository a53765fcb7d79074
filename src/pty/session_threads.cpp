// Reader, emitter and exit watcher loops.

#include "pty/session_threads.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "crash/guard.h"
#include "crash/thread_name.h"
#include "util/utf8.h"

namespace torvo::pty {

namespace {

template <class F>
Result<void> start_detached(const char* what, const char* name, F&& body) {
    try {
        // A panic in a session thread is recorded and ends that thread only, not the host. The
        // thread is named first: it would otherwise carry the name of the pool worker that
        // started it, and a crash record would blame the pool.
        std::thread([name, body = std::forward<F>(body)] {
            crash::set_thread_name(name);
            crash::run_guarded(body);
        }).detach();
        return {};
    } catch (const std::system_error& e) {
        return make_error(std::string("could not start the session's ") + what + ": " + e.what());
    }
}

}  // namespace

void run_reader(UniqueFd terminal, ChunkQueue& out, FlowControl& flow, const ReaderStop* stop) {
    std::array<char, kReadBytes> buffer;
    std::string pending;  // bytes of a character cut by the end of the last read (at most 3)
    bool consumer_gone = false;

    auto send = [&](std::string text) {
        flow.on_read(text.size());
        if (!out.push(std::move(text))) consumer_gone = true;
    };

    while (!consumer_gone) {
        flow.wait_until_may_read();
        ssize_t n = ::read(terminal.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        // The master is non-blocking, for the input side's sake: wait here instead.
        if (n < 0 && errno == EAGAIN) {
            pollfd p[2] = {{terminal.get(), POLLIN, 0}, {stop ? stop->fd() : -1, POLLIN, 0}};
            (void)::poll(p, 2, -1);
            if (p[1].revents != 0) break;
            continue;
        }
        // End of file and a read error end the output alike: once the last holder of the slave
        // side is gone, Linux answers EIO on the master, which is how every session ends.
        if (n <= 0) break;

        std::string_view data(buffer.data(), static_cast<std::size_t>(n));
        if (!pending.empty()) {
            pending.append(data);
            data = pending;
        }
        std::size_t cut = 0;
        std::string text = utf8_take(data, cut);
        std::string tail(data.substr(cut));  // copied first: `data` may be `pending` itself
        pending = std::move(tail);
        if (!text.empty()) send(std::move(text));
    }

    // Teardown order: deliver the held-back tail (an incomplete character becomes U+FFFD), let
    // go of the terminal, then tell the emitter that nothing more comes.
    if (!pending.empty() && !consumer_gone) send(utf8_lossy(pending));
    terminal.reset();
    out.close();
}

void run_emitter(ChunkQueue& in, const std::string& id, Emitter& emitter, FlowControl& flow, OutputReplay* replay) {
    const std::string event = "pty:data:" + id;
    auto send = [&](std::string text) {
        const std::size_t size = text.size();
        flow.on_emitting(size);
        if (emitter.emit_text(event, std::move(text))) return true;
        flow.on_emit_failed(size);
        return false;
    };
    while (auto batch = in.pop_batch(kBatchWindow, kMaxBatchBytes)) {
        if (replay) (void)replay->record_and_send(std::move(*batch), send);
        else (void)send(std::move(*batch));
    }
}

Result<void> start_reader(UniqueFd terminal, std::shared_ptr<ChunkQueue> out, std::shared_ptr<FlowControl> flow,
                          std::shared_ptr<ReaderStop> stop) {
    // The descriptor is moved into the thread only once the thread exists.
    auto fd = std::make_shared<UniqueFd>(std::move(terminal));
    return start_detached("output reader", kReaderThread,
                          [fd, out, flow, stop] { run_reader(std::move(*fd), *out, *flow, stop.get()); });
}

Result<void> start_emitter(std::shared_ptr<ChunkQueue> in, const std::string& id, Emitter& emitter,
                           std::shared_ptr<FlowControl> flow, std::shared_ptr<OutputReplay> replay) {
    return start_detached("output emitter", kEmitterThread, [in, id, &emitter, flow, replay] {
        run_emitter(*in, id, emitter, *flow, replay.get());
        in->abandon();
    });
}

Result<void> start_exit_watcher(std::shared_ptr<Guarded<ChildProcess>> child, const std::string& id, Emitter& emitter,
                                ExitHook on_exit) {
    return start_detached("exit watcher", kExitWatcherThread, [child, id, &emitter, on_exit] {
        auto query = [&] {
            std::lock_guard lock(child->mutex);
            return child->value.try_status();
        };
        do {
            std::this_thread::sleep_for(kExitPoll);
        } while (query().state == ChildStatus::State::Running);
        // Asked once more: the first answer may have been a failed query.
        ChildStatus status = query();
        const bool exited = status.state == ChildStatus::State::Exited;
        if (on_exit && on_exit(exited ? std::optional<int>(status.code) : std::nullopt)) return;
        nlohmann::json payload = exited ? nlohmann::json(status.code) : nullptr;
        emitter.emit("pty:exit:" + id, std::move(payload));
    });
}

}  // namespace torvo::pty
