#include "screen/game_file.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <vector>

#include "data/game_data.h"
#include "platform/set_aside_names.h"
#include "rules/game.h"
#include "screen/logged_game.h"

namespace screen {

namespace {

constexpr std::string_view kSaveMember = "{\"save\":";

// The log's part of a file: all but a last line that holds the save.
std::string_view log_part(std::string_view text) {
  const std::string_view whole = rules::whole_lines(text);
  std::string_view lines = whole.size() == text.size() ? text : whole;
  if (!lines.empty() && lines.back() == '\n') lines.remove_suffix(1);
  const std::size_t last = lines.rfind('\n');
  const std::size_t start = last == std::string_view::npos ? 0 : last + 1;
  if (lines.substr(start).starts_with(kSaveMember)) return text.substr(0, start);
  return text;
}

// A replay's refusal, "event N ...", as the line of the file it is on.
std::string on_its_line(const std::string& refused) {
  constexpr std::string_view kEvent = "event ";
  std::size_t event = 0;
  if (refused.starts_with(kEvent)) {
    const char* from = refused.data() + kEvent.size();
    const auto [end, error] = std::from_chars(from, refused.data() + refused.size(), event);
    if (error == std::errc())
      return "line " + std::to_string(event + 1) +
             std::string(end, refused.data() + refused.size());
  }
  return refused;
}

// A copy of the file under a name no file has yet; false when it could not be made.
bool keep_copy(platform::Storage& storage, const std::string& file) {
  const platform::ReadResult held = storage.read(file, GameFile::kMaxBytes);
  if (held.status == platform::ReadResult::Status::Missing) return true;
  if (held.status != platform::ReadResult::Status::Ok) return false;
  std::vector<std::string> taken;
  const std::time_t now = platform::wall_clock_now();
  for (;;) {
    const std::string name = platform::set_aside_name(file, GameFile::kKeptLabel, now, taken);
    if (name.empty()) return false;
    if (storage.read(name, 0).status == platform::ReadResult::Status::Missing)
      return storage.write(name, held.text);
    taken.push_back(name);
  }
}

}  // namespace

std::string GameFile::text_of(const rules::GameLog& log, const data::Globals& at_rest) {
  const nlohmann::json save = nlohmann::json::parse(data::GameData::save_text(at_rest));
  return rules::to_text(log) + std::string(kSaveMember) + save.dump() + "}\n";
}

std::optional<std::string> GameFile::put_in_place(platform::Services& sv, const data::Globals& g,
                                                  std::string_view text) {
  const rules::ParsedLog parsed = rules::parse_log(log_part(text));
  if (!parsed.log) return "The file is not a game: " + parsed.error;
  // Played from its start on a copy of the record: what lives across games stays the device's.
  data::Globals played = g;
  rules::Game game(played, sv.random);
  if (const rules::Verdict refused = game.replay(*parsed.log))
    return "The game does not play: " + on_its_line(*refused);
  data::Globals at_rest = game.at_rest();
  at_rest.bestScore = std::max(at_rest.bestScore, g.bestScore);
  if (!keep_copy(sv.storage, data::GameData::kFileName) ||
      !keep_copy(sv.storage, LoggedGame::kFileName))
    return std::string("The game on this device could not be kept aside; nothing was changed.");
  if (!sv.storage.write(LoggedGame::kFileName, rules::to_text(*parsed.log)) ||
      !sv.storage.write(data::GameData::kFileName, data::GameData::save_text(at_rest)))
    return std::string("The game could not be saved on this device.");
  return std::nullopt;
}

}  // namespace screen
