#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// One step of a game as its log keeps it: what the player did, where the
// game drew a next block, and the diamonds it says it earned. Block values
// never appear: the game's seed and the draws' order fix them.
struct Event {
  enum class Kind {
    Draw,      // a next block drawn from the game's draws
    Next,      // the tutorial's fixed next block `a`
    Shoot,     // a shot up lane `a`
    Smash,     // the hammer on cell (a, b)
    Swap,      // the swap of cells (a, b) and (c, d)
    Undo,      // the undo of the last shot
    Continue,  // the continue after game over
    Unlock,    // the new highest block's next blocks come into play
    Remove,    // the smallest block leaves the board
    Earn,      // `amount` diamonds from `source`: video, adbreak, popup, gift
    Combo,     // `amount` diamonds paid for a combo
    Balance,   // the balance of `amount` diamonds the game started with
  };
  Kind kind = Kind::Draw;
  int a = 0;
  int b = 0;
  int c = 0;
  int d = 0;
  std::int64_t amount = 0;
  std::string source{};

  friend bool operator==(const Event&, const Event&) = default;
};

// A game from its start: the seed of its draws and its steps in order.
struct GameLog {
  std::uint64_t seed = 0;
  std::vector<Event> events;
};

// The log as text: a header line with the seed, then one line per event,
// so a turn's events are appended to the file without rewriting it.
std::string header_line(std::uint64_t seed);
std::string event_line(const Event& e);
std::string to_text(const GameLog& log);

// At most this many events are read: more than any game plays.
inline constexpr std::size_t kMaxEvents = 1'000'000;

struct ParsedLog {
  std::optional<GameLog> log;
  std::string error;  // what is wrong, with the line, when there is no log
};
// Reads a log written by to_text (or by appending event lines to a header);
// anything else is refused with the reason.
ParsedLog parse_log(std::string_view text);

}  // namespace rules
