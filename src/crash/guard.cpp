// Running host work so that a panic or escaping exception ends only that work, and is recorded.

#include "crash/guard.h"

#include <system_error>

#include "crash/fatal_signal.h"
#include "crash/hook.h"
#include "crash/panic_unwind.h"
#include "crash/thread_name.h"

namespace torvo::crash {

bool run_guarded(const std::function<void()>& body, std::source_location where) noexcept {
    try {
        body();
        return true;
    } catch (const PanicUnwind&) {
        return false;  // recorded by panic() before unwinding
    } catch (...) {
        try {
            record_panic(describe_exception(std::current_exception()), location_text(where));
        } catch (...) {
        }
        return false;
    }
}

Result<std::thread> spawn_thread(std::string name, std::function<void()> body, std::source_location where) {
    try {
        return std::thread([name = std::move(name), body = std::move(body), where] {
            set_thread_name(name);
            add_alternate_signal_stack();
            run_guarded(body, where);
        });
    } catch (const std::system_error& e) {
        return make_error("could not start thread: " + std::string(e.what()));
    }
}

}  // namespace torvo::crash
