// What the fuzz targets share: quiet logs, a scratch folder of their own, the source tree's assets and
// a hidden GL context for the targets that build node trees with meshes and textures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Logs below Fatal are dropped: the targets feed bad data on purpose, and every complaint printed
// would slow the run down to the speed of the terminal. ORE_FUZZ_LOGS=1 keeps them, to see why an
// input is refused.
void QuietLogs();

// A folder under /dev/shm (else the system's temporary folder) that only this process uses, made on
// first call.
const std::string& ScratchDir();

// Writes `bytes` to `path`, replacing it; false when the file can not be written.
bool WriteFile(const std::string& path, std::string_view bytes);

// The source tree's assets/ folder.
std::string AssetsDir();

// A hidden SDL window with an OpenGL ES 3.0 context, made once and kept current; false without one.
bool SharedGl();

inline std::string_view AsText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzz
