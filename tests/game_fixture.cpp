/*
 * Puts the app into a known game and reads the result back. A SaveSpec becomes save text;
 * start_game writes it, launches, closes the start panel and empties the recorder, so a test sees
 * only the sounds and calls it causes itself. The readers take two routes: board_of and
 * lanes_enabled ask the driver, while cell and home reach into the running app.
 */
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "shell/home_screen.h"

std::string SaveSpec::text() const {
  nlohmann::json lanes = nlohmann::json::array();
  for (int lane = 0; lane < 7; ++lane) {
    nlohmann::json rows = nlohmann::json::array();
    for (int row = 0; row < 9; ++row) {
      const bool playing = lane >= 1 && lane <= 5 && row >= 1 && row <= 7;
      if (!playing) {
        rows.push_back({0, 0, 0});
      } else {
        // The saved grid has a border that the board array lacks, hence the - 1. Lane 3, row 2
        // gets x = 61 + 92 * 2 = 245 and y = 80 + 92 * 1 = 172.
        rows.push_back({61 + 92 * (lane - 1), 80 + 92 * (row - 1), board[lane - 1][row - 1]});
      }
    }
    lanes.push_back(rows);
  }
  nlohmann::ordered_json j;
  j["sound"] = sound;
  j["myLevel"] = level;
  j["score"] = score;
  j["bestScore"] = best;
  j["myDiamonds"] = diamonds;
  j["LanesArray"] = lanes;
  j["maxOcta"] = max_octa;
  j["myScoreMultiplier"] = multiplier;
  j["gameover"] = 0;
  j["numbers"] = numbers;
  j["day"] = day;
  j["month"] = month;
  return j.dump();
}

Board almost_full_board() {
  return {{{2, 3, 4, 5, 6, 7, 2},
           {3, 4, 5, 6, 7, 2, 3},
           {4, 5, 6, 7, 2, 3, 4},
           {5, 6, 7, 2, 3, 4, 5},
           {6, 7, 2, 3, 4, 5, 0}}};
}

void start_game(Harness& h, const SaveSpec& save, int first_next) {
  h.write_save(save.text());
  // Cleared first, so that no older queued draw comes before first_next.
  h.random().clear();
  h.random().queue(first_next);
  h.launch();
  h.advance(9.5);
  // A failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_EQ(h.app().screen_name(), "Scn_Home");
  h.tap("Button_start");
  h.advance(0.5);
  h.recorder().take_sounds();
  h.recorder().take_calls();
  h.recorder().take_log();
}

Board board_of(Harness& h) {
  Board b{};
  nlohmann::json s = h.state();
  for (int lane = 0; lane < 5; ++lane)
    for (int row = 0; row < 7; ++row) b[lane][row] = s["board"][lane][row].get<int>();
  return b;
}

int cell(Harness& h, int lane, int row) {
  return h.g().LanesArray[lane][row][2];
}

screen::Home& home(Harness& h) {
  // The reference cast throws std::bad_cast when another screen is showing.
  return dynamic_cast<shell::HomeScreen&>(*h.app().screen()).home();
}

bool lanes_enabled(Harness& h) {
  return h.node("btn_lane1")["enabled"].get<bool>();
}

std::string file_text(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
