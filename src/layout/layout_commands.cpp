// Wiring the layout store to command names.

#include "layout/layout_commands.h"

namespace torvo {

void register_layout_commands(CommandRegistry& registry, LayoutStore& store) {
    LayoutStore* st = &store;
    // The registry is the window's own, so the page names no window: it can only reach its own record.
    registry.add({"layout_save", Dispatch::Sync, {{"layout", ArgType::String}}, [st](const Args& a) -> CommandResult {
                      if (auto r = st->save(a.str("layout")); !r) return make_error(r.error());
                      return nlohmann::json(nullptr);
                  }});
    registry.add({"layout_load", Dispatch::Sync, {}, [st](const Args&) -> CommandResult {
                      auto layout = st->load();
                      return layout ? nlohmann::json(*layout) : nlohmann::json(nullptr);
                  }});
}

}  // namespace torvo
