// The crash hook: one record per panic, on standard error and appended to the crash log.

#include "crash/hook.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "crash/backtrace.h"
#include "crash/build_info.h"
#include "crash/fatal_signal.h"
#include "crash/log_file.h"
#include "crash/panic_unwind.h"
#include "crash/record.h"
#include "crash/thread_name.h"

namespace torvo::crash {
namespace {

std::atomic<bool> g_installed{false};

// An exception nobody caught, on a thread without run_guarded(): record it, then abort as the
// default handler would (without recording that abort a second time).
[[noreturn]] void on_terminate() {
    std::exception_ptr error = std::current_exception();
    bool already_recorded = false;
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const PanicUnwind&) {
            already_recorded = true;
        } catch (...) {
        }
    }
    if (!already_recorded) {
        // No source position survives a throw; the backtrace still holds the throwing frames
        // because nothing was unwound before terminate.
        record_panic(error ? describe_exception(error) : "terminate called without an active exception",
                     "<unknown>:0:0");
    }
    stop_recording_abort();
    std::abort();
}

}  // namespace

void install() {
    remember_process_name();
    remember_build_info();
    install_fatal_signal_handlers(log_dir_from_env(&::getenv));
    std::set_terminate(on_terminate);
    g_installed.store(true, std::memory_order_release);
}

bool installed() { return g_installed.load(std::memory_order_acquire); }

void record_panic(const std::string& message, const std::string& location) noexcept {
    try {
        PanicRecord record;
        record.backtrace = capture_backtrace();
        record.thread = current_thread_name();
        record.location = location;
        record.message = message;
        record.epoch_seconds = epoch_now();
        record.build = build_info();
        std::string text = format_record(record);
        (void)write_all(STDERR_FILENO, text.data(), text.size());
        if (auto dir = log_dir_from_env(&::getenv)) append_to_log(dir->c_str(), text.data(), text.size());
    } catch (...) {
        // Out of memory while building the record: nothing sensible is left to do.
    }
}

std::string location_text(const std::source_location& where) {
    return std::string(where.file_name()) + ":" + std::to_string(where.line()) + ":" +
           std::to_string(where.column());
}

std::string describe_exception(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const char* text) {
        return text ? text : kNonStringPayload;
    } catch (const std::string& text) {
        return text;
    } catch (...) {
        return kNonStringPayload;
    }
}

}  // namespace torvo::crash
