// Hands Dear ImGui's draw lists to the engine's batch renderer, drawn over the whole window. The font
// atlas becomes a render texture on the first draw; the renderer makes its GL objects again after the
// context was replaced.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/batch_renderer.h"

struct ImDrawData;

namespace eng {
class PixelTexture;
}

namespace fw {

class ImGuiGles3Renderer {
 public:
  ImGuiGles3Renderer();
  ~ImGuiGles3Renderer();
  ImGuiGles3Renderer(const ImGuiGles3Renderer&) = delete;
  ImGuiGles3Renderer& operator=(const ImGuiGles3Renderer&) = delete;

  // Through `batches` (the world's, RenderSystem::Batches()). Needs the current ImGui context (its
  // font atlas) and a current GL context; false when nothing could be drawn.
  bool Render(ImDrawData* drawData, eng::BatchRenderer& batches);
  // Drops the font texture; the next Render makes it again from the current ImGui context.
  void Release();

 private:
  std::shared_ptr<eng::PixelTexture> font_;
  std::vector<eng::BatchVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<eng::BatchRun> runs_;
};

}  // namespace fw
