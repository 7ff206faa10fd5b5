#include "app/driver/invariants.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/driver/home_view.h"
#include "data/game_data.h"
#include "platform/log.h"

namespace app {

namespace {

class CountingLog : public platform::Log {
 public:
  void line(const std::string& text) override {
    if (first.empty()) first = text;
    ++lines;
  }
  int lines = 0;
  std::string first;
};

std::string at(int lane, int row) {
  return " at lane " + std::to_string(lane) + " row " + std::to_string(row);
}

}  // namespace

void Invariants::fail(double now, const std::string& what) {
  ++broken_;
  if (failures_.size() >= kKeptFailures) return;
  char when[32];
  std::snprintf(when, sizeof when, "t=%.3f: ", now);
  failures_.push_back(when + what);
}

void Invariants::check_moment(const data::Globals& g, const HomeView* view, bool video_showing,
                              double now) {
  for (int lane = 0; lane < data::kLanes; ++lane) {
    for (int row = 0; row < data::kRows; ++row) {
      const auto& cell = g.LanesArray[lane][row];
      if (data::is_playing_cell(lane, row)) {
        if (cell[2] < 0 || cell[2] > data::kBlockCount)
          fail(now, "block id " + std::to_string(cell[2]) + at(lane, row));
      } else if (cell[0] != 0 || cell[1] != 0 || cell[2] != 0) {
        fail(now, "border cell not [0, 0, 0]" + at(lane, row));
      }
    }
  }
  if (g.myDiamonds < 0) fail(now, "negative balance " + std::to_string(g.myDiamonds));
  if (g.score < 0) fail(now, "negative score " + std::to_string(g.score));
  if (g.bestScore < g.score) {
    fail(now,
         "best score " + std::to_string(g.bestScore) + " below score " + std::to_string(g.score));
  }

  if (view == nullptr) {
    lanes_fine_at_ = -1;
    return;
  }
  if (lanes_fine_at_ < 0 || video_showing || view->lanes_enabled() || view->lanes_held()) {
    lanes_fine_at_ = now;
  } else if (now - lanes_fine_at_ > kLivenessSeconds) {
    fail(now, "lanes off for 30 s with no panel holding them");
    lanes_fine_at_ = now;
  }
}

void Invariants::check_turn_end(const data::Globals& g, double now) {
  for (int lane = 1; lane <= 5; ++lane) {
    bool empty_above = false;
    for (int row = 1; row <= 7; ++row) {
      const bool empty = g.LanesArray[lane][row][2] == 0;
      if (!empty && empty_above) fail(now, "gap at a turn end" + at(lane, row));
      empty_above = empty_above || empty;
    }
  }
}

void Invariants::check_save(platform::Storage& storage, double now) {
  const platform::ReadResult file =
      storage.read(data::GameData::kFileName, data::GameData::kMaxBytes);
  if (file.status == platform::ReadResult::Status::Missing) return;
  if (file.status != platform::ReadResult::Status::Ok) {
    fail(now, "the save file cannot be read");
    return;
  }
  if (!nlohmann::json::parse(file.text, nullptr, false).is_object()) {
    fail(now, "the save file does not parse");
    return;
  }
  CountingLog log;
  data::Globals scratch;
  data::GameData(storage, log).load_from_text(file.text, scratch);
  if (log.lines != 0) fail(now, "the save file loads with complaints: " + log.first);
}

}  // namespace app
