#include "screen/logged_game.h"

#include <algorithm>

#include "rules/replay.h"

namespace screen {

namespace {

bool game_begun(const data::Globals& g) {
  if (g.score != 0 || g.maxOcta != 0) return true;
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row)
      if (data::block_at(g.LanesArray, lane, row) != 0) return true;
  return false;
}

}  // namespace

LoggedGame::LoggedGame(data::Globals& g, platform::Services& sv, data::GameData& save,
                       rules::Turn& turn)
    : g_(g), sv_(sv), save_(save), turn_(turn) {
  turn_.keep_log(&record_);
  save_.before_save = [this] { write(); };
}

LoggedGame::~LoggedGame() {
  save_.before_save = nullptr;
  turn_.keep_log(nullptr);
}

bool LoggedGame::leads_to_loaded_game(const rules::GameLog& log) const {
  // Only whether the log reaches this game counts here; what it claims is the server's to judge.
  const rules::Replay r = rules::replay(log, rules::ReplayLimits::trusting());
  if (!r.legal || r.score != g_.score || r.max_block != g_.maxOcta || r.numbers != g_.numbers)
    return false;
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row)
      if (data::block_at(r.board, lane, row) != data::block_at(g_.LanesArray, lane, row))
        return false;
  return true;
}

void LoggedGame::pick_up() {
  const platform::ReadResult stored = sv_.storage.read(kFileName, kMaxBytes);
  if (stored.status == platform::ReadResult::Status::Missing && !game_begun(g_)) {
    start_new();
    return;
  }
  if (stored.status == platform::ReadResult::Status::Ok) {
    rules::ParsedLog parsed = rules::parse_log(stored.text);
    if (parsed.log && leads_to_loaded_game(*parsed.log)) {
      record_.resume(std::move(*parsed.log));
      written_ = record_.log().events.size();
      if (sv_.game_draws) turn_.use_draws(record_.draws());
      return;
    }
  }
  record_.stop();
  // Scripted play draws its own blocks: its logs never go online.
  if (sv_.game_draws)
    sv_.log.line(std::string("No game log leads to the saved game (") + kFileName +
                 "); its scores stay offline until a new game");
}

void LoggedGame::start_new() {
  std::uint64_t seed = 0;
  if (sv_.game_draws)
    for (int i = 0; i < 3; ++i)
      seed = (seed << 30) ^ static_cast<std::uint64_t>(sv_.random.pick(1 << 30));
  record_.start(seed, std::min(g_.myDiamonds, rules::ReplayLimits{}.start_balance));
  turn_.use_draws(sv_.game_draws ? static_cast<platform::Random&>(record_.draws()) : sv_.random);
  // On disk from its start, so a score submitted before the first save carries it.
  written_ = 0;
  write();
}

void LoggedGame::earned(const char* source, std::int64_t amount) {
  record_.add({rules::Event::Kind::Earn, 0, 0, 0, 0, amount, source});
}

void LoggedGame::write() {
  if (!record_.on() || record_.log().events.size() == written_) return;
  if (sv_.storage.write(kFileName, rules::to_text(record_.log())))
    written_ = record_.log().events.size();
  else
    sv_.log.line(std::string("Could not save the game log (") + kFileName + ")");
}

}  // namespace screen
