#pragma once
// Which build crashed: the version and the executable's build id, for every crash record.

namespace torvo::crash {

// Reads the build id of the running executable once (call at install time, not in a handler).
void remember_build_info();

// "torvo VERSION, build ID" ("build unknown" when the executable carries no id). Always a valid
// string; async-signal-safe once remembered.
const char* build_info();

}  // namespace torvo::crash
