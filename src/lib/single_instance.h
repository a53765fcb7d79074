#pragma once
// One resident Torvo per user session: a launch either becomes the instance or hands its command
// line to the running one over the session bus and ends.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvo {

// The way back to the `torvo` that handed a launch over. It waits, and ends with the status given
// to `finish`; until then the launch holds its call to the instance open. Main thread only.
class LaunchReply {
public:
    virtual ~LaunchReply() = default;
    // Printed on the launching terminal's standard error at once.
    virtual void print_error(const std::string& text) = 0;
    // Ends the launch with `status`; later calls do nothing.
    virtual void finish(int status) = 0;
};

// A launch the running instance received: the whole argument vector (program name first) and the
// directory it was started from. It answers through `reply`, now or later.
using ForwardedLaunch = std::function<void(const std::vector<std::string>& args, const std::string& cwd,
                                           std::shared_ptr<LaunchReply> reply)>;

// Claims the application id `app_id` on the session bus. When another process holds it, this
// launch goes there and the returned value is the exit status to end with. Otherwise (this process
// now holds the name, or there is no session bus and every launch is its own) nothing is returned
// and later launches arrive at `on_launch` on the main loop. Only the same user's processes can
// reach the name: the session bus is per user.
// How a launch's arguments travel to the instance: every byte but NUL survives the trip; a
// malformed text decodes to nothing.
std::string encode_forwarded_args(const std::vector<std::string>& args);
std::optional<std::vector<std::string>> decode_forwarded_args(std::string_view text);

std::optional<int> join_running_instance(const std::string& app_id, const std::vector<std::string>& args,
                                         ForwardedLaunch on_launch);

// Sends the answers already given to waiting launches before this process ends: an answer still in
// the bus connection's queue would be lost with it.
void flush_launch_replies();

// Only hands the launch over: when an instance of `app_id` runs on the session bus, the launch goes
// there and its exit status is returned; otherwise (no instance, no bus) nothing is returned and
// nothing was claimed. Needs nothing but GIO, so a launcher can call it before loading anything
// heavier.
std::optional<int> forward_to_running_instance(const std::string& app_id, const std::vector<std::string>& args);

}  // namespace torvo
