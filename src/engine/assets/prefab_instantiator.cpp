/*
 * Turns a prefab's JSON into live nodes in three stages: a depth-first build of nodes and
 * components, a pass that resolves the references queued on the way, then activation of the root.
 * BuildNode, BuildNested and AddComponent recurse through nested files and share the builder's
 * file stack, depth count and failure flag. An error stops the build stage at once and makes Build
 * destroy the tree. References wait until the end because they may name nodes that are created
 * later.
 */
#include "engine/assets/prefab_instantiator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

#include "engine/assets/field_reader.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"

namespace eng {
namespace {

using nlohmann::json;

// Deeper than any tree the game draws, and shallow enough that building, activating and destroying
// a tree (each of which recurses) stays far from the end of the stack whatever a file holds.
constexpr int kMaxDepth = 128;

// Serves a single Build: top_, failed_ and references_ are not reset afterwards, so a second tree
// needs a new builder.
class TreeBuilder {
 public:
  TreeBuilder(World& world, const ComponentRegistry& registry, const PrefabResolver& resolver)
      : world_(world), registry_(registry), resolver_(resolver) {}

  // Judges success by failed_ and ignores what BuildNode returns, so each path that gives up with
  // null must have called Error first. References are skipped after a failed build, since a
  // half-made tree would report nodes that were merely not reached yet.
  Node* Build(const Prefab& prefab, Node* parent, bool activate) {
    stack_.push_back(&prefab);
    BuildNode(prefab.Root(), parent, prefab, nullptr, "");
    stack_.pop_back();
    if (!failed_) ResolveReferences();
    // Tested again because resolving references can fail too. top_ is still null when the error
    // came before the first node was created.
    if (failed_) {
      // Nothing was activated, so no component has run a hook and the tree can go at once.
      if (top_) world_.DestroyImmediate(top_);
      return nullptr;
    }
    if (activate) top_->SetActive(topActive_);
    return top_;
  }

 private:
  void Error(const std::string& message) {
    Log::Error("{}", message);
    failed_ = true;
  }

  // `fileRoot` is the root of the file `node` belongs to, null for that root itself.
  Node* BuildNode(const json& j, Node* parent, const Prefab& file, Node* fileRoot, const std::string& parentPath) {
    const std::string& source = file.SourceName();
    // The root enters with depth_ 0, so 128 levels pass and the 129th is refused. A node that
    // nests a prefab uses two levels, one for itself and one for the nested file's root, although
    // both end up as the same node.
    if (depth_ >= kMaxDepth) {
      Error(fmt::format("{}: the tree is more than {} levels deep", source, kMaxDepth));
      return nullptr;
    }
    // The count is kept here, around the call, so that the many early returns of BuildNodeAt can
    // not leave it unbalanced.
    ++depth_;
    Node* built = BuildNodeAt(j, parent, file, fileRoot, parentPath);
    --depth_;
    return built;
  }

  // Creates the node, or takes the finished root of a nested prefab, then puts this file's fields,
  // components and children on it. For a nested node that order is what lets the outer file
  // override the inner one.
  Node* BuildNodeAt(const json& j, Node* parent, const Prefab& file, Node* fileRoot, const std::string& parentPath) {
    const std::string& source = file.SourceName();
    const std::string under = parentPath.empty() ? "at the top" : "under '" + parentPath + "'";
    if (!j.is_object()) {
      Error(fmt::format("{}: the node {} is not an object", source, under));
      return nullptr;
    }
    std::string name;
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string() || it->get<std::string>().empty()) {
        Error(fmt::format("{}: the node {}: 'name' must be a non-empty string", source, under));
        return nullptr;
      }
      name = it->get<std::string>();
    }

    Node* node = nullptr;
    if (auto it = j.find("prefab"); it != j.end()) {
      node = BuildNested(*it, parent, file, parentPath, name);
      if (!node) return nullptr;
      // Without a 'name' here the nested root keeps the name from its own file.
      if (!name.empty()) node->SetName(name);
    } else {
      if (name.empty()) {
        Error(fmt::format("{}: the node {} has no 'name'", source, under));
        return nullptr;
      }
      node = parent ? parent->CreateChild(name) : world_.CreateNode(name);
      // The first node created is the root of the whole tree, even when it comes from a nested
      // file. It is switched off before it gets components, so they are all added under an
      // inactive root.
      if (!top_) {
        top_ = node;
        node->SetActive(false);
      }
    }
    // Components listed beside "prefab" belong to the outer file, so their references start at the
    // outer root, while those inside the nested file were queued with the nested root.
    if (!fileRoot) fileRoot = node;
    // This path is for messages and starts with the root's own name: "Vehicle/Weapon" here is the
    // node a reference field calls "Weapon".
    const std::string path = parentPath.empty() ? node->Name() : parentPath + "/" + node->Name();
    const std::string context = fmt::format("{}: node '{}'", source, path);

    FieldReader fields(j, context);
    // Both keys were taken straight from the JSON above; reading them again marks them as used, so
    // UnreadKeys does not report them.
    fields.Json("name");
    fields.Json("prefab");
    if (fields.Has("active")) {
      bool active = fields.Bool("active", true);
      // The root's wanted state is only noted, for Build to apply at the end. An outer file gets
      // here after the file it nests, so its value wins.
      if (node == top_) {
        topActive_ = active;
      } else {
        node->SetActive(active);
      }
    }
    if (fields.Has("layer")) {
      const json& layer = fields.Json("layer");
      int index = layer.is_string() ? Layers::NameToLayer(layer.get<std::string>()) : -1;
      if (!layer.is_string()) {
        fields.Fail("layer", "expected a layer name");
      } else if (index < 0) {
        fields.Fail("layer", fmt::format("unknown layer '{}'", layer.get<std::string>()));
      } else {
        node->SetLayer(index);
      }
    }
    // A key that is absent leaves the node as it is, which keeps the values a nested prefab has
    // already set.
    if (fields.Has("tag")) node->SetTag(fields.String("tag", node->Tag()));
    if (fields.Has("position")) node->SetLocalPosition(fields.Vec3("position", node->LocalPosition()));
    if (fields.Has("rotation")) node->SetLocalRotation(fields.Quat("rotation", node->LocalRotation()));
    if (fields.Has("scale")) node->SetLocalScale(fields.Vec3("scale", node->LocalScale()));
    const json& components = fields.Json("components");
    const json& children = fields.Json("children");
    if (!components.is_null() && !components.is_array()) fields.Fail("components", "expected a list");
    if (!children.is_null() && !children.is_array()) fields.Fail("children", "expected a list");
    // An unknown key only warns, while a wrong value refuses the tree. This has to follow the last
    // read above, or valid keys would be reported as unknown.
    for (const auto& key : fields.UnreadKeys()) Log::Warning("{}: unknown key '{}' ignored", context, key);
    if (fields.HasErrors()) {
      for (const auto& e : fields.Errors()) Error(e);
      return nullptr;
    }

    if (components.is_array()) {
      for (const auto& c : components) {
        if (!AddComponent(c, *node, context, fileRoot)) return nullptr;
      }
    }
    if (children.is_array()) {
      for (const auto& child : children) {
        if (!BuildNode(child, node, file, fileRoot, path)) return nullptr;
      }
    }
    return node;
  }

  Node* BuildNested(const json& ref, Node* parent, const Prefab& file, const std::string& parentPath,
                    const std::string& name) {
    const std::string prefabName = ref.is_string() ? ref.get<std::string>() : std::string();
    const std::string shown = name.empty() ? prefabName : name;
    const std::string path = parentPath.empty() ? shown : parentPath + "/" + shown;
    if (prefabName.empty()) {
      Error(fmt::format("{}: node '{}', field 'prefab': expected a prefab name", file.SourceName(), path));
      return nullptr;
    }
    // This pointer keeps the nested file alive while stack_ holds its raw address and the
    // recursion reads its JSON.
    std::shared_ptr<const Prefab> nested = resolver_ ? resolver_(prefabName) : nullptr;
    if (!nested) {
      Error(fmt::format("{}: node '{}': prefab '{}' not found", file.SourceName(), path, prefabName));
      return nullptr;
    }
    // Only files still being built are on the stack, so one prefab may appear many times side by
    // side, but A -> B -> A is refused. The comparison is by address and relies on the resolver
    // giving the same object for the same name; with fresh objects each time, the depth limit ends
    // the recursion.
    if (std::find(stack_.begin(), stack_.end(), nested.get()) != stack_.end()) {
      std::string chain;
      for (const Prefab* p : stack_) chain += p->SourceName() + " -> ";
      Error(fmt::format("{}: node '{}': prefab '{}' nests itself ({}{})", file.SourceName(), path, prefabName, chain,
                        nested->SourceName()));
      return nullptr;
    }
    // The nested tree has its own root: its references stay relative to it.
    stack_.push_back(nested.get());
    Node* node = BuildNode(nested->Root(), parent, *nested, nullptr, "");
    stack_.pop_back();
    return node;
  }

  // Attaches the component before reading its fields. On failure it stays on the node and goes
  // away with the tree.
  bool AddComponent(const json& c, Node& node, const std::string& nodeContext, Node* fileRoot) {
    auto type = c.is_object() ? c.find("type") : c.end();
    if (!c.is_object() || type == c.end() || !type->is_string()) {
      Error(fmt::format("{}: a component without a \"type\"", nodeContext));
      return false;
    }
    const std::string typeName = type->get<std::string>();
    const ComponentRegistry::Entry* entry = registry_.Find(typeName);
    if (!entry) {
      Error(fmt::format("{}: unknown component type '{}'", nodeContext, typeName));
      return false;
    }
    std::unique_ptr<Component> made = entry->factory();
    if (!made) {
      Error(fmt::format("{}: component type '{}' made nothing", nodeContext, typeName));
      return false;
    }
    Component* component = node.AddComponent(std::move(made));
    const std::string context = fmt::format("{}, component {}", nodeContext, typeName);
    FieldReader fields(c, context, fileRoot, &references_);
    fields.Json("type");
    const bool enabled = fields.Bool("enabled", true);
    if (entry->reader) {
      // An exception from a reader becomes an ordinary error, so Build still gets to remove the
      // partly built tree.
      try {
        entry->reader(*component, fields);
      } catch (const std::exception& e) {
        Error(fmt::format("{}: {}", context, e.what()));
        return false;
      }
    }
    if (fields.HasErrors()) {
      for (const auto& e : fields.Errors()) Error(e);
      return false;
    }
    for (const auto& key : fields.UnreadKeys()) Log::Warning("{}: field '{}' is not used", context, key);
    // Applied last, after the reader has filled in the component.
    if (!enabled) component->SetEnabled(false);
    return true;
  }

  // Carries on after a failed reference, so one run logs the broken references of the whole tree
  // together.
  void ResolveReferences() {
    for (auto& ref : references_) {
      std::vector<Node*> nodes;
      for (const auto& p : ref.paths) {
        Node* n = p == "." ? ref.root : ref.root->Find(p);
        if (!n) {
          Error(fmt::format("{}: node '{}' not found", ref.context, p));
          break;
        }
        nodes.push_back(n);
      }
      // The break above leaves fewer nodes than paths; a partly resolved list never reaches apply.
      if (nodes.size() != ref.paths.size()) continue;
      std::string error;
      try {
        error = ref.apply(nodes, ref.paths);
      } catch (const std::exception& e) {
        error = e.what();
      }
      if (!error.empty()) Error(fmt::format("{}: {}", ref.context, error));
    }
  }

  World& world_;
  const ComponentRegistry& registry_;
  const PrefabResolver& resolver_;
  std::vector<PendingReference> references_;
  std::vector<const Prefab*> stack_;  // the files being built, outermost first
  Node* top_ = nullptr;
  bool topActive_ = true;
  bool failed_ = false;
  int depth_ = 0;  // nodes being built, the outermost file's root first
};

}  // namespace

// The builder creates the root through the parent but destroys a failed tree through `world`, so
// the two must agree.
Node* PrefabInstantiator::Instantiate(const Prefab& prefab, World& world, const InstantiateOptions& options) const {
  if (options.parent && &options.parent->GetWorld() != &world) {
    Log::Error("{}: the parent node '{}' belongs to another world", prefab.SourceName(), options.parent->Name());
    return nullptr;
  }
  TreeBuilder builder(world, registry_, resolver_);
  return builder.Build(prefab, options.parent, options.activate);
}

}  // namespace eng
