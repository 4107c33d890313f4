// A dictionary of named values whose keys carry their value type: a key is declared once, with its text
// and its type together, and Set/Find/Get take the key, so a caller neither spells the text nor casts.
// The type check happens here alone: a value of another type reads as absent and is logged once (until the
// key is set again). `Domain` keeps the dictionaries apart (a UI key does not fit an entity dictionary) and
// names them in the log (`static constexpr std::string_view kName`).
//
//   struct Keys { static constexpr fw::TypedKey<int, MyDomain> LevelId{"LevelId"}; };
//   data.Set(Keys::LevelId, 3);
//   int id = data.Get(Keys::LevelId, -1);
#pragma once

#include <any>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace fw {

template <typename T, typename Domain>
struct TypedKey {
  using Value = T;
  std::string_view name;
  // Another key of the same text carries a value of another type, and each reader takes only its own:
  // a value of the other kind is then skipped without a message.
  bool sharesName = false;
};

// The untyped store behind TypedData: text to value, and the keys already reported.
class TypedDataStore {
 public:
  bool Contains(std::string_view name) const { return values_.find(name) != values_.end(); }
  bool Erase(std::string_view name);
  void Clear();
  bool Empty() const { return values_.empty(); }
  size_t Size() const { return values_.size(); }

 protected:
  // The value under `name` for writing, made when absent; a new value is reported afresh.
  std::any& Slot(std::string_view name);
  const std::any* FindSlot(std::string_view name) const;
  // Logs, once per value, that the value under `name` is not the `wanted` type.
  void ReportOtherType(std::string_view domain, std::string_view name, const std::type_info& held,
                       const std::type_info& wanted) const;

 private:
  std::map<std::string, std::any, std::less<>> values_;
  mutable std::set<std::string, std::less<>> reported_;
};

template <typename Domain>
class TypedData : public TypedDataStore {
 public:
  template <typename T>
  using Key = TypedKey<T, Domain>;

  // The value takes the key's type here, so a number written 3 fits a float key.
  template <typename T>
  void Set(const Key<T>& key, std::type_identity_t<T> value) {
    Slot(key.name) = std::move(value);
  }
  // Sets the value unless the key is already there (with a value of any type); true when it set it.
  template <typename T>
  bool SetDefault(const Key<T>& key, std::type_identity_t<T> value) {
    if (Contains(key.name)) return false;
    Set(key, std::move(value));
    return true;
  }

  // The value, or null when the key is absent or holds another type.
  template <typename T>
  const T* Find(const Key<T>& key) const {
    const std::any* held = FindSlot(key.name);
    if (!held) return nullptr;
    if (const T* value = std::any_cast<T>(held)) return value;
    if (!key.sharesName) ReportOtherType(Domain::kName, key.name, held->type(), typeid(T));
    return nullptr;
  }
  template <typename T>
  T Get(const Key<T>& key, std::type_identity_t<T> fallback = T()) const {
    const T* value = Find(key);
    return value ? *value : fallback;
  }
  // Whether the key holds a value of its type.
  template <typename T>
  bool Has(const Key<T>& key) const {
    return Find(key) != nullptr;
  }
  template <typename T>
  bool Remove(const Key<T>& key) {
    return Erase(key.name);
  }
};

}  // namespace fw
