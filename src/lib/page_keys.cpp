// When a page can take the keys typed while it started. A first page: once its first pane has a
// session; by then that pane's terminal holds the focus, and anything typed before the session
// existed is sent as soon as it does. A page started again: once every pane has taken its
// session over, so the keys reach the pane that has the focus and not one still attaching.

#include "lib/page_keys.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

namespace torvo {

namespace {

// The sessions taken over since the page last took its keys (commands run on worker threads).
class Attached {
public:
    // Records `id`; true when every live session is now among those recorded, which starts a
    // fresh record for the next page.
    bool add_and_check(const std::string& id, const std::vector<std::string>& live) {
        std::lock_guard lock(mutex_);
        ids_.insert(id);
        const bool all = std::all_of(live.begin(), live.end(), [&](const std::string& s) { return ids_.count(s) > 0; });
        if (all) ids_.clear();
        return all;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        ids_.clear();
    }

private:
    std::mutex mutex_;
    std::set<std::string> ids_;
};

}  // namespace

void take_keys_with_sessions(CommandRegistry& registry, std::function<std::vector<std::string>()> live_sessions,
                             std::function<void()> takes_keys) {
    auto attached = std::make_shared<Attached>();
    if (const Command* create = registry.find("pty_create")) {
        Command wrapped = *create;
        wrapped.run = [run = create->run, takes_keys, attached](const Args& args) {
            CommandResult result = run(args);
            if (result) {
                attached->clear();
                takes_keys();
            }
            return result;
        };
        registry.add(std::move(wrapped));
    }
    if (const Command* attach = registry.find("pty_attach")) {
        Command wrapped = *attach;
        wrapped.run = [run = attach->run, takes_keys, live_sessions, attached](const Args& args) {
            CommandResult result = run(args);
            if (attached->add_and_check(args.str("id"), live_sessions())) takes_keys();
            return result;
        };
        registry.add(std::move(wrapped));
    }
}

}  // namespace torvo
