// A graphic with a natural size (a text, an image's sprite) that layout groups and fitters ask for.
#pragma once

namespace eng {

class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  virtual float PreferredWidth() const = 0;
  // For the rect's current width (a wrapping text grows taller when narrower).
  virtual float PreferredHeight() const = 0;
};

}  // namespace eng
