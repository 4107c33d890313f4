// Puts the text of a dictionary key on a 3-D text in a scene or template, once when its object starts.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace eng {
class ComponentRegistry;
}

namespace game {

class LocalizationTextMesh : public eng::Component {
 public:
  // Set on the object: the dictionary key of the text it shows.
  std::string mKey;

  static void RegisterComponent(eng::ComponentRegistry& registry);

  // Without a text mesh on the object nothing happens.
  void Start() override;
};

}  // namespace game
