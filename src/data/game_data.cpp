/*
 * Writes the progress fields as JSON and reads them back, checking each member before it touches
 * the record. A load runs from load_game through load_file to load_from_text, where take pairs
 * each key with a reader that returns nothing for an impossible value. load_game also marks in
 * unloaded_ a file that was there but did not load; the next save_game must move that file aside
 * before it may write. Failures show as log lines and return values.
 */
#include "data/game_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "data/count_ceiling.h"

namespace data {

namespace {

using nlohmann::json;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// A whole number in [lo, hi], written as 2 or 2.0 alike.
std::optional<std::int64_t> whole(const json& v, std::int64_t lo, std::int64_t hi) {
  std::int64_t n = 0;
  // Tested first because the library counts an unsigned number as an integer too, and reading one
  // above the int64 maximum as signed would wrap it to a negative.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(kInt64Max)) return std::nullopt;
    n = static_cast<std::int64_t>(u);
  } else if (v.is_number_integer()) {
    n = v.get<std::int64_t>();
  } else if (v.is_number_float()) {
    // 2.0 becomes 2 and 2.5 is refused. The range test has to precede the cast, which is undefined
    // for a double that does not fit.
    const double d = v.get<double>();
    // 2^63 bounds the doubles that fit an int64; the test also refuses NaN.
    if (!(d >= -0x1p63 && d < 0x1p63) || d != std::trunc(d)) return std::nullopt;
    n = static_cast<std::int64_t>(d);
  } else {
    return std::nullopt;
  }
  if (n < lo || n > hi) return std::nullopt;
  return n;
}

std::optional<std::int64_t> flag(const json& v) {
  return whole(v, 0, 1);
}

std::optional<std::int64_t> block_or_empty(const json& v) {
  return whole(v, 0, kBlockCount);
}

// Scores and the balance: a larger one could overflow at the next addition.
std::optional<std::int64_t> count(const json& v) {
  return whole(v, 0, kCountCeiling);
}

std::optional<std::string> tier_letter(const json& v) {
  if (!v.is_string()) return std::nullopt;
  const auto& s = v.get_ref<const std::string&>();
  if (s.size() != 1 || s[0] < 'A' || s[0] > 'Z') return std::nullopt;
  return s;
}

// Files hold the multiplier as a number or as the catalogue's text, "10".
std::optional<std::int64_t> multiplier(const json& v) {
  std::optional<std::int64_t> n;
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    // Three digits are enough for the largest multiplier, 125, and keep stoi from throwing.
    // Leading zeros pass, so "005" reads as 5.
    if (s.empty() || s.size() > 3 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    n = std::stoi(s);
  } else {
    // The int bound makes the narrowing below lossless, so a huge number cannot wrap into a valid
    // multiplier.
    n = whole(v, 0, kIntMax);
  }
  if (!n || !Catalogue::is_tier_multiplier(static_cast<int>(*n))) return std::nullopt;
  return n;
}

std::optional<std::array<int, 6>> spawn_set(const json& v) {
  std::array<int, 6> ids{};
  if (!v.is_array() || v.size() != ids.size()) return std::nullopt;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto id = whole(v[i], 1, kBlockCount);
    if (!id) return std::nullopt;
    ids[i] = static_cast<int>(*id);
  }
  return ids;
}

// The coordinates are only carried along; the ids and the empty border are what the game needs.
std::optional<Lanes> board(const json& v) {
  // Filled locally, so one bad cell rejects the whole board and the record keeps the one it had.
  Lanes lanes{};
  if (!v.is_array() || v.size() != kLanes) return std::nullopt;
  for (int lane = 0; lane < kLanes; ++lane) {
    const json& cells = v[lane];
    if (!cells.is_array() || cells.size() != kRows) return std::nullopt;
    for (int row = 0; row < kRows; ++row) {
      const json& cell = cells[row];
      if (!cell.is_array() || cell.size() != 3) return std::nullopt;
      const auto x = whole(cell[0], kIntMin, kIntMax);
      const auto y = whole(cell[1], kIntMin, kIntMax);
      const auto id = block_or_empty(cell[2]);
      if (!x || !y || !id) return std::nullopt;
      // A border cell must be [0, 0, 0]. A playing cell's x and y may be any int; they are not
      // compared with cell_x and cell_y.
      if (!is_playing_cell(lane, row) && (*x != 0 || *y != 0 || *id != 0)) return std::nullopt;
      lanes[lane][row] = {static_cast<int>(*x), static_cast<int>(*y), static_cast<int>(*id)};
    }
  }
  return lanes;
}

// Sets `field` from the member, or keeps it and names the key in the log.
template <class Field, class Read>
void take(const json& object, const char* key, Field& field, Read read, platform::Log& log) {
  const auto it = object.find(key);
  if (it == object.end()) {
    log.line(std::string("Saved data lacks \"") + key + "\"; kept its value");
    return;
  }
  const auto value = read(*it);
  if (!value) {
    log.line(std::string("Saved data has a bad \"") + key + "\"; kept its value");
    return;
  }
  // The reader's range is what makes this cast fit: whole gives an int64, while a field such as
  // maxOcta is an int.
  field = static_cast<Field>(*value);
}

}  // namespace

std::string GameData::save_text(const Globals& g) {
  nlohmann::ordered_json j;
  j["sound"] = g.sound;
  j["myLevel"] = g.myLevel;
  j["score"] = g.score;
  j["bestScore"] = g.bestScore;
  j["myDiamonds"] = g.myDiamonds;
  j["LanesArray"] = g.LanesArray;
  j["maxOcta"] = g.maxOcta;
  j["myScoreMultiplier"] = g.myScoreMultiplier;
  j["gameover"] = g.gameover;
  j["numbers"] = g.numbers;
  j["day"] = g.day;
  j["month"] = g.month;
  // One compact line. The replace handler puts a replacement character where a string holds
  // invalid UTF-8; the default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool GameData::save_game(const Globals& g) {
  // Comes before the write, which would otherwise replace a file the last load could not use. When
  // it fails, before_save does not run either.
  if (!set_aside_unloaded()) return false;
  if (before_save) before_save();
  // With at_rest set, g is ignored. It is called after before_save, so it sees whatever that hook
  // changed.
  if (storage_.write(kFileName, save_text(at_rest ? at_rest() : g))) return true;
  log_.line("Could not save data!");
  return false;
}

bool GameData::set_aside_unloaded() {
  if (unloaded_.empty()) return true;
  const platform::SetAsideResult aside =
      storage_.set_aside_stamped(kFileName, unloaded_, kKeptCopies);
  switch (aside.status) {
    case platform::SetAsideResult::Status::Moved:
      log_.line("Saved data kept aside as " + aside.name);
      break;
    // The file is already gone, so nothing is in the way and the save may go on.
    case platform::SetAsideResult::Status::Missing:
      break;
    case platform::SetAsideResult::Status::Failed:
      log_.line(std::string("Could not set ") + kFileName +
                " aside; not saving over saved data the game could not load");
      // The mark stays set, so the next save tries the move again.
      return false;
  }
  // Without this, the next save would set aside the good file written by this one.
  unloaded_.clear();
  return true;
}

// When at_rest supplied the saved record, the reload gives g that record's twelve fields in place
// of its own.
bool GameData::save_and_reload(Globals& g) {
  if (!save_game(g)) return false;
  load_game(g);
  return true;
}

GameData::LoadOutcome GameData::load_game(Globals& g) {
  const LoadOutcome outcome = load_file(g);
  // Each load sets the mark anew, so a good load lifts an earlier one. A direct call of
  // load_from_text leaves it alone.
  unloaded_ = outcome == LoadOutcome::Corrupted    ? "corrupt"
              : outcome == LoadOutcome::Unreadable ? "unread"
                                                   : "";
  return outcome;
}

GameData::LoadOutcome GameData::load_file(Globals& g) {
  platform::ReadResult file = storage_.read(kFileName, kMaxBytes);
  switch (file.status) {
    case platform::ReadResult::Status::Ok:
      return load_from_text(file.text, g);
    case platform::ReadResult::Status::Missing:
      log_.line("No saved data!");
      // The board, the spawn set and the gift date keep their values.
      g.sound = 1;
      g.myLevel = "A";
      g.score = 0;
      g.bestScore = 0;
      g.myDiamonds = 0;
      g.maxOcta = 0;
      g.myScoreMultiplier = 1;
      g.gameover = 0;
      return LoadOutcome::NoFile;
    case platform::ReadResult::Status::TooLarge:
      log_.line("Corrupted data!");
      // The record is untouched here and after a read error; only a missing file resets fields.
      return LoadOutcome::Corrupted;
    case platform::ReadResult::Status::Error:
      break;
  }
  log_.line("Could not read saved data!");
  if (!file.why.empty()) log_.line(file.why);
  return LoadOutcome::Unreadable;
}

GameData::LoadOutcome GameData::load_from_text(const std::string& text, Globals& g) {
  // With exceptions off, a parse error yields a discarded value. Neither that nor the null used
  // for oversized text is an object, so the one test below catches both.
  const json object = text.size() > kMaxBytes ? json(nullptr) : json::parse(text, nullptr, false);
  if (!object.is_object()) {
    log_.line("Corrupted data!");
    return LoadOutcome::Corrupted;
  }
  // Each member stands alone: a bad one keeps its field without stopping the rest, so even {}
  // counts as Loaded, with twelve log lines.
  take(object, "sound", g.sound, flag, log_);
  take(object, "myLevel", g.myLevel, tier_letter, log_);
  take(object, "score", g.score, count, log_);
  take(object, "bestScore", g.bestScore, count, log_);
  take(object, "myDiamonds", g.myDiamonds, count, log_);
  take(object, "LanesArray", g.LanesArray, board, log_);
  take(object, "maxOcta", g.maxOcta, block_or_empty, log_);
  take(object, "myScoreMultiplier", g.myScoreMultiplier, multiplier, log_);
  take(object, "gameover", g.gameover, flag, log_);
  take(object, "numbers", g.numbers, spawn_set, log_);
  take(
      object, "day", g.day, [](const json& v) { return whole(v, 1, 31); }, log_);
  take(
      object, "month", g.month, [](const json& v) { return whole(v, 1, 12); }, log_);
  return LoadOutcome::Loaded;
}

}  // namespace data
