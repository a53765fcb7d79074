#pragma once
// Helpers for the session tests: an emitter that records events, waiting with deadlines,
// counting this process's descriptors, threads and children, and a private HOME and TMPDIR.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge/emitter.h"
#include "pty/pty_sessions.h"

namespace torvo::test {

using namespace std::chrono_literals;

// Generous: the machine is shared and slow moments must not fail a test.
inline constexpr auto kDeadline = 15s;

struct RecordedEvent {
    std::string name;
    nlohmann::json payload;
};

// Records every event it is asked to emit; refuses names the real bridge refuses. Sessions whose
// id starts with "flood-" only have their output counted, so floods do not fill memory.
class Recorder : public Emitter {
public:
    bool emit(const std::string& name, nlohmann::json payload) override;

    std::vector<std::string> data_events(const std::string& id) const;
    std::string output(const std::string& id) const;  // the data payloads concatenated
    std::size_t output_bytes(const std::string& id) const;
    std::optional<nlohmann::json> exit_payload(const std::string& id) const;
    std::size_t count(const std::string& name) const;
    // The events with any of these names, in emission order.
    std::vector<RecordedEvent> events_of(const std::vector<std::string>& names) const;

    // Waits until `done` holds (checked on every event and every 50 ms); false at the deadline.
    bool wait(const std::function<bool()>& done, std::chrono::milliseconds deadline = kDeadline) const;
    bool wait_output(const std::string& id, const std::string& text,
                     std::chrono::milliseconds deadline = kDeadline) const;
    bool wait_exit(const std::string& id, std::chrono::milliseconds deadline = kDeadline) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<RecordedEvent> events_;
    std::map<std::string, std::size_t> flood_bytes_;
};

// One recorder for the whole test run: session threads may outlive a test and still emit.
Recorder& recorder();
// One registry for tests that do not need their own.
PtyState& registry();

// Polls `done` every 20 ms until it holds or the deadline passes.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds deadline = kDeadline);

// Waits until every session thread of earlier tests has ended (only the test's own thread is left).
bool quiesce();
std::size_t open_descriptors();  // entries of /proc/self/fd
std::size_t thread_count();      // entries of /proc/self/task
std::vector<pid_t> children();   // processes whose parent is this process, zombies included
bool process_exists(pid_t pid);  // alive or zombie

// The private home directory and temporary directory every test runs with.
const std::filesystem::path& test_home();
const std::filesystem::path& test_tmp();

// Sets an environment variable for one scope (nothing: unset), restoring it afterwards.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Creates a session with `shell` as SHELL; closes it when the test leaves the scope.
class TestSession {
public:
    explicit TestSession(const std::string& shell, PtyCreateOptions options = {}, PtyState& state = registry());
    ~TestSession();
    const std::string& id() const { return id_; }
    std::uint32_t pid() const;
    void write(const std::string& data);
    bool wait_output(const std::string& text) const { return recorder().wait_output(id_, text); }
    std::string output() const { return recorder().output(id_); }

private:
    PtyState& state_;
    std::string id_;
};

// A string that a command line echo cannot contain: the shell prints it as two halves joined.
// Returns the shell command that prints it followed by a newline.
std::string print_marker(const std::string& marker);

}  // namespace torvo::test
