#pragma once

#include <cstddef>
#include <string>

namespace platform {

struct ReadResult {
  enum class Status { Ok, Missing, TooLarge, Error };
  Status status = Status::Missing;
  std::string text;
};

// Whole files in the app's private data folder. File names are the game's
// own constants, never outside input.
class Storage {
 public:
  virtual ~Storage() = default;
  virtual ReadResult read(const std::string& file, std::size_t max_bytes) = 0;
  // Replaces the file as a whole or not at all; false when it could not.
  virtual bool write(const std::string& file, const std::string& text) = 0;
  // Moves a damaged file aside under a new name; false when it could not.
  virtual bool set_aside(const std::string& file, const std::string& new_name) = 0;
  // Where the files live, for the log and the README.
  virtual std::string location() const = 0;
};

}  // namespace platform
