// The check_update command.

#include "update/update_commands.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>

#include "crash/guard.h"
#include "update/check_update.h"
#include "update/child_fetch.h"
#include "update/helper_path.h"
#include "update/test_endpoint.h"

namespace torvo::update {

Command make_check_update_command(std::string url, std::optional<std::string> helper) {
    return Command{"check_update", Dispatch::Blocking, {},
                   [url = std::move(url), helper = std::move(helper)](const Args&) {
                       std::optional<Latest> latest;
                       if (helper) crash::run_guarded([&] { latest = fetch(*helper, url); });
                       return CommandResult(latest ? to_json(*latest) : nlohmann::json(nullptr));
                   }};
}

}  // namespace torvo::update

namespace torvo {

void register_update_commands(CommandRegistry& registry, bool automation, std::optional<std::string> helper) {
    // Every window's page asks at its start; the network is asked once per process, and a page
    // asking while that fetch runs waits for its answer.
    static std::mutex mutex;
    static std::optional<std::shared_future<CommandResult>> answer;
    auto url = update::test_endpoint(automation, std::getenv(update::kTestEndpointVariable));
    if (!helper) helper = update::find_fetch_helper();
    if (!helper) {
        // Said once per process: a package that lost its helper still runs, without the check.
        static std::once_flag said;
        std::call_once(said, [] {
            std::fprintf(stderr, "torvo: no update check: %s is missing beside the executable\n",
                         update::kFetchHelperName);
        });
    }
    Command fetch =
        update::make_check_update_command(url.value_or(std::string(update::endpoint())), std::move(helper));
    Command once = fetch;
    once.run = [run = std::move(fetch.run)](const Args& args) {
        std::shared_ptr<std::promise<CommandResult>> mine;
        std::shared_future<CommandResult> result;
        {
            std::lock_guard lock(mutex);
            if (!answer) {
                mine = std::make_shared<std::promise<CommandResult>>();
                answer = mine->get_future().share();
            }
            result = *answer;
        }
        if (mine) mine->set_value(run(args));
        return result.get();
    };
    registry.add(std::move(once));
}

}  // namespace torvo
