// The calling thread's call stack, one frame per line as glibc's backtrace facility prints it.

#include "crash/backtrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace torvo::crash {
namespace {

// Deep enough for any host stack worth reading; the outermost frames are start-up code.
constexpr int kMaxFrames = 128;

// glibc prints "object(mangled+0xoff) [0xaddr]"; swap the mangled name for the readable one.
std::string demangle_frame(const std::string& line) {
    auto open = line.find('(');
    auto plus = line.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
    std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !readable) return line;
    return line.substr(0, open + 1) + readable.get() + line.substr(plus);
}

}  // namespace

void warm_up_backtrace() {
    void* frames[1];
    backtrace(frames, 1);
}

std::string capture_backtrace() {
    void* frames[kMaxFrames];
    int count = backtrace(frames, kMaxFrames);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    std::string out;
    // Frame 0 is this function; the reader wants the stack from the code that panicked.
    for (int i = 1; i < count; ++i) {
        if (i > 1) out += '\n';
        out += symbols ? demangle_frame(symbols.get()[i]) : std::string("[unknown frame]");
    }
    return out;
}

}  // namespace torvo::crash
