// Light: the scene's directional light. It shines along its node's forward (+z) axis; the first
// enabled light of a world lights its Lit materials. With shadows on, every camera that draws lit
// surfaces also draws a shadow map of the casters around its view.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace eng {

class Light : public Component {
 public:
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity < 0.0f ? 0.0f : intensity; }
  Vec3 Direction() const;  // where the light travels, unit length

  bool Shadows() const { return shadows_; }
  void SetShadows(bool on) { shadows_ = on; }
  // 0: no darkening, 1: shadowed surfaces get ambient light only.
  float ShadowStrength() const { return shadowStrength_; }
  void SetShadowStrength(float s);
  // How far from a camera shadows are drawn, metres.
  float ShadowDistance() const { return shadowDistance_; }
  void SetShadowDistance(float d) { shadowDistance_ = d > 1.0f ? d : 1.0f; }
  // Edge of the square shadow map, pixels (256..4096).
  int ShadowResolution() const { return shadowResolution_; }
  void SetShadowResolution(int pixels);

  void OnEnable() override;
  void OnDisable() override;

 private:
  Color color_{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity_ = 0.75f;
  bool shadows_ = true;
  float shadowStrength_ = 0.6f;
  float shadowDistance_ = 40.0f;
  int shadowResolution_ = 1024;
};

}  // namespace eng
