// Start-up order, managed state, command registry and exit clean-up.

#include "lib/lib.h"

#include <cstdio>

namespace torvo {

int run(int, char**) {
    std::fprintf(stderr, "torvo: the window is not built yet\n");
    return 1;
}

}  // namespace torvo
