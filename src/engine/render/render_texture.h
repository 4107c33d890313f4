// RenderTexture: a picture a camera draws into and a material reads. A colour target (RGBA8,
// optionally with its own depth buffer) or a depth-only target (shadow maps, camera depth). Its
// contents start as transparent black, also when a new GL context has to make it again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace eng {

class RenderTexture : public Texture {
 public:
  enum class Kind { Color, ColorAndDepth, Depth, DepthCompare };

  // Null (logged) for a size below 1 x 1. DepthCompare is a depth target sampled as a shadow map.
  static std::shared_ptr<RenderTexture> Create(int width, int height, Kind kind = Kind::ColorAndDepth);
  ~RenderTexture() override;

  Kind GetKind() const { return kind_; }
  bool HasColor() const { return kind_ == Kind::Color || kind_ == Kind::ColorAndDepth; }
  bool HasDepth() const { return kind_ != Kind::Color; }
  // Changing the size drops the contents.
  void Resize(int width, int height);

  // The colour texture, or the depth texture of a depth target. A target GL did not make (beyond the
  // GPU's size limits, an error, an incomplete framebuffer) is logged once, draws nothing into it, and
  // reads as GlUpload's checker (a depth target as 0).
  std::uint32_t Handle() override;
  // Makes this the GL draw target (with a viewport over all of it); false when GL refused it.
  bool BindAsTarget();
  // Sets every pixel (and the depth) at once.
  void Clear(const Color& color);
  // RGBA8, rows from the bottom up; empty for a depth target.
  std::vector<Color32> ReadPixels();

 private:
  RenderTexture() = default;
  bool Ensure();
  bool MakeObjects();
  void Release();
  // Logs why (once per texture); the target stays unmade until a resize or a new context.
  void Refuse(const std::string& why);

  Kind kind_ = Kind::ColorAndDepth;
  std::uint32_t framebuffer_ = 0;
  std::uint32_t colorTexture_ = 0;
  std::uint32_t depthTexture_ = 0;
  std::uint32_t depthBuffer_ = 0;
  bool complete_ = false;
  bool refused_ = false;
  bool refusalLogged_ = false;
  std::uint32_t generation_ = 0;
};

}  // namespace eng
