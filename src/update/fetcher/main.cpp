// torvo-update-check URL: fetches the update document for the terminal host, which links no
// network library of its own. The body goes to standard output as it arrives, and the exit status
// says whether it is an answer: 0 after a successful exchange, 1 on any failure (whatever was
// written then is not one), 2 on a bad call.

#include <unistd.h>

#include <cstdio>

#include "update/fetcher/http_get.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: torvo-update-check URL\n", stderr);
        return 2;
    }
    return torvo::update::http_get(argv[1], STDOUT_FILENO) ? 0 : 1;
}
