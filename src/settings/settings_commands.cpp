// Wiring the shared settings file to command names.

#include "settings/settings_commands.h"

namespace torvo {

void register_settings_commands(CommandRegistry& registry, SettingsFile& file) {
    SettingsFile* f = &file;
    // Answers the stored text (or null) and, when saving cannot work, the message saying why.
    registry.add({"settings_load", Dispatch::Sync, {}, [f](const Args&) -> CommandResult {
                      auto text = f->load();
                      auto writable = f->check_writable();
                      return nlohmann::json{{"text", text ? nlohmann::json(*text) : nlohmann::json(nullptr)},
                                            {"error", writable ? nlohmann::json(nullptr) : nlohmann::json(writable.error())}};
                  }});
    // `changes` is the JSON text of the changed fields; answers the merged record's text.
    registry.add({"settings_save", Dispatch::Sync, {{"changes", ArgType::String}}, [f](const Args& a) -> CommandResult {
                      const std::string& text = a.str("changes");
                      if (text.size() > kMaxSettingsBytes) return make_error("Settings cannot be saved: the record is too large");
                      auto patch = nlohmann::ordered_json::parse(text, nullptr, false);
                      if (!patch.is_object()) return make_error("Settings cannot be saved: the change is not a record");
                      auto merged = f->save(patch);
                      if (!merged) return make_error(merged.error());
                      return nlohmann::json(merged.value());
                  }});
}

}  // namespace torvo
