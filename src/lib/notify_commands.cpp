// Wiring the desktop notifier to the page's command and its click back to the page.

#include "lib/notify_commands.h"


namespace torvo {

std::string cap_utf8(const std::string& text, std::size_t max) {
    if (text.size() <= max) return text;
    std::size_t end = max;
    // Back to the start of the sequence the cut falls in (continuation bytes are 10xxxxxx).
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

void register_notify_commands(CommandRegistry& registry, Emitter& events, platform::App& app) {
    Emitter* page = &events;
    platform::App* shell = &app;
    registry.add({"notify_send", Dispatch::Sync, {{"title", ArgType::String}, {"body", ArgType::String}, {"leafId", ArgType::String}},
                  [page, shell](const Args& a) -> CommandResult {
                      shell->notify(
                          cap_utf8(a.str("title"), kMaxNotificationBytes), cap_utf8(a.str("body"), kMaxNotificationBytes),
                          [page, leaf = a.str("leafId")] { (void)page->emit(kNotificationClickedEvent, {{"leafId", leaf}}); });
                      return nlohmann::json(nullptr);
                  }});
}

}  // namespace torvo
