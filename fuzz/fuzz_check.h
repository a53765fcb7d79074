#pragma once
// A broken invariant stops the fuzzer at once, with the input that broke it.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace torvo::fuzz {

inline void check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace torvo::fuzz
