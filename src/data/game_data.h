#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "data/globals.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace data {

// The save file: the twelve progress fields of Globals as one JSON object.
class GameData {
 public:
  static constexpr const char* kFileName = "mn6.json";
  // A save file is a few kilobytes; anything past this is damaged.
  static constexpr std::size_t kMaxBytes = 1024 * 1024;
  // Copies of a file the game could not load that are kept, of each kind.
  static constexpr std::size_t kKeptCopies = 3;

  enum class LoadOutcome { Loaded, NoFile, Corrupted, Unreadable };

  GameData(platform::Storage& storage, platform::Log& log) : storage_(storage), log_(log) {}

  // Runs just before each save is written, for what must be on disk first.
  std::function<void()> before_save;
  // The record as a save must hold it (the game at its last rest point);
  // unset, the record as it is.
  std::function<Globals()> at_rest;

  // Replaces the file with the twelve fields; false, with one log line and the old file kept,
  // when it could not. A file the last load could not read or found corrupted is first moved
  // aside as a copy of its own, with one log line naming it; when it cannot be, nothing is saved.
  bool save_game(const Globals& g);
  // Sets the twelve fields from the file; each member that is missing or impossible keeps its
  // field and logs one line naming the key. A file that is not loaded stays where it is until
  // the next save, so that quitting first keeps it as it was.
  LoadOutcome load_game(Globals& g);
  // The turn end: save, then read back only when the save went through, so a failed write
  // never brings back an older file.
  bool save_and_reload(Globals& g);
  // Applies the text of a file that exists, as load_game does.
  LoadOutcome load_from_text(const std::string& text, Globals& g);

  // The file's text for the twelve fields, members in their fixed order.
  static std::string save_text(const Globals& g);

 private:
  LoadOutcome load_file(Globals& g);
  // Moves aside the file the last load left, if any; false when it is still in the way.
  bool set_aside_unloaded();

  platform::Storage& storage_;
  platform::Log& log_;
  // The kind of copy the file in place becomes before the next save ("unread", "corrupt"),
  // or empty when the file was loaded or there is none.
  std::string unloaded_;
};

}  // namespace data
