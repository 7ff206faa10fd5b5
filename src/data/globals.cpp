/*
 * Takes a snapshot of the shared record as one JSON object, working state and constants included.
 * It only reads the record, and nothing here turns the object back into one.
 */
#include "data/globals.h"

namespace data {

nlohmann::json globals_json(const Globals& g) {
  // Each cell becomes a [lane, row] pair. Starting from an explicit array makes an empty list come
  // out as [] and not null.
  auto cells = [](const std::vector<Cell>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const Cell& c : list) out.push_back({c.lane, c.row});
    return out;
  };
  // This type sorts its members by name, so the order of the assignments does not show, unlike in
  // GameData::save_text.
  nlohmann::json j;
  j["version"] = g.version;
  j["uri_om"] = g.uri_om;
  j["bannerID"] = g.bannerID;
  j["rewardedID"] = g.rewardedID;
  j["isReal"] = g.isReal;
  j["costHammer"] = Globals::costHammer;
  j["costSwap"] = Globals::costSwap;
  j["costUndo"] = Globals::costUndo;
  j["rewardForWatchingAd"] = Globals::rewardForWatchingAd;
  j["rewardForAdBreak"] = Globals::rewardForAdBreak;
  j["rewardForNewOcta"] = Globals::rewardForNewOcta;
  j["adBreakCounterLimit"] = Globals::adBreakCounterLimit;
  j["sound"] = g.sound;
  j["score"] = g.score;
  j["bestScore"] = g.bestScore;
  j["myLevel"] = g.myLevel;
  j["myScoreMultiplier"] = g.myScoreMultiplier;
  j["myDiamonds"] = g.myDiamonds;
  j["maxOcta"] = g.maxOcta;
  j["gameover"] = g.gameover;
  j["day"] = g.day;
  j["month"] = g.month;
  j["numbers"] = g.numbers;
  j["FocusLaneRow"] = cells(g.FocusLaneRow);
  j["tempFocusLaneRow"] = cells(g.tempFocusLaneRow);
  j["maxOctaMinusOne"] = g.maxOctaMinusOne;
  j["maxOctaMinusTwo"] = g.maxOctaMinusTwo;
  j["maxOctaPlusOne"] = g.maxOctaPlusOne;
  j["newMaxOcta"] = g.newMaxOcta;
  j["comboCounter"] = g.comboCounter;
  // Null means no reward is set, which keeps it apart from a reward of 0.
  j["reward"] = g.reward ? nlohmann::json(*g.reward) : nlohmann::json(nullptr);
  return j;
}

}  // namespace data
