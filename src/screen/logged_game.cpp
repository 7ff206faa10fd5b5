#include "screen/logged_game.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace screen {

namespace {

bool game_begun(const data::Globals& g) {
  return g.score != 0 || g.maxOcta != 0 || !data::no_blocks(g.LanesArray);
}

// The same point of a game: what the saves of a turn and its dues all share.
bool same_point(const data::Globals& a, const data::Globals& b) {
  if (a.score != b.score || a.maxOcta != b.maxOcta) return false;
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row)
      if (data::block_at(a.LanesArray, lane, row) != data::block_at(b.LanesArray, lane, row))
        return false;
  return true;
}

}  // namespace

LoggedGame::LoggedGame(data::Globals& g, platform::Services& sv, data::GameData& save,
                       rules::Game& game)
    : g_(g), sv_(sv), save_(save), game_(game) {
  save_.before_save = [this] { write(); };
  save_.at_rest = [this] { return game_.at_rest(); };
}

LoggedGame::~LoggedGame() {
  save_.before_save = nullptr;
  save_.at_rest = nullptr;
}

// Plays the log onto the record; keeps it when the saved game is one of the
// points it passes, else puts the save back.
bool LoggedGame::take_up(const rules::GameLog& log) {
  const data::Globals saved = g_;
  bool passes = false;
  const rules::Verdict refused = game_.replay(log, [&]() -> rules::Verdict {
    passes = passes || same_point(g_, saved);
    return std::nullopt;
  });
  // A new game's log with nothing played leads to that game whatever the
  // save holds: the game's first save is what a kill cut short.
  const bool fresh = log.events.empty() && sv_.game_draws;
  if (!refused && (passes || fresh)) {
    // What lives across games stays the save's.
    g_.sound = saved.sound;
    g_.day = saved.day;
    g_.month = saved.month;
    g_.bestScore = std::max(saved.bestScore, g_.bestScore);
    return true;
  }
  g_ = saved;
  // Scripted play draws its own blocks: its logs never lead anywhere.
  if (sv_.game_draws)
    sv_.log.line(std::string("The game log (") + kFileName + ") does not lead to the saved game" +
                 (refused ? ": " + *refused : std::string()));
  return false;
}

void LoggedGame::pick_up() {
  const platform::ReadResult stored = sv_.storage.read(kFileName, kMaxBytes);
  if (stored.status == platform::ReadResult::Status::Ok) {
    // A kill inside an append leaves a last line without its end: it is no choice yet.
    const std::string_view text = rules::whole_lines(stored.text);
    if (text.size() < stored.text.size())
      sv_.log.line(std::string("The game log (") + kFileName +
                   ") ends in a line cut short; it is cut off");
    const rules::ParsedLog parsed = rules::parse_log(text);
    if (!parsed.log)
      sv_.log.line(std::string("The game log (") + kFileName + ") cannot be read: " + parsed.error);
    const bool today = daily == nullptr || (parsed.log && parsed.log->daily == daily->date);
    if (parsed.log && today && take_up(*parsed.log)) {
      written_ = game_.log().events.size();
      file_current_ = text.size() == stored.text.size();
      return;
    }
  }
  // Nothing played is lost by a new log; a daily run not of today is over.
  if (!game_begun(g_) || daily != nullptr) {
    start_new();
    return;
  }
  game_.unlogged();
  // Scripted play draws its own blocks: its logs never go online.
  if (sv_.game_draws)
    sv_.log.line(std::string("No game log leads to the saved game (") + kFileName +
                 "); its scores stay offline until a new game");
}

void LoggedGame::start_new() {
  rules::GameLog header;
  if (daily != nullptr) {
    header = {daily->seed, 0, daily->ticket, {}, daily->date};
  } else if (sv_.game_draws) {
    if (std::optional<platform::IssuedSeed> issued = sv_.game_services.take_seed()) {
      header.seed = issued->seed;
      header.ticket = std::move(issued->ticket);
    } else {
      for (int i = 0; i < 3; ++i)
        header.seed = (header.seed << 30) ^ static_cast<std::uint64_t>(sv_.random.pick(1 << 30));
    }
  }
  game_.new_game(std::move(header), sv_.game_draws);
  // On disk from its start, so a score submitted before the first save carries it.
  written_ = 0;
  file_current_ = false;
  write();
}

void LoggedGame::keep() {
  if (sv_.game_draws && game_.logged() && write()) return;
  save_.save_game(g_);
}

bool LoggedGame::write() {
  if (!game_.logged()) return false;
  const std::vector<rules::Event>& events = game_.log().events;
  if (!file_current_ || events.size() < written_) return write_whole();
  if (events.size() == written_) return true;
  std::string lines;
  for (std::size_t i = written_; i < events.size(); ++i) lines += rules::event_line(events[i]);
  if (sv_.storage.append(kFileName, lines)) {
    written_ = events.size();
    return true;
  }
  // Part of it may have landed: only a whole write makes the file one log again.
  file_current_ = false;
  return write_whole();
}

bool LoggedGame::write_whole() {
  if (sv_.storage.write(kFileName, rules::to_text(game_.log()))) {
    written_ = game_.log().events.size();
    file_current_ = true;
    return true;
  }
  sv_.log.line(std::string("Could not save the game log (") + kFileName + ")");
  return false;
}

}  // namespace screen
