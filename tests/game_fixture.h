#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "harness.h"
#include "screen/home.h"

// A board as five lanes of seven block ids, lane 1 first, row 1 first.
using Board = std::array<std::array<int, 7>, 5>;

// Every cell filled but lane 5's bottom one, bottom blocks 2A to 16A, no two
// neighbours alike: a 64A shot there blocks the board when a 32A follows.
Board almost_full_board();

// Save-file text for a game in progress. The score defaults to 1 so that
// the screen skips the tutorial.
struct SaveSpec {
  Board board{};
  std::int64_t score = 1;
  std::int64_t best = 1;
  std::int64_t diamonds = 0;
  int max_octa = 0;
  std::string level = "A";
  int multiplier = 1;
  std::array<int, 6> numbers{2, 3, 4, 5, 6, 7};
  int sound = 1;
  int day = 5;
  int month = 3;

  std::string text() const;
};

// Writes the save, launches to the game screen and closes the start panel,
// with `first_next` as the screen's first next block (an index into the
// spawn set).
void start_game(Harness& h, const SaveSpec& save, int first_next = 0);
// The board as the driver reports it.
Board board_of(Harness& h);
// The id in lane, row (1-based).
int cell(Harness& h, int lane, int row);
// The game screen's shared context, for the few checks no button reaches.
screen::Home& home(Harness& h);
// Whether the lane buttons take a shot (they are enabled and disabled together).
bool lanes_enabled(Harness& h);
// A whole file's text.
std::string file_text(const std::filesystem::path& p);
