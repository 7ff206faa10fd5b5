#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/set_aside_names.h"
#include "platform/storage.h"

namespace platform {

// Files in one folder on disk. A write goes to a temporary file beside the
// target and is renamed over it, so a crash leaves the old file or the new one.
class FileStorage : public Storage {
 public:
  // Creates the folder when it is missing.
  explicit FileStorage(std::filesystem::path dir, WallClock clock = wall_clock_now);

  // Never waits on a FIFO or a device: only a regular file (or a link to one) is read.
  // The first read of a file also removes the temporaries that a write of it
  // killed before its rename left behind: the game writes synchronously on
  // one thread, so none of them is in use then.
  ReadResult read(const std::string& file, std::size_t max_bytes) override;
  // False, with the old file untouched, when the new text is not safely on disk.
  bool write(const std::string& file, const std::string& text) override;
  // One write and one fsync: the file is there already, so its folder needs no sync.
  bool append(const std::string& file, const std::string& text) override;
  bool set_aside(const std::string& file, const std::string& new_name) override;
  // Renames whatever has the name, a link or a FIFO itself, never what a link points to.
  SetAsideResult set_aside_stamped(const std::string& file, const std::string& label,
                                   std::size_t keep) override;
  std::string location() const override { return dir_.string(); }

 private:
  // Names are plain file names inside the folder, never paths.
  static bool valid_name(const std::string& name);
  std::vector<std::string> names() const;
  void remove_temporaries(const std::string& file);
  bool sync_dir() const;

  std::filesystem::path dir_;
  WallClock clock_;
  std::set<std::string> swept_;
};

}  // namespace platform
