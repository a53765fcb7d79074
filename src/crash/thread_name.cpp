// Thread names as crash records show them: "main", an explicit name, or "<unnamed>".

#include "crash/thread_name.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace torvo::crash {
namespace {

// Linux gives every new thread its creator's name, which for most threads is the process's command
// name, so that name alone cannot mean "named". Kernel names are 15 bytes plus the terminator.
constexpr std::size_t kKernelNameSize = 16;
char g_process_name[kKernelNameSize] = {};
std::atomic<bool> g_process_name_known{false};

// Full explicit name of this thread; initial-exec TLS so a signal handler can read it safely.
constexpr std::size_t kExplicitNameSize = 64;
thread_local __attribute__((tls_model("initial-exec"))) char t_explicit_name[kExplicitNameSize] = {};

bool is_main_thread() { return syscall(SYS_gettid) == getpid(); }

void copy_bounded(char* out, std::size_t size, const char* text) {
    if (size == 0) return;
    std::size_t i = 0;
    for (; i + 1 < size && text[i] != '\0'; ++i) out[i] = text[i];
    out[i] = '\0';
}

}  // namespace

void remember_process_name() {
    if (g_process_name_known.load(std::memory_order_acquire)) return;
    // The main thread's name is the process's command name (the name /proc/self/comm shows).
    char name[kKernelNameSize] = {};
    int fd = open("/proc/self/comm", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ssize_t n = read(fd, name, sizeof name - 1);
        close(fd);
        if (n > 0) {
            name[n] = '\0';
            if (name[n - 1] == '\n') name[n - 1] = '\0';
        }
    }
    copy_bounded(g_process_name, sizeof g_process_name, name);
    g_process_name_known.store(true, std::memory_order_release);
}

void set_thread_name(const std::string& name) {
    copy_bounded(t_explicit_name, sizeof t_explicit_name, name.c_str());
    char kernel_name[kKernelNameSize];
    copy_bounded(kernel_name, sizeof kernel_name, name.c_str());
    pthread_setname_np(pthread_self(), kernel_name);
}

void current_thread_name_into(char* out, std::size_t size) {
    if (is_main_thread()) return copy_bounded(out, size, "main");
    if (t_explicit_name[0] != '\0') return copy_bounded(out, size, t_explicit_name);
    // prctl reads the calling thread's own name with one system call: safe in a signal handler.
    char name[kKernelNameSize] = {};
    if (prctl(PR_GET_NAME, name, 0, 0, 0) != 0) name[0] = '\0';
    bool inherited = g_process_name_known.load(std::memory_order_acquire) &&
                     std::strncmp(name, g_process_name, sizeof name) == 0;
    copy_bounded(out, size, name[0] == '\0' || inherited ? "<unnamed>" : name);
}

std::string current_thread_name() {
    remember_process_name();
    char name[kExplicitNameSize];
    current_thread_name_into(name, sizeof name);
    return name;
}

}  // namespace torvo::crash
