/*
 * Builds the shared text line by line; the highest-block line is left out when the value is no
 * block, and only a streak of exactly 1 reads "day".
 */
#include "shell/daily_result.h"

#include "data/catalogue.h"
#include "data/comma_sep.h"

namespace shell {

std::string daily_result(const std::string& date, std::int64_t score, int highest_block,
                         int streak) {
  std::string text = "Blockrise daily " + date + "\nScore " + data::comma_sep(score);
  if (data::Catalogue::is_block(highest_block))
    text += "\nHighest block " + data::Dict_numbers().label(highest_block);
  text += "\nStreak " + std::to_string(streak) + (streak == 1 ? " day" : " days");
  return text;
}

}  // namespace shell
