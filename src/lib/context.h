#pragma once
// The embedded application context: identity, the main window, the content security policy,
// the UI assets and what the page may call.

#include <cstddef>
#include <functional>
#include <string_view>

#include "lib/options.h"
#include "platform/shell_config.h"

namespace torvo {

inline constexpr std::string_view kProductName = "Torvo";
inline constexpr std::string_view kVersion = "0.2.7";
inline constexpr std::string_view kIdentifier = "dev.torvo.terminal";

// 'wasm-unsafe-eval' lets the inline-image decoders compile their WebAssembly; eval stays blocked.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; font-src 'self'; "
    "img-src 'self' data: blob: asset: http://asset.localhost; connect-src 'self' ipc: http://ipc.localhost; "
    "object-src 'none'; base-uri 'self'; form-action 'none'; frame-ancestors 'none'";

// The context is built on its own thread with this much stack.
inline constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;

// Builds the context; throws when the embedded UI has no document to show.
platform::ShellConfig make_context(const Options& options);

// Runs `build` on a thread with an 8 MiB stack. If that thread fails, writes the reason to
// standard error and ends the process with status 101.
platform::ShellConfig build_context_or_exit(const std::function<platform::ShellConfig()>& build);

}  // namespace torvo
