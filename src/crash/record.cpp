// The crash record: the plain-text block written for every panic.

#include "crash/record.h"

#include <time.h>

namespace torvo::crash {

std::string format_record(const PanicRecord& r) {
    std::string out;
    // Reserves the variable fields plus 128 bytes for the fixed labels and the epoch, so most
    // records are built without reallocating.
    out.reserve(128 + r.thread.size() + r.location.size() + r.message.size() + r.backtrace.size());
    out += "\n===== panic epoch=";
    out += std::to_string(r.epoch_seconds < 0 ? 0 : r.epoch_seconds);
    out += " =====\nthread: ";
    out += r.thread;
    out += "\nat: ";
    out += r.location;
    out += "\nmessage: ";
    out += r.message;
    out += "\nbacktrace:\n";
    out += r.backtrace;
    // The backtrace carries no final line break, so this leading break puts "build:" on its own
    // line.
    out += "\nbuild: ";
    out += r.build;
    out += '\n';
    return out;
}

std::int64_t epoch_now() {
    timespec now{};
    // A failed clock read and a time before 1970 both yield 0.
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || now.tv_sec < 0) return 0;
    return now.tv_sec;
}

}  // namespace torvo::crash
