#pragma once
// The crash hook: one record per panic, on standard error and appended to the crash log.

#include <exception>
#include <source_location>
#include <string>

namespace torvo::crash {

// Installs the crash hook for the whole process: panics, exceptions that escape a thread, and the
// fatal signals. Must be the first step of start-up so that every later failure is recorded.
void install();

// Whether install() has run.
bool installed();

// The hook itself: builds the record for the calling thread, prints it to standard error, then
// appends it to the log file. Never fails and never throws.
void record_panic(const std::string& message, const std::string& location) noexcept;

// "file:line:column".
std::string location_text(const std::source_location& where);

// The text a panic record shows for an exception: its what(), a thrown string, or the
// placeholder for a payload without text.
std::string describe_exception(const std::exception_ptr& error);

}  // namespace torvo::crash
