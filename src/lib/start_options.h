#pragma once
// The command line as both the `torvo` command and the host read it: a usage error, a help or a
// version request ends the process here, identically in either.

#include "lib/options.h"

namespace torvo {

// Parses argv (with the process environment). Usage errors exit with status 2, as command-line
// tools do; --help and --version print and exit 0. Returns only for a run.
Options options_or_exit(int argc, char** argv);

}  // namespace torvo
