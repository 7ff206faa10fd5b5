#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "platform/set_aside_names.h"
#include "platform/storage.h"

namespace web {

// Where the page keeps each file: localStorage in the browser, a map in tests.
class FileMirror {
 public:
  virtual ~FileMirror() = default;
  // Stores the text under the name, or removes the name when `text` is null;
  // false when the browser refused (a full or disabled storage).
  virtual bool store(const std::string& file, const std::string* text) = 0;
};

// Files held as strings, each change handed to the page's mirror at once, so
// a write only counts as done once the page has kept it.
class MemoryStorage : public platform::Storage {
 public:
  explicit MemoryStorage(FileMirror& mirror, platform::WallClock clock = platform::wall_clock_now)
      : mirror_(mirror), clock_(std::move(clock)) {}

  // The page's own copy, as read at start; not mirrored back.
  void put(const std::string& file, std::string text);
  // The file's text, or null when there is none.
  const std::string* get(const std::string& file) const;

  platform::ReadResult read(const std::string& file, std::size_t max_bytes) override;
  bool write(const std::string& file, const std::string& text) override;
  bool set_aside(const std::string& file, const std::string& new_name) override;
  // The page must have put its older copies too, or they are never pruned.
  platform::SetAsideResult set_aside_stamped(const std::string& file, const std::string& label,
                                             std::size_t keep) override;
  std::string location() const override { return "the browser's localStorage"; }

 private:
  FileMirror& mirror_;
  platform::WallClock clock_;
  std::map<std::string, std::string> files_;
};

}  // namespace web
