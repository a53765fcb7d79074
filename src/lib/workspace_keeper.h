#pragma once
// WorkspaceKeeper: with "Restore tabs on start" on, the windows open when Torvo quits are written
// to the data folder, each pane with its last directory, and the next plain start hands them back
// to its pages, one window's record to each.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge/command.h"
#include "layout/layout_store.h"
#include "layout/workspace_file.h"
#include "pty/pty_state.h"
#include "settings/settings_file.h"

namespace torvo {

class WorkspaceKeeper {
public:
    using Clock = std::chrono::steady_clock;

    // Windows that close this close together close as one quit (every window ended by a signal,
    // or the last windows closed in a row); a window closed alone earlier does not come back.
    static constexpr std::chrono::milliseconds kQuitTogether{1000};

    WorkspaceKeeper(std::string data_dir, const SettingsFile& settings);

    // The stored record becomes the first window's to take (a plain launch only: one with a
    // command or a directory opens just what it asks for).
    void offer_saved(const LayoutStore& first_window);
    // A further window of the restored session gets its own record.
    void offer(const LayoutStore& window, std::string record);

    // The record waiting for this window, once.
    std::optional<std::string> take(const LayoutStore& window);

    // A window opened: windows come back in the order they were opened, whatever order they close in.
    void opened(const LayoutStore& layout);

    // The window is closing, its sessions still running: its layout and directories are read now.
    void closing(const LayoutStore& layout, const PtyState& pty);

    // The loop has ended: the windows of the quit are written, or the record removed when the
    // setting is off.
    void quit();

    // This process's quit neither writes nor removes the record.
    void keep_nothing() { keep_nothing_ = true; }

    // The page's layout with each pane's current directory (from its session) filled in.
    static nlohmann::json with_directories(const std::string& layout, const PtyState& pty);

private:
    bool enabled() const;

    WorkspaceFile file_;
    const SettingsFile& settings_;
    std::mutex mutex_;
    bool keep_nothing_ = false;
    std::map<const LayoutStore*, std::string> offered_;
    std::map<const LayoutStore*, int> opening_order_;
    struct Closed {
        Clock::time_point when;
        int order;
        nlohmann::json state;
    };
    // Closed windows in closing order.
    std::vector<Closed> closed_;
};

// workspace_restore (this window's record or null) and workspace_open (opens one window per
// record of a JSON array of records) for the window whose last layout is `layout`.
void register_workspace_commands(CommandRegistry& registry, WorkspaceKeeper& keeper, const LayoutStore& layout,
                                 std::function<void(std::string record)> open_window);

}  // namespace torvo
