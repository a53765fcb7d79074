#pragma once
// One resident Torvo per user session: a launch either becomes the instance or hands its command
// line to the running one over the session bus and ends.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvo {

// A launch the running instance received: the whole argument vector (program name first) and the
// directory it was started from. Returns the launch's exit status; `error` is printed on the
// launching terminal when set.
using ForwardedLaunch = std::function<int(const std::vector<std::string>& args, const std::string& cwd,
                                          std::string& error)>;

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

// Only hands the launch over: when an instance of `app_id` runs on the session bus, the launch goes
// there and its exit status is returned; otherwise (no instance, no bus) nothing is returned and
// nothing was claimed. Needs nothing but GIO, so a launcher can call it before loading anything
// heavier.
std::optional<int> forward_to_running_instance(const std::string& app_id, const std::vector<std::string>& args);

}  // namespace torvo
