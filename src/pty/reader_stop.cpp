// An eventfd: it stays readable once written, so a stop is never missed by a later wait.

#include "pty/reader_stop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace torvo::pty {

Result<std::shared_ptr<ReaderStop>> ReaderStop::create() {
    UniqueFd fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (fd.get() < 0) return make_error(std::string("could not prepare the session's output reader: ") + std::strerror(errno));
    return std::make_shared<ReaderStop>(std::move(fd));
}

void ReaderStop::stop() {
    const std::uint64_t one = 1;
    // A full counter (never reached) would still leave it readable.
    while (::write(fd_.get(), &one, sizeof one) < 0 && errno == EINTR) {
    }
}

}  // namespace torvo::pty
