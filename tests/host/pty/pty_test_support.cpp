// Test helpers for sessions on real pseudo-terminals.

#include "pty_test_support.h"

#include <algorithm>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace torvo::test {

namespace fs = std::filesystem;

// Invalid names are refused before anything is recorded. For pty:data:flood- events, only a
// running byte total per name is kept, so the flood tests do not store megabytes of payload.
bool Recorder::emit(const std::string& name, nlohmann::json payload) {
    if (!is_valid_event_name(name)) return false;
    {
        std::lock_guard lock(mutex_);
        if (name.rfind("pty:data:flood-", 0) == 0)
            flood_bytes_[name] += payload.get_ref<const std::string&>().size();
        else
            events_.push_back({name, std::move(payload)});
    }
    // Notified after the lock is released, so woken waiters can take the mutex at once.
    changed_.notify_all();
    return true;
}

std::vector<std::string> Recorder::data_events(const std::string& id) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    const std::string name = "pty:data:" + id;
    for (const auto& e : events_)
        if (e.name == name) out.push_back(e.payload.get<std::string>());
    return out;
}

std::vector<RecordedEvent> Recorder::events_of(const std::vector<std::string>& names) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedEvent> out;
    for (const auto& e : events_)
        if (std::find(names.begin(), names.end(), e.name) != names.end()) out.push_back(e);
    return out;
}

// The output is rebuilt from every stored data event on each call, so each poll in wait_output
// sees everything received so far.
std::string Recorder::output(const std::string& id) const {
    std::string out;
    for (auto& piece : data_events(id)) out += piece;
    return out;
}

// Flood sessions answer from their byte counter, because their payloads were never stored. All
// other sessions sum the sizes of their stored payloads.
std::size_t Recorder::output_bytes(const std::string& id) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    const std::string name = "pty:data:" + id;
    if (auto it = flood_bytes_.find(name); it != flood_bytes_.end()) return it->second;
    for (const auto& e : events_)
        if (e.name == name) n += e.payload.get_ref<const std::string&>().size();
    return n;
}

// Returns the payload of the first exit event for the id, or nullopt if none has arrived yet.
std::optional<nlohmann::json> Recorder::exit_payload(const std::string& id) const {
    std::lock_guard lock(mutex_);
    const std::string name = "pty:exit:" + id;
    for (const auto& e : events_)
        if (e.name == name) return e.payload;
    return std::nullopt;
}

std::size_t Recorder::count(const std::string& name) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& e : events_) n += e.name == name;
    return n;
}

// done() runs without the lock held, since predicates such as output() take the lock themselves.
// The wait wakes on each emit, or at least every 50 ms, so conditions that depend on no event are
// rechecked as well.
bool Recorder::wait(const std::function<bool()>& done, std::chrono::milliseconds deadline) const {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 50ms);
    }
    return true;
}

bool Recorder::wait_output(const std::string& id, const std::string& text, std::chrono::milliseconds deadline) const {
    return wait([&] { return output(id).find(text) != std::string::npos; }, deadline);
}

bool Recorder::wait_exit(const std::string& id, std::chrono::milliseconds deadline) const {
    return wait([&] { return exit_payload(id).has_value(); }, deadline);
}

Recorder& recorder() {
    static Recorder* r = new Recorder;  // never destroyed: detached session threads may still emit
    return *r;
}

// Like the recorder, the shared registry is created on first use and never destroyed.
PtyState& registry() {
    static PtyState* s = new PtyState;
    return *s;
}

// Plain polling every 20 ms, for state that raises no recorder event, such as threads, descriptors
// and processes.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

namespace {

// std::filesystem::directory_iterator skips the . and .. entries, so the count is only the real
// entries.
std::size_t count_entries(const char* dir) {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++n;
    }
    return n;
}

// The directories every test runs in, made before any test and removed after the last.
class PtyTestEnvironment : public ::testing::Environment {
public:
    // HOME and TMPDIR are set here, before test_home and test_tmp first read and cache them. Each
    // run gets its own directory from mkdtemp.
    void SetUp() override {
        (void)thread_count();  // fixes the runtime's own threads before any session starts
        char base_template[] = "/tmp/torvo-pty-test-XXXXXX";
        base_ = ::mkdtemp(base_template);
        fs::create_directories(base_ / "home");
        fs::create_directories(base_ / "tmp");
        ::setenv("HOME", (base_ / "home").c_str(), 1);
        ::setenv("TMPDIR", (base_ / "tmp").c_str(), 1);
        ::unsetenv("ZDOTDIR");
        ::unsetenv("USERPROFILE");
        ::unsetenv("_TORVO_BASH_LOGIN_LOADED");
        ::unsetenv("PROMPT_COMMAND");
        // The user's own prompt and environment files must not shape what the tests see.
        ::setenv("ENV", "", 1);
    }
    // Uses the error_code overload, so a failed removal does not throw during teardown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(base_, ec);
    }
    static fs::path base_;
};

fs::path PtyTestEnvironment::base_;

// Registered during static initialisation, so it runs before any test. Google Test takes ownership
// of the object.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new PtyTestEnvironment);

}  // namespace

// If threads linger, each one's name is printed from /proc/self/task/<tid>/comm before the
// function returns false.
bool quiesce() {
    if (eventually([] { return thread_count() == 1; })) return true;
    // Which threads stayed, by the names sessions give them: the lead to what did not end.
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        std::fprintf(stderr, "still running: thread %s \"%s\"\n", task.path().filename().c_str(), name.c_str());
    }
    return false;
}

std::size_t open_descriptors() { return count_entries("/proc/self/fd"); }
namespace {
// Threads a runtime keeps beside the test's own (ThreadSanitizer starts one with the first thread
// the program makes), counted before any session exists so that "1" still means "only the test's
// thread".
std::size_t runtime_threads() {
    // Starting and joining one thread makes any helper thread the runtime adds appear in
    // /proc/self/task. The count minus the main thread is computed once and cached. For example,
    // two task entries after the join gives 1, so a later count of two entries reports a single
    // thread.
    static const std::size_t extra = [] {
        std::thread([] {}).join();
        return count_entries("/proc/self/task") - 1;
    }();
    return extra;
}
}  // namespace

std::size_t thread_count() { return count_entries("/proc/self/task") - runtime_threads(); }

// Only direct children are listed: numeric /proc entries whose parent pid field equals this
// process.
std::vector<pid_t> children() {
    std::vector<pid_t> out;
    const pid_t self = ::getpid();
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(e.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...: comm may hold spaces, so parse after the last ')'.
        auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        // For example, "123 (my prog) S 456 ..." leaves " S 456 ..." after the last ')', which
        // reads as state S and parent 456.
        std::istringstream rest(line.substr(close + 1));
        char state;
        pid_t ppid;
        rest >> state >> ppid;
        if (ppid == self) out.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return out;
}

// Signal 0 only tests whether the pid exists. EPERM means it exists but belongs to another user,
// and a child that has not yet been reaped still counts as existing.
bool process_exists(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

const fs::path& test_home() {
    // Cached on first call. A later HOME change, such as the one OwnHome makes, does not change
    // this value.
    static const fs::path p = std::getenv("HOME");
    return p;
}

const fs::path& test_tmp() {
    static const fs::path p = std::getenv("TMPDIR");
    return p;
}

// The earlier value is saved so the destructor can restore it. A variable that was unset before is
// unset again, and a nullopt value unsets the variable for the scope.
ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value)
        ::setenv(name_.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

// SHELL is overridden only for the pty_create call. On failure, id_ stays empty and later calls
// use that empty id.
TestSession::TestSession(const std::string& shell, PtyCreateOptions options, PtyState& state) : state_(state) {
    ScopedEnv env("SHELL", shell);
    auto id = pty_create(state_, recorder(), options);
    if (!id) ADD_FAILURE() << "pty_create failed: " << id.error();
    id_ = id ? id.value() : "";
}

TestSession::~TestSession() { pty_close(state_, id_); }

// Returns 0 when the session is unknown or has no pid.
std::uint32_t TestSession::pid() const {
    auto s = state_.find(id_);
    return s && s->pid ? *s->pid : 0;
}

void TestSession::write(const std::string& data) {
    auto r = pty_write(state_, id_, data);
    if (!r) ADD_FAILURE() << "pty_write failed: " << r.error();
}

// The marker is split across two printf arguments, so the echoed command line never contains it
// and only the printed output does. For example, "FIRST" becomes printf '%s%s\n' 'FI' 'RST'.
std::string print_marker(const std::string& marker) {
    auto half = marker.size() / 2;
    return "printf '%s%s\\n' '" + marker.substr(0, half) + "' '" + marker.substr(half) + "'\n";
}

}  // namespace torvo::test
