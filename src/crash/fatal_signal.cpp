// Records fatal signals (segmentation fault, bus error, illegal instruction, arithmetic error,
// abort) in the crash log, then lets the signal end the process as it would have.
//
// Everything reachable from on_fatal_signal() is async-signal-safe: fixed buffers, system calls,
// backtrace() (warmed up at install) and backtrace_symbols_fd() written into a memory file.

#include "crash/fatal_signal.h"

#include <execinfo.h>
#include <limits.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

#include "crash/backtrace.h"
#include "crash/build_info.h"
#include "crash/log_file.h"
#include "crash/record.h"
#include "crash/thread_name.h"

namespace torvo::crash {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

char g_log_dir[PATH_MAX] = {};
int g_frames_fd = -1;  // memory file that backtrace_symbols_fd() writes into

// The thread currently writing a record; 0 when none. A second crashing thread waits for the
// first to finish and end the process, so records never interleave.
std::atomic<long> g_recording_tid{0};

// Large enough for the header and 64 symbolised frames of long C++ names.
constexpr std::size_t kRecordSize = 64 * 1024;
char g_record[kRecordSize];

class Buffer {
public:
    void add(const char* text) { add(text, std::strlen(text)); }
    void add(const char* text, std::size_t n) {
        if (n > kRecordSize - len_) n = kRecordSize - len_;
        std::memcpy(g_record + len_, text, n);
        len_ += n;
    }
    void add_unsigned(std::uint64_t v, unsigned base = 10) {
        char digits[24];
        int i = 0;
        do {
            digits[i++] = "0123456789abcdef"[v % base];
            v /= base;
        } while (v != 0);
        while (i > 0) add(&digits[--i], 1);
    }
    void add_pointer(const void* p) {
        add("0x");
        add_unsigned(reinterpret_cast<std::uintptr_t>(p), 16);
    }
    // Drops trailing line breaks so the record ends with exactly one.
    void trim_line_breaks() {
        while (len_ > 0 && g_record[len_ - 1] == '\n') --len_;
    }
    std::size_t size() const { return len_; }

private:
    std::size_t len_ = 0;
};

const char* describe(int sig) {
    switch (sig) {
        case SIGSEGV: return "segmentation fault (SIGSEGV)";
        case SIGBUS: return "bus error (SIGBUS)";
        case SIGILL: return "illegal instruction (SIGILL)";
        case SIGFPE: return "floating-point error (SIGFPE)";
        case SIGABRT: return "abort (SIGABRT)";
        default: return "fatal signal";
    }
}

void add_backtrace(Buffer& out) {
    void* frames[64];
    int count = backtrace(frames, 64);
    bool symbolised = false;
    if (g_frames_fd >= 0 && ftruncate(g_frames_fd, 0) == 0 && lseek(g_frames_fd, 0, SEEK_SET) == 0) {
        backtrace_symbols_fd(frames, count, g_frames_fd);
        if (lseek(g_frames_fd, 0, SEEK_SET) == 0) {
            char chunk[4096];
            ssize_t n;
            while ((n = read(g_frames_fd, chunk, sizeof chunk)) > 0) {
                out.add(chunk, static_cast<std::size_t>(n));
                symbolised = true;
            }
        }
    }
    if (!symbolised) {
        for (int i = 0; i < count; ++i) {
            out.add_pointer(frames[i]);
            out.add("\n");
        }
    }
    out.trim_line_breaks();
}

void end_with_default_action(int sig) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    // Pending until the handler returns (the signal is blocked while it runs); a fault
    // signal would also recur on return by re-executing the faulting instruction.
    raise(sig);
}

void on_fatal_signal(int sig, siginfo_t* info, void*) {
    long tid = syscall(SYS_gettid);
    long expected = 0;
    if (!g_recording_tid.compare_exchange_strong(expected, tid)) {
        // Re-entered on the recording thread: the recorder itself failed, give up at once.
        if (expected == tid) return end_with_default_action(sig);
        for (;;) pause();  // another thread is recording and will end the process
    }

    Buffer out;
    out.add("\n===== panic epoch=");
    out.add_unsigned(static_cast<std::uint64_t>(epoch_now()));
    out.add(" =====\nthread: ");
    char name[64];
    current_thread_name_into(name, sizeof name);
    out.add(name);
    // A signal has no source position; the backtrace below locates it.
    out.add("\nat: <unknown>:0:0\nmessage: ");
    out.add(describe(sig));
    if (info && (sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE) && info->si_code > 0) {
        out.add(" at address ");
        out.add_pointer(info->si_addr);
    }
    out.add("\nbacktrace:\n");
    add_backtrace(out);
    out.add("\nbuild: ");
    out.add(build_info());
    out.add("\n");

    (void)write_all(STDERR_FILENO, g_record, out.size());
    if (g_log_dir[0] != '\0') append_to_log(g_log_dir, g_record, out.size());
    end_with_default_action(sig);
}

}  // namespace

void install_fatal_signal_handlers(const std::optional<std::string>& log_dir) {
    g_log_dir[0] = '\0';
    if (log_dir && log_dir->size() < sizeof g_log_dir) std::memcpy(g_log_dir, log_dir->c_str(), log_dir->size() + 1);
    if (g_frames_fd < 0) g_frames_fd = memfd_create("torvo-crash-frames", MFD_CLOEXEC);
    warm_up_backtrace();
    remember_process_name();
    add_alternate_signal_stack();

    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaction(sig, &action, nullptr);
}

void add_alternate_signal_stack() {
    // Generous: the handler itself uses a few KiB of locals, backtrace() more.
    constexpr std::size_t kSize = 64 * 1024;
    struct AltStack {
        std::unique_ptr<char[]> memory;
        ~AltStack() {
            if (!memory) return;
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);  // never leave the kernel pointing at freed memory
        }
    };
    thread_local AltStack alt;
    if (alt.memory) return;
    alt.memory = std::make_unique<char[]>(kSize);
    stack_t ss{};
    ss.ss_sp = alt.memory.get();
    ss.ss_size = kSize;
    if (sigaltstack(&ss, nullptr) != 0) alt.memory.reset();
}

void stop_recording_abort() {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGABRT, &dfl, nullptr);
}

}  // namespace torvo::crash
