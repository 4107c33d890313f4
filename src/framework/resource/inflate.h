// Raw deflate (RFC 1951), as a zip entry stores it, decoded into a buffer of the size the entry
// declares: the output can never grow past it, and a stream that ends early, runs on, refers back
// before its start or uses an invalid code is refused. Our own, so that what a pack holds is read by
// code that the project builds, tests and fuzzes itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

// Exactly `size` bytes of output into `out`, or false with the reason in `error`.
bool Inflate(std::string_view in, size_t size, std::string& out, std::string& error);

}  // namespace fw
