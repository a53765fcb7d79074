// The check_update command.

#include "update/update_commands.h"

#include <cstdlib>

#include "crash/guard.h"
#include "update/check_update.h"
#include "update/test_endpoint.h"

namespace torvo::update {

Command make_check_update_command(std::string url) {
    return Command{"check_update", Dispatch::Blocking, {}, [url = std::move(url)](const Args&) {
                       std::optional<Latest> latest;
                       crash::run_guarded([&] { latest = fetch(url); });
                       return CommandResult(latest ? to_json(*latest) : nlohmann::json(nullptr));
                   }};
}

}  // namespace torvo::update

namespace torvo {

void register_update_commands(CommandRegistry& registry, bool automation) {
    auto url = update::test_endpoint(automation, std::getenv(update::kTestEndpointVariable));
    registry.add(update::make_check_update_command(url.value_or(std::string(update::endpoint()))));
}

}  // namespace torvo
