// The built-in programs, one per shader kind, each made on first use. One library per render system:
// its programs are names of the contexts that world draws in, never shared with another world.
//   Lit     directional light (with its shadow) + hemisphere ambient + "_EmissionColor"; optional
//           "_HeightMap" that darkens the surface towards "_FurrowColor" where the map is bright.
//   Unlit   "_MainTex" x "_Color" (+ emission); with "_InvFade" > 0 it fades where it meets the
//           scene (soft particles, needs the camera's depth texture).
//   Sector  an unlit disc sector opening along the quad's +V by "Angle" degrees on each side.
//   Depth   depth only: shadow maps and camera depth textures.
#pragma once

#include <array>
#include <memory>

#include "engine/render/shader.h"

namespace eng {

enum class ShaderKind { Lit, Unlit, Sector, Depth };

class ShaderLibrary {
 public:
  ShaderLibrary() = default;
  ~ShaderLibrary();
  ShaderLibrary(const ShaderLibrary&) = delete;
  ShaderLibrary& operator=(const ShaderLibrary&) = delete;

  Shader& Get(ShaderKind kind);

 private:
  std::array<std::unique_ptr<Shader>, 4> shaders_;
};

}  // namespace eng
