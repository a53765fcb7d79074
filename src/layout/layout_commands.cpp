// Wiring the layout store to command names.

#include "layout/layout_commands.h"

namespace torvo {

namespace {

std::string window_key(const Args& a) { return a.opt_str("window").value_or(kMainWindowKey); }

}  // namespace

void register_layout_commands(CommandRegistry& registry, LayoutStore& store) {
    LayoutStore* st = &store;
    registry.add({"layout_save", Dispatch::Sync, {{"layout", ArgType::String}, {"window", ArgType::OptString}},
                  [st](const Args& a) -> CommandResult {
                      if (auto r = st->save(window_key(a), a.str("layout")); !r) return make_error(r.error());
                      return nlohmann::json(nullptr);
                  }});
    registry.add({"layout_load", Dispatch::Sync, {{"window", ArgType::OptString}}, [st](const Args& a) -> CommandResult {
                      auto layout = st->load(window_key(a));
                      return layout ? nlohmann::json(*layout) : nlohmann::json(nullptr);
                  }});
}

}  // namespace torvo
