#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "rules/game_log.h"
#include "server/daily_store.h"
#include "server/refusal.h"
#include "server/store.h"
#include "server/tokens.h"

namespace server {

// A finished daily run a signed-in player sends to the board of its day.
struct DailyRun {
  long long day = 0;
  std::string player_id;
  long long score = 0;
  rules::GameLog log;
};

// When the run is sent, by the server's clock, and the rate counters it counts on.
struct DailyTerms {
  long long today = 0;
  long long now_seconds = 0;
  Counter address;
  Counter player;
};

// The run a request body describes, as read_submission reads a score.
std::variant<DailyRun, Refusal> read_daily_run(std::string_view body, long long day,
                                               std::string player_id);

// Takes a run on the day's seed, replayed to its game over with nothing from
// outside the rules, on its day or the day after (a run finished offline):
// ranked when it is the player's first of the day or that same run again,
// else practice. 422 for a board closed or not yet open, a log of another day
// or no daily at all, a seed or ticket not the day's, an illegal replay (a
// video, a gift, a continue, a start balance), a run not ended, a score the
// replay does not reach; 401 for an unknown player; 429 over a rate. A
// refusal stores nothing.
std::variant<DailySubmitted, Refusal> accept_daily_run(DailyStore& store, const SigningKey& key,
                                                       const DailyRun& run,
                                                       const DailyTerms& terms);

}  // namespace server
