// Feeds arbitrary text to the game log reader and what it reads to the
// replay, as the server does with every submission: under the server's
// limits and under none. Checks that a log reads back from its own text and
// that the limits only ever stop a game, never change how it plays.
#include <cstdint>
#include <string_view>

#include "data/catalogue.h"
#include "data/globals.h"
#include "invariant.h"
#include "rules/game_log.h"
#include "rules/replay.h"

namespace {

void check_replay(const rules::Replay& r, const rules::GameLog& log) {
  check(r.legal == r.error.empty(), "a refusal names its step, a legal game none");
  check(r.start_balance == log.balance, "the replay starts from the header's balance");
  check(r.score >= 0 && r.reached >= r.score, "the score reached is the highest score");
  check(r.balance >= 0 && r.earned >= 0, "diamond counts are not negative");
  check(r.turns >= 0 && r.gifts >= 0 && r.continues >= 0, "counts are not negative");
  check(in(r.max_block, 0, data::kBlockCount), "the highest block is a block id or 0");
  for (int lane = 0; lane < data::kLanes; ++lane) {
    for (int row = 0; row < data::kRows; ++row) {
      const int block = data::block_at(r.board, lane, row);
      if (data::is_playing_cell(lane, row))
        check(in(block, 0, data::kBlockCount), "a cell holds a block id or 0");
      else
        check(block == 0, "the border is empty");
    }
  }
}

// The bounds change only where a game is stopped: one legal under them is
// the same game without them.
void check_same_game(const rules::Replay& bounded, const rules::Replay& free) {
  check(free.legal, "a game legal under the server's limits is legal without them");
  check(bounded.score == free.score && bounded.reached == free.reached &&
            bounded.turns == free.turns && bounded.max_block == free.max_block &&
            bounded.balance == free.balance && bounded.earned == free.earned &&
            bounded.gifts == free.gifts && bounded.continues == free.continues &&
            bounded.board == free.board && bounded.numbers == free.numbers,
        "the limits change the game they allow");
  const rules::ReplayLimits limits;
  check(bounded.start_balance <= limits.start_balance && bounded.earned <= limits.earned_per_game &&
            bounded.continues <= limits.continues_per_game,
        "a legal game keeps within the server's limits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const rules::ParsedLog parsed = rules::parse_log(text);
  if (!parsed.log) {
    check(!parsed.error.empty(), "a refused log says why");
    return 0;
  }
  const rules::GameLog& log = *parsed.log;

  const rules::ParsedLog again = rules::parse_log(rules::to_text(log));
  check(again.log.has_value(), "a log's own text reads");
  check(again.log->seed == log.seed && again.log->balance == log.balance &&
            again.log->ticket == log.ticket,
        "the header reads back unchanged");
  check(again.log->events == log.events, "the events read back unchanged");

  const rules::Replay bounded = rules::replay(log, rules::ReplayLimits{});
  const rules::Replay free = rules::replay(log, rules::ReplayLimits::trusting());
  check_replay(bounded, log);
  check_replay(free, log);
  if (bounded.legal) check_same_game(bounded, free);
  return 0;
}
