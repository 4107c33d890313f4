#include "fuzz_support.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "build_settings.h"
#include "engine/core/log.h"

namespace fuzz {

void QuietLogs() {
  if (!std::getenv("ORE_FUZZ_LOGS")) eng::Log::SetMinLevel(eng::LogLevel::Fatal);
}

const std::string& ScratchDir() {
  // Never destroyed, so the clean-up at exit still has the name.
  static const std::string* dir = [] {
    // Memory-backed when the system has /dev/shm: the targets that write their input to a file (the
    // settings database syncs every commit) would otherwise wait on the disk for most of each run.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    const std::filesystem::path path = base / ("orerush_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    // Files left in memory would stay until the next boot.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*dir, ignored);
    });
    return new std::string(path.string());
  }();
  return *dir;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string AssetsDir() { return std::string(build_settings::kSourceDir) + "/assets"; }

bool SharedGl() {
  static const bool ok = [] {
    // Mesa's software renderer without a display, as the tests draw.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "fuzz: no SDL video: %s\n", SDL_GetError());
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow("fuzz", 0, 0, 64, 64, static_cast<Uint32>(SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
    if (!window) {
      std::fprintf(stderr, "fuzz: no window: %s\n", SDL_GetError());
      return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
      std::fprintf(stderr, "fuzz: no GL context: %s\n", SDL_GetError());
      return false;
    }
    return SDL_GL_MakeCurrent(window, context) == 0;
  }();
  return ok;
}

}  // namespace fuzz
