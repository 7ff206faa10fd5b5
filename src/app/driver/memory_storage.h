#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/set_aside_names.h"
#include "platform/storage.h"

namespace app {

// Files kept in memory: for runs whose save need not outlive them (an
// autoplay without a data folder, a test's twin of a real run). Every
// write is also kept in order, so a test can tell which saves were made.
class MemoryStorage : public platform::Storage {
 public:
  explicit MemoryStorage(platform::WallClock clock = platform::wall_clock_now)
      : clock_(std::move(clock)) {}

  platform::ReadResult read(const std::string& file, std::size_t max_bytes) override;
  bool write(const std::string& file, const std::string& text) override;
  bool set_aside(const std::string& file, const std::string& new_name) override;
  platform::SetAsideResult set_aside_stamped(const std::string& file, const std::string& label,
                                             std::size_t keep) override;
  std::string location() const override { return "(memory)"; }

  // Sets a file's text without counting it as a write.
  void put(const std::string& file, const std::string& text) { files_[file] = text; }
  // The texts written to `file`, oldest first, when keeping them was asked for.
  const std::vector<std::string>& writes() const { return writes_; }
  void keep_writes_of(const std::string& file) { kept_ = file; }

 private:
  platform::WallClock clock_;
  std::map<std::string, std::string> files_;
  std::string kept_;
  std::vector<std::string> writes_;
};

}  // namespace app
