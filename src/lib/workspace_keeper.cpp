// Keeping the windows of a quit for the next start, and handing them back.

#include "lib/workspace_keeper.h"

#include <algorithm>

#include "pty/pty_inspect.h"

namespace torvo {

namespace {

// A page's tree is far shallower; the bound keeps a faulty one from recursing deep.
constexpr int kMaxDepth = 64;

// Walks one pane tree. A node of kind "leaf" gets "cwd" from pty_cwd for the session named by its
// string "ptyId". Any other object node recurses into its "first" and "second" children.
// Non-objects, nodes deeper than kMaxDepth, and leaves whose directory is unknown are left as they
// are.
void fill_directories(nlohmann::json& node, const PtyState& pty, int depth) {
    if (!node.is_object() || depth > kMaxDepth) return;
    if (node.value("kind", "") == "leaf") {
        auto id = node.find("ptyId");
        if (id != node.end() && id->is_string())
            if (auto cwd = pty_cwd(pty, id->get<std::string>())) node["cwd"] = *cwd;
        return;
    }
    for (const char* side : {"first", "second"})
        if (node.contains(side)) fill_directories(node[side], pty, depth + 1);
}

}  // namespace

WorkspaceKeeper::WorkspaceKeeper(std::string data_dir, const SettingsFile& settings)
    : file_(std::move(data_dir)), settings_(settings) {}

// When read answers nothing (no saved record, or it cannot be read), nothing is offered and the
// file is left alone.
void WorkspaceKeeper::offer_saved(const LayoutStore& first_window) {
    auto text = file_.read();
    if (!text) return;
    std::lock_guard lock(mutex_);
    // Keyed by the window's address, so that LayoutStore must stay alive at the same address until
    // take.
    offered_[&first_window] = std::move(*text);
}

void WorkspaceKeeper::offer(const LayoutStore& window, std::string record) {
    std::lock_guard lock(mutex_);
    offered_[&window] = std::move(record);
}

// The record is erased as it is handed over, so a second call for the same window answers nothing.
std::optional<std::string> WorkspaceKeeper::take(const LayoutStore& window) {
    std::lock_guard lock(mutex_);
    auto it = offered_.find(&window);
    if (it == offered_.end()) return std::nullopt;
    std::string record = std::move(it->second);
    offered_.erase(it);
    return record;
}

nlohmann::json WorkspaceKeeper::with_directories(const std::string& layout, const PtyState& pty) {
    // Parsing with exceptions off yields a discarded value for bad JSON, which is not an object;
    // that case and a missing "tabs" array answer null, which closing treats as nothing to keep.
    auto state = nlohmann::json::parse(layout, nullptr, false);
    if (!state.is_object() || !state.contains("tabs") || !state["tabs"].is_array()) return nullptr;
    for (auto& tab : state["tabs"])
        if (tab.is_object() && tab.contains("root")) fill_directories(tab["root"], pty, 0);
    return state;
}

void WorkspaceKeeper::opened(const LayoutStore& layout) {
    std::lock_guard lock(mutex_);
    // Windows are numbered 0, 1, 2 in the order they opened; emplace keeps an existing entry, so a
    // window reported twice keeps its first number.
    const int next = static_cast<int>(opening_order_.size());
    opening_order_.emplace(&layout, next);
}

void WorkspaceKeeper::closing(const LayoutStore& layout, const PtyState& pty) {
    auto text = layout.load();
    if (!text) return;
    auto state = with_directories(*text, pty);
    if (state.is_null()) return;
    std::lock_guard lock(mutex_);
    auto order = opening_order_.find(&layout);
    // A window never passed to opened gets order 0 and sorts with the first window.
    closed_.push_back({Clock::now(), order == opening_order_.end() ? 0 : order->second, std::move(state)});
}

bool WorkspaceKeeper::enabled() const {
    auto text = settings_.load();
    if (!text) return false;
    auto record = nlohmann::json::parse(*text, nullptr, false);
    // A missing settings file, unparsable text or an absent key all count as off.
    return record.is_object() && record.value("restoreTabs", false) == true;
}

void WorkspaceKeeper::quit() {
    // keep_nothing overrides the setting, so even a disabled setting removes nothing.
    if (keep_nothing_) return;
    if (!enabled()) {
        file_.remove();
        return;
    }
    std::lock_guard lock(mutex_);
    // With no window closed, any existing record stays as it was.
    if (closed_.empty()) return;
    const auto last = closed_.back().when;
    std::vector<Closed*> quit_together;
    // Example: windows closed at 0 ms, 5000 ms and 5600 ms. The last is 5600, so only the two
    // within 1000 ms of it are written, and the one at 0 ms is dropped.
    for (auto& c : closed_)
        if (last - c.when <= kQuitTogether) quit_together.push_back(&c);
    // stable_sort keeps closing order among windows with equal numbers, such as several that were
    // never registered.
    std::stable_sort(quit_together.begin(), quit_together.end(), [](Closed* a, Closed* b) { return a->order < b->order; });
    auto windows = nlohmann::json::array();
    for (Closed* c : quit_together) windows.push_back(std::move(c->state));
    // Nothing to tell anyone at this point: the windows are gone, and the next start says so
    // if the old record cannot be read.
    (void)file_.write(nlohmann::json{{"version", 1}, {"windows", std::move(windows)}}.dump());
}

void register_workspace_commands(CommandRegistry& registry, WorkspaceKeeper& keeper, const LayoutStore& layout,
                                 std::function<void(std::string record)> open_window) {
    // Pointers are captured, so keeper and layout must outlive the registered commands. The record
    // travels as a JSON string, and a second call answers null because take has already removed
    // it.
    registry.add({"workspace_restore", Dispatch::Sync, {}, [k = &keeper, l = &layout](const Args&) -> CommandResult {
                      auto record = k->take(*l);
                      return record ? nlohmann::json(*record) : nlohmann::json(nullptr);
                  }});
    registry.add({"workspace_open", Dispatch::Sync, {{"records", ArgType::String}},
                  [open = std::move(open_window)](const Args& a) -> CommandResult {
                      // Unparsable text is not an array and so is an error. Inside the array,
                      // entries that are not strings are skipped silently.
                      auto records = nlohmann::json::parse(a.str("records"), nullptr, false);
                      if (!records.is_array()) return make_error("workspace_open: records is not a list");
                      for (auto& r : records)
                          if (r.is_string()) open(r.get<std::string>());
                      return nlohmann::json(nullptr);
                  }});
}

}  // namespace torvo
