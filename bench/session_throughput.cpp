// session-throughput: how fast shell output becomes session events, compared with a plain read
// loop on a pseudo-terminal, how late a lone short write arrives, and what backpressure costs.
// Usage: session-throughput [MiB]   (default 64; the last line printed is "ratio R")

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "pty/child_process.h"
#include "pty/pty_pair.h"
#include "pty/pty_sessions.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
double mb_per_s(std::size_t bytes, double seconds) { return bytes / seconds / 1e6; }

std::vector<std::string> environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    return env;
}

// Lines of ASCII prose, accented Latin, Greek, CJK, emoji, box drawing, tabs and colour codes:
// what a build log, a listing or a source file with comments looks like to a terminal.
void write_mixed_text(const fs::path& path, std::size_t bytes) {
    const char* pieces[] = {
        "the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "src/pty/reader.cpp:42:",
        "error:", "warning:", "café", "naïve", "über", "Straße", "λόγος", "Ωμέγα", "漢字", "テスト",
        "한국어", "😀", "🚀", "✓", "│", "├──", "└──", "\t", "\x1b[31m", "\x1b[1;32m", "\x1b[0m", "0x7ffe",
        "[INFO]", "1234567", "{\"key\": [1, 2, 3]}",
    };
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), words(4, 18);
    std::ofstream out(path, std::ios::binary);
    std::string line;
    std::size_t written = 0;
    while (written < bytes) {
        line.clear();
        for (std::size_t n = words(rng); n > 0; --n) {
            line += pieces[pick(rng)];
            line += ' ';
        }
        line += '\n';
        out << line;
        written += line.size();
    }
}

// Bytes per second of a bare read loop on a pseudo-terminal whose slave runs `cat file`.
double raw_rate(const fs::path& file, std::size_t& bytes_out) {
    auto pair = torvo::pty::open_pty_pair({50, 200});
    if (!pair) {
        std::fprintf(stderr, "%s\n", pair.error().c_str());
        std::exit(1);
    }
    auto start = Clock::now();
    auto pid = torvo::pty::spawn_on_terminal({"/bin/cat", {file.string()}, environment(), std::nullopt},
                                             pair.value().slave.get());
    pair.value().slave.reset();
    if (!pid) {
        std::fprintf(stderr, "%s\n", pid.error().c_str());
        std::exit(1);
    }
    std::vector<char> buffer(1 << 16);
    std::size_t total = 0;
    for (;;) {
        ssize_t n = ::read(pair.value().master.fd(), buffer.data(), buffer.size());
        if (n <= 0) break;
        total += static_cast<std::size_t>(n);
    }
    double s = seconds_since(start);
    ::waitpid(pid.value(), nullptr, 0);
    bytes_out = total;
    return mb_per_s(total, s);
}

// Counts a session's output and notices a marker at its end; optionally acts as a UI that
// parses at a given rate and acknowledges each event when it has parsed it.
class BenchEmitter : public torvo::Emitter {
public:
    bool emit(const std::string& name, nlohmann::json payload) override {
        std::lock_guard lock(mutex_);
        if (name != "pty:data:" + current_) return true;  // another session, or an exit
        const auto& text = payload.get_ref<const std::string&>();
        bytes_ += text.size();
        // Only the last few bytes matter for the marker; copying whole payloads would slow the
        // very path being measured.
        tail_ += text.size() > 64 ? std::string_view(text).substr(text.size() - 64) : std::string_view(text);
        if (tail_.size() > 128) tail_.erase(0, tail_.size() - 64);
        if (!done_ && tail_.find(marker_) != std::string::npos) {
            done_ = true;
            done_at_ = Clock::now();
        }
        ui_queue_.push_back(text.size());
        if (stamps_) {
            for (double d : split_numbers(text)) delays_.push_back(d);
        }
        changed_.notify_all();
        return true;
    }

    // Follows the session `id` from now on, forgetting earlier ones.
    void follow(const std::string& id) {
        std::lock_guard lock(mutex_);
        current_ = id;
        ui_queue_.clear();
    }

    void expect(const std::string& marker) {
        std::lock_guard lock(mutex_);
        marker_ = marker;
        done_ = false;
        bytes_ = 0;
        tail_.clear();
    }
    // Waits for the marker; returns the bytes seen since expect() and the time it was seen
    // (with a simulated UI running: the time the UI finished parsing it).
    std::pair<std::size_t, Clock::time_point> wait_done(bool through_ui = false) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done_ && (!through_ui || (ui_queue_.empty() && !ui_busy_)); });
        return {bytes_, through_ui ? ui_parsed_at_ : done_at_};
    }

    // The simulated UI: parses `rate` bytes per second plus a bridge round trip per event.
    void run_ui(torvo::PtyState& state, const std::string& id, double rate, bool acknowledge,
                std::atomic<bool>& stop, std::size_t& max_outstanding) {
        if (acknowledge) {
            // Like the real UI, count every event since the session started: what came before
            // this loop counts as parsed at once.
            std::lock_guard lock(mutex_);
            torvo::pty_ack(state, id, static_cast<std::uint16_t>(ui_queue_.size()));
            ui_queue_.clear();
        }
        while (!stop) {
            std::size_t size;
            {
                std::unique_lock lock(mutex_);
                if (!changed_.wait_for(lock, 20ms, [&] { return !ui_queue_.empty(); })) continue;
                size = ui_queue_.front();
                ui_busy_ = true;
            }
            std::this_thread::sleep_for(std::chrono::duration<double>(size / rate + 0.0003));
            if (auto s = state.find(id)) max_outstanding = std::max(max_outstanding, s->flow->outstanding_bytes());
            if (acknowledge) torvo::pty_ack(state, id, 1);
            {
                std::lock_guard lock(mutex_);
                ui_queue_.pop_front();
                ui_busy_ = false;
                ui_parsed_at_ = Clock::now();
            }
            changed_.notify_all();
        }
    }

    // Collects delays from `date +%s%N` stamps in the output to their arrival, in milliseconds.
    void collect_stamps(bool on) {
        std::lock_guard lock(mutex_);
        stamps_ = on;
        delays_.clear();
    }
    std::vector<double> delays() {
        std::lock_guard lock(mutex_);
        return delays_;
    }

private:
    static std::vector<double> split_numbers(const std::string& text) {
        std::vector<double> out;
        const auto now = std::chrono::duration<double, std::milli>(
                             std::chrono::system_clock::now().time_since_epoch()).count();
        std::size_t i = 0;
        while ((i = text.find_first_of("0123456789", i)) != std::string::npos) {
            std::size_t j = text.find_first_not_of("0123456789", i);
            if (j == std::string::npos) j = text.size();
            if (j - i == 19) out.push_back(now - std::stod(text.substr(i, j - i)) / 1e6);
            i = j;
        }
        return out;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::string current_, marker_ = "\x01", tail_;
    std::size_t bytes_ = 0;
    bool done_ = false;
    Clock::time_point done_at_;
    std::deque<std::size_t> ui_queue_;  // sizes of events the UI has not parsed yet
    bool ui_busy_ = false;
    Clock::time_point ui_parsed_at_;
    bool stamps_ = false;
    std::vector<double> delays_;
};

std::string start_session(torvo::PtyState& state, BenchEmitter& emitter) {
    ::setenv("SHELL", "/bin/sh", 1);
    static int sessions = 0;
    torvo::PtyCreateOptions options;
    options.cols = 200;
    options.rows = 50;
    options.id = "bench-" + std::to_string(++sessions);
    emitter.follow(*options.id);
    auto id = torvo::pty_create(state, emitter, options);
    if (!id) {
        std::fprintf(stderr, "pty_create: %s\n", id.error().c_str());
        std::exit(1);
    }
    emitter.expect("READY");
    (void)torvo::pty_write(state, id.value(), "printf '%s%s\\n' REA DY\n");
    emitter.wait_done();
    return id.value();
}

// Session rate for `command`, whose output ends with the marker DONE.
double session_rate(torvo::PtyState& state, BenchEmitter& emitter, const std::string& id,
                    const std::string& command, bool through_ui = false) {
    emitter.expect("DONE");
    auto start = Clock::now();
    (void)torvo::pty_write(state, id, command + "; printf '%s%s\\n' DO NE\n");
    auto [bytes, at] = emitter.wait_done(through_ui);
    return mb_per_s(bytes, std::chrono::duration<double>(at - start).count());
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

// One figure per call of `measure`, taken `runs` times; the median resists the noise of a
// shared machine.
template <class F>
double median_of(int runs, F&& measure) {
    std::vector<double> v;
    for (int i = 0; i < runs; ++i) v.push_back(measure());
    return median(v);
}

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
    constexpr int kRuns = 3;
    fs::path dir = fs::temp_directory_path() / ("torvo-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path file = dir / "mixed.txt";
    write_mixed_text(file, mib << 20);
    std::printf("file: %zu MiB of mixed text (ASCII, Latin, Greek, CJK, emoji, tabs, colour codes); "
                "medians of %d runs\n", mib, kRuns);

    BenchEmitter emitter;
    double raw = 0, rate = 0, delay = 0;
    {
        torvo::PtyState state;
        std::string id = start_session(state, emitter);
        std::vector<double> raws, rates;
        // Alternating, so that a busy moment of the machine hits both alike.
        for (int i = 0; i < kRuns; ++i) {
            std::size_t bytes = 0;
            raws.push_back(raw_rate(file, bytes));
            rates.push_back(session_rate(state, emitter, id, "cat " + file.string()));
        }
        raw = median(raws);
        rate = median(rates);
        std::printf("raw pseudo-terminal read rate: %.1f MB/s\n", raw);
        std::printf("session throughput: %.1f MB/s (shell output to data events)\n", rate);

        emitter.collect_stamps(true);
        emitter.expect("DONE");
        (void)torvo::pty_write(state, id, "for i in $(seq 40); do date +%s%N; sleep 0.05; done; printf '%s%s\\n' DO NE\n");
        emitter.wait_done();
        delay = median(emitter.delays());
        emitter.collect_stamps(false);
        std::printf("lone write to its event: median %.1f ms\n", delay);
        torvo::end_all_sessions(state);
    }

    // Backpressure: a simulated UI parses at the terminal widget's measured rates, from the
    // moment output starts to the moment it has parsed the last byte. Without acknowledgements
    // nothing is held back (the baseline); with them the rate must stay at the baseline's.
    const std::size_t flow_mib = std::min<std::size_t>(mib, 16);
    std::printf("backpressure, %zu MiB through a UI that acknowledges each event it has parsed:\n", flow_mib);
    struct Config {
        const char* label;
        bool acknowledge;
        torvo::pty::FlowLimits limits;
    } configs[] = {
        {"no acknowledgements        ", false, {}},
        {"high 256 KiB / low 128 KiB ", true, {256 << 10, 128 << 10}},
        {"high 1 MiB / low 512 KiB   ", true, {1 << 20, 512 << 10}},
        {"high 2 MiB / low 1 MiB     ", true, {2 << 20, 1 << 20}},
        {"high 4 MiB / low 2 MiB     ", true, {4 << 20, 2 << 20}},
        {"high 8 MiB / low 4 MiB     ", true, {8 << 20, 4 << 20}},
    };
    const torvo::pty::FlowLimits chosen;
    for (double ui_rate : {17e6, 37e6}) {
        double baseline = 0;
        for (const auto& c : configs) {
            std::size_t max_outstanding = 0;
            double r = median_of(kRuns, [&] {
                torvo::PtyState state(c.limits);
                std::string id = start_session(state, emitter);
                std::atomic<bool> stop{false};
                std::thread ui([&] { emitter.run_ui(state, id, ui_rate, c.acknowledge, stop, max_outstanding); });
                double r = session_rate(state, emitter, id,
                                        "head -c " + std::to_string(flow_mib << 20) + " " + file.string(), true);
                stop = true;
                ui.join();
                torvo::end_all_sessions(state);
                return r;
            });
            if (!c.acknowledge) baseline = r;
            bool is_chosen = c.acknowledge && c.limits.high == chosen.high && c.limits.low == chosen.low;
            std::printf("  UI at %2.0f MB/s, %s: %5.1f MB/s (%3.0f%% of the baseline), at most %5.2f MiB unacknowledged%s\n",
                        ui_rate / 1e6, c.label, r, 100 * r / baseline,
                        c.acknowledge ? max_outstanding / 1048576.0 : 0.0, is_chosen ? "  <- in use" : "");
        }
    }

    fs::remove_all(dir);
    std::printf("ratio %.2f\n", rate / raw);
    return 0;
}
