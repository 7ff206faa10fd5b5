#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/globals.h"
#include "platform/services.h"
#include "rules/game_log.h"

namespace screen {

// A game as one file a player can carry: its log, one choice a line, and
// last the save it leads to on a line of its own, for reading. The log
// alone is what counts: a game is taken from its replay, never its save.
class GameFile {
 public:
  // In the data folder, for the window; the page downloads the same text.
  static constexpr const char* kFileName = "blockrise-game.txt";
  static constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;
  // What the device's save and log become when a game is put in their place.
  static constexpr const char* kKeptLabel = "replaced";

  static std::string text_of(const rules::GameLog& log, const data::Globals& at_rest);

  // Puts the game of `text` (a file's text, or a bare log) in place of the
  // device's, to be taken up at the game screen's next start: the device's
  // save and log are first kept as copies of their own, then the log is
  // written whole, then the save it leads to. A kill at any step leaves the
  // device's save in place (with a log that does not lead to it, it plays on
  // unlogged) or the new game whole. The error, with nothing changed but the
  // copies, names the line that fails.
  static std::optional<std::string> put_in_place(platform::Services& sv, const data::Globals& g,
                                                 std::string_view text);
};

}  // namespace screen
