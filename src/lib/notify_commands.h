#pragma once
// notify_send: a pane's desktop notification, whose click comes back to that pane's page.

#include <cstddef>
#include <string>

#include "bridge/command.h"
#include "bridge/emitter.h"
#include "platform/platform.h"

namespace torvo {

// The page caps what it sends far below this; the bound keeps a faulty page from handing the
// notification service megabytes.
inline constexpr std::size_t kMaxNotificationBytes = 1024;

// What a click sends to the page that asked: {"leafId": ...}.
inline constexpr const char* kNotificationClickedEvent = "notification:clicked";

// `text` cut to at most `max` bytes, never inside a UTF-8 sequence.
std::string cap_utf8(const std::string& text, std::size_t max);

// `events` reaches the page of the window whose registry this is.
void register_notify_commands(CommandRegistry& registry, Emitter& events, platform::App& app);

}  // namespace torvo
