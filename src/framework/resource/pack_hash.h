// The hash code of the version list: CRC-32 (the zip polynomial), stored as a signed 32-bit integer
// because the version list's members are 32-bit integers.
#pragma once

#include <cstdint>
#include <string_view>

namespace fw {

uint32_t PackCrc32(std::string_view bytes);
inline int32_t PackHashCode(std::string_view bytes) { return static_cast<int32_t>(PackCrc32(bytes)); }

}  // namespace fw
