#pragma once
// System-wide hot keys on X11 through keybinder (a passive key grab on the root window).

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/platform.h"

namespace torvo::platform::gtk {

class GtkGlobalShortcuts final : public GlobalShortcuts {
public:
    ~GtkGlobalShortcuts() override;
    void set_handler(Handler handler) override;
    bool is_registered(const Shortcut& shortcut) override;
    Result<void> register_shortcut(const Shortcut& shortcut) override;
    Result<void> unregister_shortcut(const Shortcut& shortcut) override;

    // Called by keybinder (on the GTK main loop) for a bound accelerator string.
    void fire(const std::string& accelerator);

private:
    struct Pending;
    static int run_pending(void* pending);

    Handler handler_;
    std::set<unsigned> pending_;  // idle sources of presses not yet handed to the handler
    std::map<std::string, Shortcut> bound_;  // accelerator string -> shortcut
    bool initialised_ = false;
};

// "<Control>grave" style accelerator for keybinder, modifiers in a fixed order.
std::string accelerator_for(const Shortcut& shortcut);

}  // namespace torvo::platform::gtk
