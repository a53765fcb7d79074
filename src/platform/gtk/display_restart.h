#pragma once
// DisplayRestart: what follows the death of a window's web process. The page is started again
// and takes over the running sessions; when it keeps dying, a plain page lets the user start it
// again or close the window.

#include <functional>

#include <webkit2/webkit2.h>

#include "platform/gtk/page_restarts.h"

namespace torvo::platform::gtk {

class DisplayRestart {
public:
    struct Hooks {
        std::function<void()> page_gone;   // the page died, or a new one is on its way: hold the keys
        std::function<void()> gave_up;     // no page comes until the user asks: keys pass again
        std::function<void()> close;       // the user asked to close the window from the plain page
    };

    DisplayRestart(WebKitWebView* view, Hooks hooks);
    ~DisplayRestart();
    DisplayRestart(const DisplayRestart&) = delete;
    DisplayRestart& operator=(const DisplayRestart&) = delete;

    // The plain page is shown instead of the UI.
    bool gave_up() const { return gave_up_; }

private:
    static void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);
    static void on_plain_page_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
    void start_page();

    WebKitWebView* view_;
    WebKitUserContentManager* content_;
    Hooks hooks_;
    PageRestarts restarts_;
    bool gave_up_ = false;
};

}  // namespace torvo::platform::gtk
