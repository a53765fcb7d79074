// The update check: fetch the update document, pick Torvo's record, answer it when newer.

#include "update/check_update.h"

#include "update/child_fetch.h"
#include "update/version.h"

#ifndef TORVO_UPDATE_ENDPOINT
#error "TORVO_UPDATE_ENDPOINT must be defined by the build"
#endif

namespace torvo::update {

std::string_view endpoint() { return TORVO_UPDATE_ENDPOINT; }

std::optional<Latest> newer_release(std::string_view body, std::string_view running) {
    // A body that does not parse as an update document answers nullopt.
    auto document = parse_update_document(body);
    if (!document) return std::nullopt;
    // Only the record under kProductKey counts; other products' entries are ignored, and a
    // document without one answers nullopt.
    auto entry = document->find(std::string(kProductKey));
    if (entry == document->end()) return std::nullopt;
    // A version that is not newer than `running` by is_newer answers nullopt.
    if (!is_newer(parse(entry->second.version), parse(running))) return std::nullopt;
    return entry->second;
}

std::optional<Latest> fetch(const std::string& helper, const std::string& url) {
    // Uses the default ChildLimits, a 12 s deadline and a 1 MiB body cap; any failure answers
    // nullopt.
    auto body = fetch_in_child(helper, url);
    if (!body) return std::nullopt;
    return newer_release(*body, kRunningVersion);
}

}  // namespace torvo::update
