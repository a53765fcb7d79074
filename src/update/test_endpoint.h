#pragma once
// The update address an automated run may be pointed at: a local server, never a remote one.

#include <optional>
#include <string>

namespace torvo::update {

// The variable an end-to-end test sets to serve its own update document.
inline constexpr const char* kTestEndpointVariable = "TORVO_UPDATE_TEST_ENDPOINT";

// `value` when this run is automated and it is a plain-HTTP address on the loopback interface
// whose path ends in "/latest.json"; otherwise nothing, so a normal start always uses the
// build's HTTPS endpoint whatever its environment says.
std::optional<std::string> test_endpoint(bool automation, const char* value);

}  // namespace torvo::update
