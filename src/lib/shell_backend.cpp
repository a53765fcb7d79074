// GTK 3 + WebKitGTK, the one backend so far.

#include "lib/shell_backend.h"

#include "platform/gtk/gtk_app.h"

namespace torvo {

Result<std::unique_ptr<platform::Shell>> create_shell(int& argc, char**& argv, const std::string& program) {
    auto created = platform::gtk::GtkApp::create(argc, argv, program);
    if (!created) return make_error(created.error());
    return std::unique_ptr<platform::Shell>(std::move(created.value()));
}

}  // namespace torvo
