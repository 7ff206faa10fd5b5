#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/set_aside_names.h"
#include "platform/storage.h"

namespace platform {

// Where else a memory storage keeps its files: the page's store in the
// browser, a map in tests.
class FileMirror {
 public:
  virtual ~FileMirror() = default;
  // Stores the text under the name, or removes the name when `text` is null;
  // false when the other side refused (a full or disabled storage).
  virtual bool store(const std::string& file, const std::string* text) = 0;
  // Adds the text at the end of the name's text, as kept; false when refused.
  virtual bool append(const std::string& file, const std::string& text) = 0;
};

// Files held as strings: for runs whose save need not outlive them (an
// autoplay without a data folder, a test's twin of a real run) and, with a
// mirror, for the browser page, where a change only counts as done once the
// mirror has kept it.
class MemoryStorage : public Storage {
 public:
  explicit MemoryStorage(WallClock clock = wall_clock_now, FileMirror* mirror = nullptr,
                         std::string where = "(memory)");

  // Sets a file's text as found at start: neither mirrored nor counted as a write.
  void put(const std::string& file, std::string text);
  // The file's text, or null when there is none.
  const std::string* get(const std::string& file) const;
  // The texts written to `file`, oldest first, when keeping them was asked
  // for; an append counts as a write of the whole text it makes.
  const std::vector<std::string>& writes() const { return writes_; }
  void keep_writes_of(const std::string& file) { kept_ = file; }

  ReadResult read(const std::string& file, std::size_t max_bytes) override;
  bool write(const std::string& file, const std::string& text) override;
  bool append(const std::string& file, const std::string& text) override;
  bool set_aside(const std::string& file, const std::string& new_name) override;
  // Older copies must have been put too, or they are never pruned.
  SetAsideResult set_aside_stamped(const std::string& file, const std::string& label,
                                   std::size_t keep) override;
  std::string location() const override { return where_; }

 private:
  bool mirror(const std::string& file, const std::string* text);

  WallClock clock_;
  FileMirror* mirror_;
  std::string where_;
  std::map<std::string, std::string> files_;
  std::string kept_;
  std::vector<std::string> writes_;
};

}  // namespace platform
