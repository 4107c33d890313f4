// Where the directional light's shadow map looks: an orthographic view along the light around the
// part of a camera's view that is nearer than the shadow distance.
#pragma once

#include "engine/core/math.h"

namespace eng {

class Camera;

struct ShadowView {
  Mat4 viewProjection{1.0f};
  Mat4 textureMatrix{1.0f};           // world to shadow-map coordinates (0..1 in x, y and depth)
  float texel = 0.0f;                 // one texel in map coordinates
  float depthPerTexel = 0.0f;         // the depth that one texel's width spans, in map depth units
  Vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light goes, unit length
  float farDepth = 0.0f;              // the map's far end, measured along `direction` from the origin
  float texelWorld = 0.0f;            // one texel in world units
};

// The view's size depends only on the camera's lens and the distance, and its centre moves in
// whole texels, so the shadow's edges stay still while the camera moves and turns.
ShadowView FitShadowView(const Camera& camera, const Vec3& lightDirection, float shadowDistance, int resolution);

}  // namespace eng
