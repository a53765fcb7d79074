#pragma once
// The web context (persistent storage, automation) and the web view that shows the UI document.

#include <functional>

#include <webkit2/webkit2.h>

#include "platform/shell_config.h"

namespace torvo::platform::gtk {

// A context whose local storage and caches live under the configured directories. With
// automation allowed, WebDriver sessions get `view()` as their browsing context.
WebKitWebContext* make_web_context(const ShellConfig& config, std::function<WebKitWebView*()> view);

// The content manager for the page: in automation mode the page learns it is being driven.
WebKitUserContentManager* make_content_manager(const ShellConfig& config);

// The view, held to our origin: navigation elsewhere and new windows are refused, and a link
// the user clicks towards the web goes to the system's URL opener instead. With `related`, the
// view shares that view's web process: a further window then costs a page, not a process.
WebKitWebView* make_web_view(const ShellConfig& config, WebKitWebContext* context, WebKitUserContentManager* content,
                             WebKitWebView* related = nullptr);

}  // namespace torvo::platform::gtk
