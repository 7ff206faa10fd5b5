#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// The flows a rewarded video can be shown for that pay diamonds.
enum class VideoFor { PlayAd, AdBreak, Popup };
// How a video ended, as the advert service reported it; `Failed` when none came.
enum class VideoOutcome { Rewarded, Closed, Failed };

// One step of a game as its log keeps it: a choice of the player, or one of
// the few facts from outside that the rules cannot know (how a video ended,
// that an advert break began, where a gift's digits stopped). What follows
// from them (every block, the combo pay, the popup reward, the new blocks,
// the removal) is never written: the seed and the rules fix it.
struct Event {
  enum class Kind {
    Tutorial,  // the guided first game begins
    Shoot,     // a shot up lane `a`
    Smash,     // the hammer on cell (a, b)
    Swap,      // the swap of cells (a, b) and (c, d)
    Undo,      // the undo of the last shot
    Continue,  // the continue after game over
    Remove,    // the removed-block notice's OK: the smallest block leaves
    Popup,     // the new-block popup's choice: `a` 0 takes the reward, 1 asks for a video
    PlayAd,    // the play-ad button's video is on screen
    AdBreak,   // an advert break begins
    Video,     // the video for flow `a` (VideoFor) ended with `b` (VideoOutcome)
    Gift,      // the daily gift's digits stopped at `a`
  };
  Kind kind = Kind::Shoot;
  int a = 0;
  int b = 0;
  int c = 0;
  int d = 0;

  friend bool operator==(const Event&, const Event&) = default;
};

// A game from its start: the seed of its draws, the diamonds it began with,
// the server's ticket for the seed when it has one, and its steps in order.
// A daily run names its UTC day ("YYYY-MM-DD"); every other game leaves it empty.
struct GameLog {
  std::uint64_t seed = 0;
  std::int64_t balance = 0;
  std::string ticket{};
  std::vector<Event> events;
  std::string daily{};
};

// Whether `text` is a calendar day written "YYYY-MM-DD".
bool is_day(std::string_view text);

inline constexpr int kLogVersion = 2;

// The log as text: a header line, then one line per event, so a turn's
// events are appended to the file without rewriting it.
std::string header_line(const GameLog& log);
std::string event_line(const Event& e);
std::string to_text(const GameLog& log);

// At most this many events are read: more than any game plays.
inline constexpr std::size_t kMaxEvents = 1'000'000;
// Longer lines are neither a header nor an event.
inline constexpr std::size_t kMaxLineBytes = 1024;

// The text up to its last line's end: a line an append cut short is not yet
// part of the log.
std::string_view whole_lines(std::string_view text);

struct ParsedLog {
  std::optional<GameLog> log;
  std::string error;  // what is wrong, with the line, when there is no log
};
// Reads a log written by to_text (or by appending event lines to a header);
// anything else is refused with the reason, naming the first bad line.
ParsedLog parse_log(std::string_view text);

}  // namespace rules
