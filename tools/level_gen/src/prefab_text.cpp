/*
 * Turns a node tree into text by recursion. Node lays out one node over several lines and calls
 * itself for children, while Compact puts any other value on a single line. Both append to one
 * shared string and keep the tree's key order, so equal trees give equal text, which a
 * byte-for-byte comparison relies on.
 */
#include "prefab_text.h"

namespace levelgen {

using json = nlohmann::ordered_json;

namespace {

void Compact(const json& v, std::string& out) {
  if (v.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      // Dumping the key as a JSON string adds the quotes and escapes.
      out += json(it.key()).dump();
      out += ": ";
      Compact(it.value(), out);
    }
    out += '}';
  } else if (v.is_array()) {
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i > 0) out += ", ";
      Compact(v[i], out);
    }
    out += ']';
  } else {
    out += v.dump();
  }
}

// Writes its own leading pad but no final newline, so the caller can put a comma straight after
// the brace. With indent 0 the fields start at column 2, a child's brace at 4 and the child's
// fields at 6.
void Node(const json& node, int indent, std::string& out) {
  const std::string pad(indent, ' ');
  out += pad + "{\n";
  bool first = true;
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += pad + "  " + json(it.key()).dump() + ": ";
    const json& v = it.value();
    // An empty list falls through to Compact and stays "[]" on the field's line.
    if ((it.key() == "components" || it.key() == "children") && v.is_array() && !v.empty()) {
      out += "[\n";
      for (size_t i = 0; i < v.size(); ++i) {
        if (i > 0) out += ",\n";
        if (it.key() == "children") {
          Node(v[i], indent + 4, out);
        } else {
          out += pad + "    ";
          Compact(v[i], out);
        }
      }
      out += "\n" + pad + "  ]";
    } else {
      Compact(v, out);
    }
  }
  out += "\n" + pad + "}";
}

}  // namespace

std::string PrefabText(const json& root) {
  std::string out;
  Node(root, 0, out);
  out += '\n';
  return out;
}

}  // namespace levelgen
