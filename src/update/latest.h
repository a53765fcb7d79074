#pragma once
// Latest and the update document: a JSON object of product keys, each a release record.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace torvo::update {

// Torvo's key in the update document.
inline constexpr std::string_view kProductKey = "torvo";

struct Latest {
    std::string version;
    std::string url;
    bool operator==(const Latest&) const = default;
};

// Reads an update document. Every value must be a record, either an object holding the strings
// "version" and "url" once each (other keys ignored) or an array of exactly two strings, version
// first; one bad record rejects the whole document. Not valid JSON of that shape: nullopt.
std::optional<std::map<std::string, Latest>> parse_update_document(std::string_view body);

// The record as the UI receives it: {"version": ..., "url": ...}.
nlohmann::json to_json(const Latest& latest);

}  // namespace torvo::update
