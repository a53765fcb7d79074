// Command-line errors, help and version, answered before any display or bus is needed.

#include "lib/start_options.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/context.h"

namespace torvo {

// The whole argv, program name included, goes to parse_options, and std::getenv lets it read the
// real process environment.
Options options_or_exit(int argc, char** argv) {
    auto parsed = parse_options(std::vector<std::string>(argv, argv + argc), std::getenv);
    if (!parsed) {
        // The error line comes first, then the full usage text, so a mistyped option still shows
        // the valid ones; stderr is flushed before exiting with status 2.
        std::fprintf(stderr, "torvo: %s\n%s", parsed.error().c_str(), usage_text().c_str());
        std::fflush(stderr);
        std::exit(2);
    }
    switch (parsed.value().action) {
        case StartAction::Help:
            std::fputs(usage_text().c_str(), stdout);
            std::fflush(stdout);
            std::exit(0);
        case StartAction::Version:
            std::printf("torvo %s\n", std::string(kVersion).c_str());
            std::fflush(stdout);
            std::exit(0);
        case StartAction::Run: break;
    }
    // Only a Run action gets here, and the parsed options are moved out to the caller.
    return std::move(parsed.value());
}

}  // namespace torvo
