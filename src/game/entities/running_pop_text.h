// A floating text that counts: each Add raises its figure ("+$12", "+$13", ...) and starts its hold
// again, so a stream of small sums (the fragments of a sale landing one after another) reads as one
// growing number over one place instead of a heap of texts. Once no sum has come for `holdSeconds`
// it rises and fades out; the next Add after that starts a new text. Runs on unscaled time, as the
// other floating texts do, and is hidden by the id of its own show.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace fw {
class Entity;
class EntityManager;
}  // namespace fw

namespace game {

class RunningPopText {
 public:
  struct Look {
    std::string pfbName = "Effect/MoneyText";
    std::string format = "+${0}";  // {0}: the running total
    float holdSeconds = 0.7f;
    float riseHeight = 1.0f;
    float fadeSeconds = 0.45f;
    float punchScale = 1.3f;  // each Add swells the text to this and back
  };

  RunningPopText() = default;
  explicit RunningPopText(Look look) : look_(std::move(look)) {}

  // Adds `amount` to the text standing at `position`, or starts a new text there.
  void Add(fw::EntityManager& eCom, const eng::Vec3& position, int amount);
  // The figure of the text on screen (or loading); 0 when there is none.
  int Total(const fw::EntityManager& eCom) const;
  // The entity id of the current text; 0 before the first Add.
  int EntityId() const;

 private:
  struct State {
    int total = 0;
    int entityId = 0;
    eng::Vec3 anchor{0.0f};
    bool grown = false;  // the first timeline grows the text from nothing; later ones swell it
  };
  static void Play(fw::Entity& entity, State& state, const Look& look);
  bool Alive(const fw::EntityManager& eCom) const;

  Look look_;
  std::shared_ptr<State> state_;
};

}  // namespace game
