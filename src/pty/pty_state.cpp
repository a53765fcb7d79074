// The session registry's map operations, each under the registry lock alone.

#include "pty/pty_state.h"

namespace torvo {

// Returns a copy of the entry. Its handles are shared pointers, so the copy stays usable after the
// lock is released, even if the session is removed meanwhile.
std::optional<PtySession> PtyState::find(const std::string& id) const {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return std::nullopt;
    return it->second;
}

std::optional<PtySession> PtyState::insert(const std::string& id, PtySession session) {
    std::lock_guard lock(mutex_);
    // try_emplace copies `session` only when `id` is new. On a duplicate id, `session` is left
    // untouched and replaces the old entry below, and the displaced session is returned.
    auto [it, inserted] = sessions_.try_emplace(id, session);
    if (inserted) return std::nullopt;
    return std::exchange(it->second, std::move(session));
}

std::optional<PtySession> PtyState::remove(const std::string& id) {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return std::nullopt;
    // Moved out before erase, which would destroy the entry.
    PtySession session = std::move(it->second);
    sessions_.erase(it);
    return session;
}

std::vector<PtySession> PtyState::take_all() {
    std::unordered_map<std::string, PtySession> taken;
    {
        std::lock_guard lock(mutex_);
        // Only the swap runs under the lock. It leaves the registry empty, and the vector is built
        // after the lock is released.
        taken.swap(sessions_);
    }
    std::vector<PtySession> out;
    out.reserve(taken.size());
    for (auto& [id, session] : taken) out.push_back(std::move(session));
    return out;
}

std::size_t PtyState::size() const {
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

std::vector<std::string> PtyState::ids() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(sessions_.size());
    for (const auto& [id, session] : sessions_) out.push_back(id);
    return out;
}

}  // namespace torvo
