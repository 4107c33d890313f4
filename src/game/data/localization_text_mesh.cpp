/*
 * Looks up mKey once in Start and writes the result to the TextMesh on the same node. The field
 * reader registered here fills mKey, and GF::Localization supplies the text.
 */
#include "game/data/localization_text_mesh.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/text_mesh.h"
#include "game/core/gf.h"
#include "game/data/localization_extension.h"

namespace game {

void LocalizationTextMesh::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<LocalizationTextMesh>(
      "LocalizationTextMesh", [](LocalizationTextMesh& c, eng::FieldReader& f) { c.mKey = f.String("mKey", c.mKey); });
}

void LocalizationTextMesh::Start() {
  eng::TextMesh* text = GetNode().GetComponent<eng::TextMesh>();
  if (!text) return;
  if (!GF::Localization) {
    // A missing text shows its key, as a missing dictionary entry does.
    eng::Log::Warning("No localization for the text '{}' of '{}'.", mKey, GetNode().Name());
    text->SetText(mKey);
    return;
  }
  // Nothing here listens for changes, so a later change of mKey or of the dictionary does not
  // reach the mesh.
  text->SetText(LocalizationExtension::GetLocalString(*GF::Localization, mKey));
}

}  // namespace game
