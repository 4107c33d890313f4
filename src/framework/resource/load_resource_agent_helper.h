// The step that reads one file's bytes for the resource manager. Packed modes replace it (a helper
// that descrambles a pack as it reads it); everything around the read stays the manager's.
#pragma once

#include <string>

namespace fw {

class LoadResourceAgentHelper {
 public:
  virtual ~LoadResourceAgentHelper() = default;
  // Fills `bytes` with the whole file; on failure answers false and says why in `error`.
  virtual bool ReadFile(const std::string& fullPath, std::string& bytes, std::string& error) = 0;
};

// Reads the file as it is on disk.
class DefaultLoadResourceAgentHelper final : public LoadResourceAgentHelper {
 public:
  bool ReadFile(const std::string& fullPath, std::string& bytes, std::string& error) override;
};

}  // namespace fw
