#pragma once

#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

// What the server said: its status and JSON body, or status 0 and why there
// was no answer at all.
struct ApiAnswer {
  int status = 0;
  nlohmann::json body;
  std::string error;
  bool answered() const { return status != 0; }
  bool ok() const { return status >= 200 && status < 300; }
  // The refusal's own reason, or the status alone, for the log.
  std::string reason() const;
};

struct ClientTimeouts {
  std::chrono::milliseconds connect{2000};
  std::chrono::milliseconds answer{5000};
};

// The leaderboard server's API, one request at a time, each bounded by the
// timeouts. Every call blocks: it belongs on a worker thread.
class LeaderboardClient {
 public:
  LeaderboardClient(const std::string& base_url, ClientTimeouts timeouts);

  ApiAnswer health();
  ApiAnswer create_player(const std::string& display_name);
  // A few seeds for games the server will rank, each with its ticket.
  ApiAnswer seeds(const std::string& token);
  // A score with the log of the game that reached it.
  ApiAnswer submit(const std::string& board, const std::string& token, long long score,
                   const std::string& log);
  ApiAnswer top(const std::string& board, int limit);
  // Today's daily seed with its ticket and the player's streak.
  ApiAnswer daily(const std::string& token);
  // A finished daily run with its log, for the board of its date.
  ApiAnswer submit_daily(const std::string& date, const std::string& token, long long score,
                         const std::string& log);
  ApiAnswer standing(const std::string& board, const std::string& player_id);
  // A daily board's best runs, and a player's run on it.
  ApiAnswer daily_top(const std::string& date, int limit);
  ApiAnswer daily_standing(const std::string& date, const std::string& player_id);
  // Where the server's backup of the player's game stands, and whether it is
  // further along than a game on `ticket` with `events` (no ticket: no comparison).
  ApiAnswer backup_stage(const std::string& token, const std::string& ticket, std::size_t events);
  ApiAnswer backup(const std::string& token);
  ApiAnswer make_transfer(const std::string& token);
  ApiAnswer redeem_transfer(const std::string& code);
  // Cuts a request in flight short; safe from another thread.
  void stop() { client_.stop(); }

 private:
  ApiAnswer answer_of(const httplib::Result& result) const;
  static std::string board_path(const std::string& board);

  httplib::Client client_;
};

}  // namespace platform
