// Reads one component's fields from a prefab file. A missing (or null) field gives the default; a
// field of the wrong kind gives the default too and records an error that names the file, the node,
// the component and the field, so a loader can refuse the whole file.
//
//   registry.Register<Stone>("Stone", [](Stone& c, FieldReader& f) { c.hardness = f.Float("hardness", 1); });
//
// Node references are paths relative to the file's root ("Trails/SparkFX", "." for the root itself).
// They are resolved after the whole tree exists, so a field may name a node that comes later in the file.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

namespace eng {

// A reference field waiting for the tree to be complete.
struct PendingReference {
  Node* root = nullptr;  // the paths are relative to this node
  std::vector<std::string> paths;
  std::string context;  // "<file>: node '<path>', component <Type>, field '<key>'"
  // Gets the nodes the paths name, in order; answers an error message, empty when all is well.
  std::function<std::string(const std::vector<Node*>&, const std::vector<std::string>&)> apply;
};

class FieldReader {
 public:
  // `context` begins every message. References are queued on `references`, relative to `root`;
  // a reader without a queue refuses reference fields.
  FieldReader(const nlohmann::json& fields, std::string context, Node* root = nullptr,
              std::vector<PendingReference>* references = nullptr);

  bool Has(std::string_view key) const;

  bool Bool(std::string_view key, bool fallback = false);
  int Int(std::string_view key, int fallback = 0);
  float Float(std::string_view key, float fallback = 0.0f);
  std::string String(std::string_view key, std::string fallback = {});
  eng::Vec2 Vec2(std::string_view key, const eng::Vec2& fallback = eng::Vec2(0.0f));
  eng::Vec3 Vec3(std::string_view key, const eng::Vec3& fallback = eng::Vec3(0.0f));
  eng::Vec4 Vec4(std::string_view key, const eng::Vec4& fallback = eng::Vec4(0.0f));
  // [r, g, b], [r, g, b, a] (0..1) or an HTML colour ("#RRGGBB", "#RRGGBBAA", "red").
  eng::Color Color(std::string_view key, const eng::Color& fallback = eng::Color::White());
  // Euler degrees [x, y, z].
  eng::Quat Quat(std::string_view key, const eng::Quat& fallback = IdentityQuat());
  std::vector<std::string> StringList(std::string_view key, std::vector<std::string> fallback = {});
  // The field as written; a null value when it is missing.
  const nlohmann::json& Json(std::string_view key);

  // `set` runs once the tree is complete, only when the field is present.
  void NodeRef(std::string_view key, std::function<void(Node*)> set);
  void NodeRefList(std::string_view key, std::function<void(std::vector<Node*>)> set);
  template <typename T>
  void ComponentRef(std::string_view key, std::function<void(T*)> set);

  // For checks of the reader's own (a value out of range): records an error for the field.
  void Fail(std::string_view key, std::string_view message);

  bool HasErrors() const { return !errors_.empty(); }
  const std::vector<std::string>& Errors() const { return errors_; }
  // Fields present in the file that nothing read: usually a misspelt name.
  std::vector<std::string> UnreadKeys() const;

 private:
  using Apply = std::function<std::string(const std::vector<Node*>&, const std::vector<std::string>&)>;
  const nlohmann::json* Lookup(std::string_view key);
  bool ReadFloats(std::string_view key, int count, float* out);
  void QueueReference(std::string_view key, bool list, Apply apply);

  const nlohmann::json& fields_;
  std::string context_;
  Node* root_;
  std::vector<PendingReference>* references_;
  std::set<std::string, std::less<>> read_;
  std::vector<std::string> errors_;
};

template <typename T>
void FieldReader::ComponentRef(std::string_view key, std::function<void(T*)> set) {
  QueueReference(key, false,
                 [set = std::move(set)](const std::vector<Node*>& nodes, const std::vector<std::string>& paths) {
                   T* component = nodes.front()->GetComponent<T>();
                   if (!component) return "node '" + paths.front() + "' has no component of the type this field needs";
                   set(component);
                   return std::string();
                 });
}

}  // namespace eng
