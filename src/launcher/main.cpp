// The `torvo` command. It links GIO only: a launch a running Torvo takes over is handed there and
// ends before GTK and WebKitGTK would load. Every other launch becomes the terminal host, in this
// same process, with the same arguments.

#include <cstdio>
#include <string>
#include <vector>

#include "launcher/host_exec.h"
#include "lib/context.h"
#include "lib/single_instance.h"
#include "lib/start_options.h"

int main(int argc, char** argv) {
    // Usage errors, help and version are answered here exactly as the host answers them.
    const torvo::Options options = torvo::options_or_exit(argc, argv);
    if (!options.new_process) {
        auto forwarded = torvo::forward_to_running_instance(std::string(torvo::kIdentifier),
                                                            std::vector<std::string>(argv, argv + argc));
        if (forwarded) {
            std::fflush(nullptr);
            return *forwarded;
        }
    }
    const std::string reason = torvo::launcher::exec_host(argv, TORVO_HOST_INSTALLED_DIR);
    std::fprintf(stderr, "torvo: %s\n", reason.c_str());
    return 1;
}
