#pragma once
// Tells a closed session's output reader to stop waiting for output. The reader otherwise ends
// only when the last holder of the program's side of the terminal lets go, and a program the
// session left behind (a background job that outlived its shell) can hold it for good.

#include <memory>

#include "pty/unique_fd.h"
#include "util/result.h"

namespace torvo::pty {

class ReaderStop {
public:
    static Result<std::shared_ptr<ReaderStop>> create();
    explicit ReaderStop(UniqueFd fd) : fd_(std::move(fd)) {}

    // Wakes the reader; any number of times, from any thread.
    void stop();
    // Readable once stopped: the reader waits on it beside the terminal.
    int fd() const { return fd_.get(); }

private:
    UniqueFd fd_;
};

}  // namespace torvo::pty
