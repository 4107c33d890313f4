// Draws Dear ImGui's draw lists with OpenGL ES 3.0 into the current framebuffer. ImGui's own OpenGL 3
// backend loads desktop GL entry points, which an ES context does not give, so the debugger has this
// small one. GL objects are made on the first draw and again after the context was replaced.
#pragma once

#include <cstdint>

struct ImDrawData;

namespace fw {

class ImGuiGles3Renderer {
 public:
  ImGuiGles3Renderer() = default;
  ~ImGuiGles3Renderer();
  ImGuiGles3Renderer(const ImGuiGles3Renderer&) = delete;
  ImGuiGles3Renderer& operator=(const ImGuiGles3Renderer&) = delete;

  // Needs the current ImGui context (its font atlas) and a current GL context; false, logged once,
  // when the objects can not be made. Leaves GL state for the engine's renderer to set again.
  bool Render(ImDrawData* drawData);
  // Frees the GL objects if their context is still the current one.
  void Release();

 private:
  bool Prepare();

  std::uint32_t generation_ = 0;
  unsigned program_ = 0;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ebo_ = 0;
  unsigned fontTexture_ = 0;
  int projLocation_ = -1;
  int texLocation_ = -1;
  bool failed_ = false;
};

}  // namespace fw
