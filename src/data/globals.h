#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "platform/settings.h"

namespace data {

inline constexpr int kLanes = 7;
inline constexpr int kRows = 9;

// A board cell, lane 1..5 and row 1..7 on the playing field.
struct Cell {
  int lane = 0;
  int row = 0;
  friend bool operator==(Cell, Cell) = default;
};

// [lane][row] = {x, y, block id}; lanes 0 and 6 and rows 0 and 8 are the border.
using Lanes = std::array<std::array<std::array<int, 3>, kRows>, kLanes>;

// The block id in a cell (0 when empty): a cell is [x, y, id].
constexpr int& block_at(Lanes& lanes, int lane, int row) {
  return lanes[lane][row][2];
}
constexpr int block_at(const Lanes& lanes, int lane, int row) {
  return lanes[lane][row][2];
}
constexpr int& block_at(Lanes& lanes, Cell c) {
  return block_at(lanes, c.lane, c.row);
}
constexpr int block_at(const Lanes& lanes, Cell c) {
  return block_at(lanes, c.lane, c.row);
}

// True for the 35 playing cells.
constexpr bool is_playing_cell(int lane, int row) {
  return lane >= 1 && lane <= 5 && row >= 1 && row <= 7;
}

// The top-left corner of a playing cell's view in the board's frame, as the
// save file carries it.
constexpr int cell_x(int lane) {
  return 61 + 92 * (lane - 1);
}
constexpr int cell_y(int row) {
  return 80 + 92 * (row - 1);
}

// True when no playing cell holds a block.
constexpr bool no_blocks(const Lanes& lanes) {
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row)
      if (block_at(lanes, lane, row) != 0) return false;
  return true;
}

// The board of a new game: every playing cell empty at its screen place, border all zero.
constexpr Lanes empty_board() {
  Lanes lanes{};
  for (int lane = 1; lane <= 5; ++lane) {
    for (int row = 1; row <= 7; ++row) {
      lanes[lane][row] = {cell_x(lane), cell_y(row), 0};
    }
  }
  return lanes;
}

// The one shared game state record.
struct Globals {
  // Settings.
  std::string version = BLOCKRISE_VERSION;
  std::string uri_om = settings::kStoreAddress;
  std::string bannerID = settings::kBannerId;
  std::string rewardedID = settings::kRewardedId;
  bool isReal = true;

  // Prices and rewards, in diamonds.
  static constexpr int costHammer = 320;
  static constexpr int costSwap = 335;
  static constexpr int costUndo = 100;
  static constexpr int rewardForWatchingAd = 100;
  static constexpr int rewardForAdBreak = 23;
  static constexpr int rewardForNewOcta = 50;
  static constexpr int adBreakCounterLimit = 100;

  // Progress: the twelve saved fields.
  int sound = 1;
  std::int64_t score = 0;
  std::int64_t bestScore = 0;
  std::string myLevel = "A";
  int myScoreMultiplier = 1;
  std::int64_t myDiamonds = 0;
  int maxOcta = 0;
  int gameover = 0;
  int day = 1;
  int month = 1;
  std::array<int, 6> numbers{2, 3, 4, 5, 6, 7};
  Lanes LanesArray = empty_board();

  // Turn working state.
  std::vector<Cell> FocusLaneRow;
  std::vector<Cell> tempFocusLaneRow;
  int maxOctaMinusOne = 0;
  int maxOctaMinusTwo = 0;
  int maxOctaPlusOne = 0;
  int newMaxOcta = 0;
  int comboCounter = 0;
  std::optional<std::int64_t> reward;

  // Praise words, drawn from at random.
  static constexpr std::array<const char*, 32> words1{
      "VERY GOOD",   "AMAZING",     "IMPRESSIVE",   "UNBELIEVABLE", "BREATHTAKING", "EXTRAORDINARY",
      "MARVELOUS",   "MIRACULOUS",  "SPECTACULAR",  "STRIKING",     "STUNNING",     "WONDERFUL",
      "AWESOME",     "MAJESTIC",    "MIND-BLOWING", "REMARKABLE",   "THRILLING",    "FANTASTIC",
      "EXCEPTIONAL", "OUTSTANDING", "PHENOMENAL",   "INCREDIBLE",   "GLORIOUS",     "SENSATIONAL",
      "SUPERB",      "GREAT",       "FABULOUS",     "ADMIRABLE",    "BRILLIANT",    "COOL",
      "EXCELLENT",   "SUPER"};

  // The block catalogue.
  static const Catalogue& Dict_numbers() { return data::Dict_numbers(); }
};

// Every field except the board, the catalogue and the praise words, under its own name.
nlohmann::json globals_json(const Globals& g);

}  // namespace data
