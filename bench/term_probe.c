// term_probe: the program a benchmarked terminal runs in its pane. It asks the terminal where
// its cursor is (ESC [6n) and waits for the answer, which a terminal gives only once it has
// parsed everything written before the question; the benchmark drives it over a Unix socket.
//
// Usage: term_probe SOCKET
// Reports "ready PID" once the terminal has answered its first request, then serves lines:
//   flood FILE  -> cat FILE into the terminal, then one request: "flood TOTAL_NS LAG_NS"
//                  (from just before cat starts, and from cat's exit, to the answer)
//   latency N   -> N requests one after another: "latency NS NS ..."
//   quit        -> ends the probe (the terminal's pane or window closes with it)

#define _GNU_SOURCE
#include <errno.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

// A terminal busy with a large flood may take long to answer; past this the run has failed.
#define ANSWER_LIMIT_MS 300000

static int64_t now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

// Sends one cursor-position request and reads up to the 'R' of its answer. 0 on success.
static int ask_cursor(void) {
    if (write(STDOUT_FILENO, "\033[6n", 4) != 4) return -1;
    int64_t deadline = now_ns() + (int64_t)ANSWER_LIMIT_MS * 1000000;
    for (;;) {
        int64_t left_ms = (deadline - now_ns()) / 1000000;
        if (left_ms <= 0) return -1;
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        int r = poll(&p, 1, (int)left_ms);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return -1;
        char c;
        ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        if (c == 'R') return 0;
    }
}

static void reply(int sock, const char* text) {
    size_t len = strlen(text);
    while (len > 0) {
        ssize_t n = write(sock, text, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        len -= (size_t)n;
    }
}

static void flood(int sock, const char* file) {
    int64_t start = now_ns();
    pid_t child = fork();
    if (child == 0) {
        execlp("cat", "cat", file, (char*)NULL);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        reply(sock, "error cat failed\n");
        return;
    }
    int64_t exited = now_ns();
    if (ask_cursor() != 0) {
        reply(sock, "error no answer after the flood\n");
        return;
    }
    int64_t answered = now_ns();
    char line[96];
    snprintf(line, sizeof line, "flood %lld %lld\n", (long long)(answered - start), (long long)(answered - exited));
    reply(sock, line);
}

static void latency(int sock, int count) {
    size_t cap = 16 + (size_t)count * 24;
    char* out = malloc(cap);
    if (!out) return;
    size_t used = (size_t)snprintf(out, cap, "latency");
    for (int i = 0; i < count; i++) {
        int64_t t = now_ns();
        if (ask_cursor() != 0) {
            reply(sock, "error no answer\n");
            free(out);
            return;
        }
        used += (size_t)snprintf(out + used, cap - used, " %lld", (long long)(now_ns() - t));
    }
    snprintf(out + used, cap - used, "\n");
    reply(sock, out);
    free(out);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: term_probe SOCKET\n");
        return 2;
    }
    // Answers must be read as they come and never echoed; output keeps its usual processing,
    // so the flood reaches the terminal exactly as `cat` in a shell would send it.
    struct termios saved, t;
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
    t = saved;
    t.c_lflag &= (tcflag_t) ~(ICANON | ECHO);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &t);

    if (ask_cursor() != 0) return 1;

    int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_un addr = {0};
    addr.sun_family = AF_UNIX;
    snprintf(addr.sun_path, sizeof addr.sun_path, "%s", argv[1]);
    if (sock < 0 || connect(sock, (struct sockaddr*)&addr, sizeof addr) != 0) return 1;
    char hello[48];
    snprintf(hello, sizeof hello, "ready %d\n", (int)getpid());
    reply(sock, hello);

    FILE* in = fdopen(sock, "r");
    char line[4096];
    while (in && fgets(line, sizeof line, in)) {
        line[strcspn(line, "\n")] = '\0';
        if (strncmp(line, "flood ", 6) == 0) flood(sock, line + 6);
        else if (strncmp(line, "latency ", 8) == 0) latency(sock, atoi(line + 8));
        else if (strcmp(line, "quit") == 0) break;
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return 0;
}
