#pragma once
// Emitter: the one way host code sends a named event with a JSON payload to the UI.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace torvo {

// Event names may hold only letters, digits, '-', '/', ':' and '_'.
bool is_valid_event_name(std::string_view name);

class Emitter {
public:
    virtual ~Emitter() = default;
    // Queues the event for every listener of `name`, in emission order, from any thread.
    // Returns false when the event cannot be sent (for example an invalid name); the caller may ignore it.
    virtual bool emit(const std::string& name, nlohmann::json payload) = 0;
    // The same for a payload that is text (valid UTF-8): a transport that can hand text over
    // as is overrides this to skip the JSON escaping; by default it goes as a JSON string.
    virtual bool emit_text(const std::string& name, std::string text) {
        return emit(name, nlohmann::json(std::move(text)));
    }
};

}  // namespace torvo
