#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/game_transfer.h"

namespace platform {

// Reports of the game-services platform; they arrive on the main loop.
class GameServicesListener {
 public:
  virtual ~GameServicesListener() = default;
  virtual void on_sign_in_succeeded(const std::string& profile_json) = 0;
  virtual void on_sign_in_failed(int error_code) = 0;
  virtual void on_score_submitted(const std::string& leaderboard) = 0;
  virtual void on_score_submit_failed(const std::string& leaderboard) = 0;
};

// A seed of the server's, for a game it will rank: the ticket is its proof.
struct IssuedSeed {
  std::uint64_t seed = 0;
  std::string ticket;
};

// The day's run, the same for every player: the seed of the server's UTC day
// ("YYYY-MM-DD") with the ticket that proves it.
struct DailySeed {
  std::string date;
  std::uint64_t seed = 0;
  std::string ticket;
  // Days in a row with a daily run once today's is played, as the server keeps them.
  int streak = 1;
  // Today's ranked run is in: another run today is practice.
  bool played = false;
  // Seconds from the server's answer to the next day's run; 0 when not told.
  long long next_in_seconds = 0;

  friend bool operator==(const DailySeed&, const DailySeed&) = default;
};

// A line of a daily board.
struct DailyRow {
  std::size_t rank = 0;
  std::string player;
  long long score = 0;
  bool mine = false;
};

// One day's board: its best runs, then the player's own when below them.
struct DailyBoard {
  std::string date;
  std::vector<DailyRow> rows;
};

class GameServices {
 public:
  virtual ~GameServices() = default;
  virtual bool available() const = 0;
  virtual void initialise(bool a, bool b, bool c, const std::string& d) = 0;
  // Subscribing the same listener again adds no second delivery.
  virtual void subscribe(GameServicesListener* listener) = 0;
  virtual void unsubscribe(GameServicesListener* listener) = 0;
  virtual bool is_signed_in() = 0;
  virtual void sign_in() = 0;
  virtual void submit_score(const std::string& leaderboard, long long score) = 0;
  virtual void show_leaderboard(const std::string& leaderboard) = 0;
  // A seed the service issued for the next game, used once; none when it has
  // none at hand (offline, or a service that ranks any game).
  virtual std::optional<IssuedSeed> take_seed() { return std::nullopt; }
  // True when only games begun from an issued seed are ranked.
  virtual bool ranks_issued_seeds_only() const { return false; }
  // Today's daily run when the service has it (it needs the server); none offline.
  virtual std::optional<DailySeed> daily_seed() { return std::nullopt; }
  // The day may have turned: today's daily is asked for again, and daily_seed()
  // gives the answer once it has come.
  virtual void refresh_daily() {}
  // Today's board and the day before's, told to `done` on the main loop;
  // none from a service without a server.
  virtual void daily_boards(std::function<void(std::vector<DailyBoard>)> done) { done({}); }
  // A finished daily run for its day's board, with its log; a service that
  // cannot send it now keeps it until it can.
  virtual void submit_daily(const std::string& /*date*/, long long /*score*/,
                            const std::string& /*log*/) {}
  // Moving the game to another device; none for a service without a server.
  virtual GameTransfer* transfer() { return nullptr; }
};

}  // namespace platform
