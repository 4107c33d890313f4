/*
 * Turns one frame of ImGui draw data into a single vertex list, a single index list and a run for
 * each visible draw command, then hands them to the batch renderer in one call. The three lists
 * are members refilled on each Render, so their memory is reused. The font texture is made when
 * missing and kept until Release.
 */
#include "framework/debugger/imgui_gles3_renderer.h"

#include <imgui.h>

#include <cstring>

#include "engine/render/pixel_texture.h"

namespace fw {

ImGuiGles3Renderer::ImGuiGles3Renderer() = default;

ImGuiGles3Renderer::~ImGuiGles3Renderer() = default;

void ImGuiGles3Renderer::Release() { font_.reset(); }

bool ImGuiGles3Renderer::Render(ImDrawData* drawData, eng::BatchRenderer& batches) {
  if (!drawData) return false;
  const int fbWidth = static_cast<int>(drawData->DisplaySize.x * drawData->FramebufferScale.x);
  const int fbHeight = static_cast<int>(drawData->DisplaySize.y * drawData->FramebufferScale.y);
  // A window without area, such as a minimised one, ends here before any texture is made.
  if (fbWidth <= 0 || fbHeight <= 0) return false;
  if (!font_) {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    // ImGui's texture coordinates address its rows in memory order, so they go up as they are.
    font_ = eng::PixelTexture::FromPixels(
        width, height, std::vector<std::uint8_t>(pixels, pixels + static_cast<size_t>(width) * height * 4));
    // font_ stays null on failure, so the next Render tries again.
    if (!font_) return false;
    ImGui::GetIO().Fonts->SetTexID(static_cast<ImTextureID>(font_.get()));
  }

  vertices_.clear();
  indices_.clear();
  runs_.clear();
  const ImVec2 clipOff = drawData->DisplayPos;
  const ImVec2 clipScale = drawData->FramebufferScale;
  for (int n = 0; n < drawData->CmdListsCount; ++n) {
    const ImDrawList* list = drawData->CmdLists[n];
    // ImGui's indices start at 0 in each list, but all lists share one vertex array here. If the
    // first list has 100 vertices, index 5 of the second becomes 105.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const auto firstIndex = static_cast<std::uint32_t>(indices_.size());
    for (const ImDrawVert& v : list->VtxBuffer) {
      eng::BatchVertex out;
      out.position = eng::Vec3(v.pos.x, v.pos.y, 0.0f);
      out.uv = eng::Vec2(v.uv.x, v.uv.y);
      // ImGui packs colours as R, G, B, A bytes in memory order.
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(&v.col);
      out.color = eng::Color32{bytes[0], bytes[1], bytes[2], bytes[3]};
      vertices_.push_back(out);
    }
    for (const ImDrawIdx i : list->IdxBuffer) indices_.push_back(base + i);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value and not a function, so it must not be
        // called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      const float x0 = (cmd.ClipRect.x - clipOff.x) * clipScale.x;
      const float y0 = (cmd.ClipRect.y - clipOff.y) * clipScale.y;
      const float x1 = (cmd.ClipRect.z - clipOff.x) * clipScale.x;
      const float y1 = (cmd.ClipRect.w - clipOff.y) * clipScale.y;
      // Skipping empty rectangles keeps zero and negative sizes out of the runs.
      if (x1 <= x0 || y1 <= y0) continue;
      eng::BatchRun run;
      // The id is read back as the PixelTexture pointer it was stored as, and only then converted
      // to its base. A texture id given to ImGui for this window must therefore point to a
      // PixelTexture.
      run.texture = static_cast<eng::Texture*>(static_cast<eng::PixelTexture*>(cmd.GetTexID()));
      run.firstIndex = firstIndex + cmd.IdxOffset;
      run.indexCount = cmd.ElemCount;
      run.clipped = true;
      // ImGui's clip rectangles run from the top left, the window's pixels from the bottom left.
      run.clipX = static_cast<int>(x0);
      // With a height of 720, a clip from 100 to 300 below the top starts 420 above the bottom.
      run.clipY = static_cast<int>(static_cast<float>(fbHeight) - y1);
      run.clipWidth = static_cast<int>(x1 - x0);
      run.clipHeight = static_cast<int>(y1 - y0);
      runs_.push_back(run);
    }
  }

  const float l = drawData->DisplayPos.x;
  const float r = l + drawData->DisplaySize.x;
  const float t = drawData->DisplayPos.y;
  const float b = t + drawData->DisplaySize.y;
  eng::BatchDraw draw;
  // Orthographic projection in display units, not pixels: the left and right edges map to -1 and
  // 1, the top to 1 and the bottom to -1. For a display 1280 wide starting at 0, x = 640 lands on
  // 0.
  draw.viewProjection =
      eng::Mat4(eng::Vec4(2.0f / (r - l), 0.0f, 0.0f, 0.0f), eng::Vec4(0.0f, 2.0f / (t - b), 0.0f, 0.0f),
                eng::Vec4(0.0f, 0.0f, -1.0f, 0.0f), eng::Vec4((r + l) / (l - r), (t + b) / (b - t), 0.0f, 1.0f));
  draw.vertices = vertices_;
  draw.indices = indices_;
  draw.runs = runs_;
  return batches.DrawToWindow(draw, fbWidth, fbHeight) > 0;
}

}  // namespace fw
