#pragma once

#include <filesystem>
#include <string>

#include "platform/storage.h"

namespace platform {

// Files in one folder on disk. A write goes to a temporary file beside the
// target and is renamed over it, so a crash leaves the old file or the new one.
class FileStorage : public Storage {
 public:
  // Creates the folder when it is missing.
  explicit FileStorage(std::filesystem::path dir);

  ReadResult read(const std::string& file, std::size_t max_bytes) override;
  // False, with the old file untouched, when the new text is not safely on disk.
  bool write(const std::string& file, const std::string& text) override;
  bool set_aside(const std::string& file, const std::string& new_name) override;
  std::string location() const override { return dir_.string(); }

 private:
  // Names are plain file names inside the folder, never paths.
  static bool valid_name(const std::string& name);
  bool sync_dir() const;

  std::filesystem::path dir_;
};

}  // namespace platform
