#pragma once
// SchemeHandler: serves the UI document from our URI scheme under the content security policy.

#include <webkit2/webkit2.h>

#include "platform/shell_config.h"

namespace torvo::platform::gtk {

class SchemeHandler {
public:
    explicit SchemeHandler(const ShellConfig& config) : config_(config) {}

    // Registers the scheme on `context` as a secure origin; `this` must outlive the context.
    void install(WebKitWebContext* context);

private:
    static void on_request(WebKitURISchemeRequest* request, gpointer self);
    void answer(WebKitURISchemeRequest* request);

    const ShellConfig& config_;
};

}  // namespace torvo::platform::gtk
