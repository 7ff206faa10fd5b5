#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace platform {

struct ReadResult {
  enum class Status { Ok, Missing, TooLarge, Error };
  ReadResult(Status s = Status::Missing, std::string t = {}, std::string w = {})
      : status(s), text(std::move(t)), why(std::move(w)) {}
  Status status;
  std::string text;
  // Why an Error, for the log, when the storage can tell ("mn6.json is a FIFO, ...").
  std::string why;
};

struct SetAsideResult {
  enum class Status { Moved, Missing, Failed };
  Status status = Status::Failed;
  std::string name;  // the copy's, when moved
};

// Whole files in the app's private data folder. File names are the game's
// own constants, never outside input.
class Storage {
 public:
  virtual ~Storage() = default;
  virtual ReadResult read(const std::string& file, std::size_t max_bytes) = 0;
  // Replaces the file as a whole or not at all; false when it could not.
  virtual bool write(const std::string& file, const std::string& text) = 0;
  // Adds the text at the end of a file that exists, durably; false when the file is missing or
  // the text is not safely kept, in which case a part of it may have landed.
  virtual bool append(const std::string& file, const std::string& text) = 0;
  // Moves a damaged file aside under a new name; false when it could not.
  virtual bool set_aside(const std::string& file, const std::string& new_name) = 0;
  // Moves the file aside under a name of its own, "file.label-YYYYMMDD-HHMMSS"
  // (see set_aside_names.h), and removes the oldest such copies past `keep`.
  virtual SetAsideResult set_aside_stamped(const std::string& file, const std::string& label,
                                           std::size_t keep) = 0;
  // Where the files live, for the log and the README.
  virtual std::string location() const = 0;
};

}  // namespace platform
