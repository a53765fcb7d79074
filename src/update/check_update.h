#pragma once
// The update check: fetch the update document, pick Torvo's record, answer it when newer.

#include <optional>
#include <string>
#include <string_view>

#include "update/latest.h"

namespace torvo::update {

// The build's update endpoint (HTTPS, path ending in "/latest.json").
std::string_view endpoint();

// Torvo's record from an update document body when its version is newer than `running`.
std::optional<Latest> newer_release(std::string_view body, std::string_view running);

// GET `url` through the fetch helper at `helper` (10 s for the whole exchange) and answer the
// newer release, or nullopt on any failure.
std::optional<Latest> fetch(const std::string& helper, const std::string& url);

}  // namespace torvo::update
