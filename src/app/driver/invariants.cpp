/*
 * Checks the game's state against fixed rules and records breaches as text, leaving the run going.
 * The checks end in fail(), which counts a breach and keeps its text while there is room; faults
 * that can span many frames pass through lasting() first. Between calls the object remembers the
 * current lasting faults, when the lanes were last fine and the last save text examined, so one
 * instance must follow one run.
 */
#include "app/driver/invariants.h"

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/driver/home_view.h"
#include "data/game_data.h"
#include "platform/log.h"

namespace app {

namespace {

class CountingLog : public platform::Log {
 public:
  void line(const std::string& text) override {
    // An empty first message leaves this slot open for the next one, while the count still rises.
    if (first.empty()) first = text;
    ++lines;
  }
  int lines = 0;
  std::string first;
};

std::string at(int lane, int row) {
  return " at lane " + std::to_string(lane) + " row " + std::to_string(row);
}

std::string board_text(const data::Globals& g) {
  std::string out = "; board";
  for (int lane = 1; lane <= 5; ++lane) {
    out += " [";
    for (int row = 1; row <= 7; ++row)
      out += std::to_string(data::block_at(g.LanesArray, lane, row)) + (row < 7 ? "," : "]");
  }
  return out;
}

}  // namespace

void Invariants::fail(double now, const std::string& what) {
  ++broken_;
  // The count goes on after the list is full, so broken() may exceed failures().size().
  if (failures_.size() >= kKeptFailures) return;
  char when[32];
  std::snprintf(when, sizeof when, "t=%.3f: ", now);
  failures_.push_back(when + what);
}

void Invariants::annotate(const std::string& text) {
  // The two numbers agree only while no failure has been dropped. With 20 kept and 21 found, the
  // text would land on the wrong entry, so it is discarded.
  if (!failures_.empty() && static_cast<std::int64_t>(failures_.size()) == broken_)
    failures_.back() += text;
}

void Invariants::lasting(int kind, bool broken, double now,
                         const std::function<std::string()>& what) {
  const unsigned bit = 1u << kind;
  // what() runs just when the fault is new, so the callers' lambdas may dereference optionals that
  // are empty otherwise.
  if (broken && (lasting_ & bit) == 0) fail(now, what());
  // Clearing the bit lets a fault that went away count again on return. Each kind needs its own
  // number: kind 2 owns mask 4.
  lasting_ = broken ? lasting_ | bit : lasting_ & ~bit;
}

void Invariants::check_moment(const data::Globals& g, const HomeView* view, bool lanes_enabled,
                              bool video_showing, double now) {
  std::optional<data::Cell> bad_id;
  std::optional<data::Cell> bad_border;
  for (int lane = 0; lane < data::kLanes; ++lane) {
    for (int row = 0; row < data::kRows; ++row) {
      const auto& cell = g.LanesArray[lane][row];
      if (data::is_playing_cell(lane, row)) {
        if (cell[2] < 0 || cell[2] > data::kBlockCount) bad_id = data::Cell{lane, row};
      } else if (cell[0] != 0 || cell[1] != 0 || cell[2] != 0) {
        bad_border = data::Cell{lane, row};
      }
    }
  }
  // Messages are made only for a fault: this runs after every frame.
  lasting(0, bad_id.has_value(), now, [&] {
    return "block id " + std::to_string(data::block_at(g.LanesArray, bad_id->lane, bad_id->row)) +
           at(bad_id->lane, bad_id->row);
  });
  lasting(1, bad_border.has_value(), now,
          [&] { return "border cell not [0, 0, 0]" + at(bad_border->lane, bad_border->row); });
  lasting(2, g.myDiamonds < 0, now,
          [&] { return "negative balance " + std::to_string(g.myDiamonds); });
  lasting(3, g.score < 0, now, [&] { return "negative score " + std::to_string(g.score); });
  lasting(4, g.bestScore < g.score, now, [&] {
    return "best score " + std::to_string(g.bestScore) + " below score " + std::to_string(g.score);
  });

  if (view == nullptr) {
    lanes_fine_at_ = -1;
    return;
  }
  // The first look on the game screen starts the clock. If the lanes were last fine at 10, a look
  // at 40 passes and one just after it fails.
  if (lanes_fine_at_ < 0 || lanes_enabled || view->lanes_held_by_what_is_shown(video_showing)) {
    lanes_fine_at_ = now;
  } else if (now - lanes_fine_at_ > kLivenessSeconds) {
    fail(now, "lanes off for 30 s with no panel or video holding them (" + view->describe() + ")");
    // Restarting the clock makes a stuck game report again after another 30 s, not on every frame.
    lanes_fine_at_ = now;
  }
}

void Invariants::check_turn_end(const data::Globals& g, double now) {
  for (int lane = 1; lane <= 5; ++lane) {
    bool empty_above = false;
    for (int row = 1; row <= 7; ++row) {
      const bool empty = data::block_at(g.LanesArray, lane, row) == 0;
      // Blocks must be packed from row 1: for 4, 0, 8 the zero in row 2 sets the flag and the 8 in
      // row 3 is the gap.
      if (!empty && empty_above) {
        fail(now, "gap at a turn end" + at(lane, row) + board_text(g));
        return;
      }
      empty_above = empty_above || empty;
    }
  }
}

void Invariants::check_save(platform::Storage& storage, double now, bool thorough) {
  platform::ReadResult file = storage.read(data::GameData::kFileName, data::GameData::kMaxBytes);
  if (file.status == platform::ReadResult::Status::Missing) return;
  if (file.status != platform::ReadResult::Status::Ok) {
    fail(now, "the save file cannot be read");
    return;
  }
  // A file checked once needs no second look until it changes.
  if (file.text == last_save_ && (!thorough || last_thorough_)) return;
  last_save_ = std::move(file.text);
  last_thorough_ = thorough;
  if (!thorough) {
    if (!nlohmann::json::accept(last_save_)) fail(now, "the save file does not parse");
    return;
  }
  CountingLog log;
  // Loading into a scratch object leaves the running game's globals out of it.
  data::Globals scratch;
  const auto outcome = data::GameData(storage, log).load_from_text(last_save_, scratch);
  if (outcome != data::GameData::LoadOutcome::Loaded)
    fail(now, "the save file does not parse");
  else if (log.lines != 0)
    fail(now, "the save file loads with complaints: " + log.first);
}

}  // namespace app
