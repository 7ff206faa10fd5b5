#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store.h"

namespace server {

// A player's days in a row with a ranked daily run, as of a day.
struct Streak {
  int days = 0;
  long long last = -1;  // the last day with a ranked run, -1 for none
};

// A finished daily run as the store took it: ranked when it was the player's
// first of that day, practice otherwise; the standing is the ranked run's.
struct DailySubmitted {
  enum class Outcome { Ranked, Practice, UnknownPlayer, AddressOverRate, PlayerOverRate };
  Outcome outcome = Outcome::Ranked;
  Standing standing;
  Streak streak;
  long long retry_after_ms = 0;  // when over a rate
};

// The daily boards in Redis. Keys:
//   blockrise:daily:<date>    sorted set, player id -> the score of their first
//                             run of that day; expires kDailyKeptDays after it
//   blockrise:daily-runs:<date> hash, player id -> the digest of the log of
//                             their ranked run, so the same run sent again is
//                             told apart from a later one; expires with the board
//   blockrise:streak:<player> hash: last (the last day with a ranked run),
//                             streak (days in a row to it), prev_last and
//                             prev_streak (the run of days before, for a day's
//                             run that arrives late); expires a week after
class DailyStore {
 public:
  explicit DailyStore(Store& store) : store_(store) {}

  // Ranks the run when the player has none on the day's board yet, and counts
  // the day into the streak; the ranked run itself (by its log's `digest`) is
  // ranked again, a later one is practice. Counts one hit on each rate counter
  // either way. `now_seconds` is the server's clock, from which the board's
  // expiry counts.
  DailySubmitted submit(long long day, std::string_view id, long long score,
                        std::string_view digest, long long now_seconds, const Counter& address,
                        const Counter& player);
  std::vector<Entry> top(long long day, int limit);
  std::optional<Standing> standing(long long day, std::string_view id);
  // The streak as it stands on `today`: broken when neither today nor
  // yesterday has a ranked run.
  Streak streak(std::string_view id, long long today);

  static std::string board_key(long long day);
  static std::string runs_key(long long day);
  static std::string streak_key(std::string_view id);
  // Days a board is kept after its own.
  static constexpr long long kDailyKeptDays = 3;

 private:
  Store& store_;
};

// The streak kept on `today`: its days while the last is today or yesterday.
Streak current_streak(const Streak& kept, long long today);

}  // namespace server
