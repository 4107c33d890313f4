// Saves the GL state the UI changes while it draws and puts it back afterwards, so the renderer's
// own state cache stays true after a canvas or a world text has drawn in the middle of its frame.
#pragma once

namespace eng {

class GlStateGuard {
 public:
  GlStateGuard();
  ~GlStateGuard();
  GlStateGuard(const GlStateGuard&) = delete;
  GlStateGuard& operator=(const GlStateGuard&) = delete;

 private:
  int program_ = 0;
  int vertexArray_ = 0;
  int arrayBuffer_ = 0;
  int activeTexture_ = 0;
  int texture0_ = 0;
  int blendSrcRgb_ = 0, blendDstRgb_ = 0, blendSrcAlpha_ = 0, blendDstAlpha_ = 0;
  int blendEqRgb_ = 0, blendEqAlpha_ = 0;
  int depthFunc_ = 0;
  int unpackAlignment_ = 4;
  unsigned char depthMask_ = 1;
  bool blend_ = false;
  bool depthTest_ = false;
  bool cullFace_ = false;
};

}  // namespace eng
