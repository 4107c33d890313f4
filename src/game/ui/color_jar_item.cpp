/*
 * Drives a jar's fill, its full-state images and its tint through the image references a template
 * supplies. SetProgress is the main entry: it records the value, punches the jar on a rise and
 * either sets the fill at once or tweens it, calling RefreshImgs once the fill has its final
 * value.
 */
#include "game/ui/color_jar_item.h"

#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"

namespace game {

namespace {

// Nodes that are null or carry no Image are dropped, so the list can be shorter than the
// template's.
void ReadImages(eng::FieldReader& f, std::string_view key, std::vector<eng::Ref<eng::Image>>& out) {
  f.NodeRefList(key, [&out](std::vector<eng::Node*> nodes) {
    out.clear();
    for (eng::Node* node : nodes) {
      if (eng::Image* image = node ? node->GetComponent<eng::Image>() : nullptr) out.emplace_back(image);
    }
  });
}

}  // namespace

void ColorJarItem::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<ColorJarItem>("ColorJarItem", [](ColorJarItem& c, eng::FieldReader& f) {
    ReadImages(f, "varColorImgs", c.varColorImgs);
    ReadImages(f, "fullShowImgs", c.fullShowImgs);
    ReadImages(f, "fullHideImgs", c.fullHideImgs);
    f.ComponentRef<eng::Image>("fillProgressImg", [&c](eng::Image* i) { c.fillProgressImg.Reset(i); });
    f.NodeRef("jarNode", [&c](eng::Node* n) { c.jarNode.Reset(n); });
  });
}

void ColorJarItem::SetProgress(float value, bool smoothAnim) {
  auto& tweens = eng::TweenManager::Of(GetWorld());
  // Compared with the last requested value before that is overwritten; an equal or lower one gives
  // no punch. Growing to 1.2 and returning to 1 take 0.4 s together.
  if (value > mProgress_ && jarNode) {
    tweens.CreateSequence()
        .Append(tweens.Scale(jarNode.Get(), eng::Vec3(kPunchScale), kPunchHalfSeconds))
        .Append(tweens.Scale(jarNode.Get(), eng::Vec3(1.0f), kPunchHalfSeconds));
  }
  mProgress_ = value;
  const bool full = value >= 1.0f;
  // An earlier fill must stop here, or two tweens would write the same fill amount.
  fill_.Kill();
  eng::Image* fill = fillProgressImg.Get();
  if (!smoothAnim || !fill) {
    if (fill) fill->SetFillAmount(value);
    RefreshImgs(full);
    return;
  }
  eng::Ref<eng::Image> target(fill);
  eng::Ref<ColorJarItem> self(this);
  // The duration is the distance in seconds: from 0.25 to 0.75 takes 0.5 s. The start is the fill
  // now shown, so an interrupted fill goes on from where it stood.
  fill_ = tweens
              .To<float>([target] { return target ? target->FillAmount() : 0.0f; },
                         [target](float v) {
                           if (target) target->SetFillAmount(v);
                         },
                         value, std::fabs(fill->FillAmount() - value))
              .SetTarget(this)
              .OnComplete([self, full] {
                if (self) self->RefreshImgs(full);
              });
}

void ColorJarItem::RefreshImgs(bool isFull) {
  for (const auto& image : fullShowImgs) {
    if (image) image->GetNode().SetActive(isFull);
  }
  for (const auto& image : fullHideImgs) {
    if (image) image->GetNode().SetActive(!isFull);
  }
}

void ColorJarItem::SetColor(const eng::Color& col) {
  for (const auto& image : varColorImgs) {
    if (image) image->SetColor(col);
  }
}

}  // namespace game
