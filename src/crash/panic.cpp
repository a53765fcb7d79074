// panic(): records a violated invariant with the caller's position, then unwinds the thread.

#include "crash/panic.h"

#include <unistd.h>

#include "crash/hook.h"
#include "crash/log_file.h"
#include "crash/panic_unwind.h"
#include "crash/thread_name.h"

namespace torvo {

void panic(const std::string& message, std::source_location where) {
    std::string location = crash::location_text(where);
    if (crash::installed()) {
        crash::record_panic(message, location);
    } else {
        // Before install() there is only the plain default report.
        std::string text = "thread '" + crash::current_thread_name() + "' panicked at " + location + ":\n" + message + "\n";
        (void)crash::write_all(STDERR_FILENO, text.data(), text.size());
    }
    throw crash::PanicUnwind{};
}

}  // namespace torvo
