/*
 * Plays the game by pressing its buttons. decide tries the advert, the panels, an active tool and
 * then an ordinary turn, and stops at the first that returns true. The random choices all draw
 * from rng_, so adding or reordering a draw changes the rest of a run. Some moves take several
 * calls: last_answer_, last_cell_, restart_wanted_ and the load_ fields carry what is needed from
 * one call to the next.
 */
#include "app/driver/autoplay.h"

#include <vector>

#include "board/board.h"

namespace app {

namespace {

// How a player spends a turn that could go several ways.
constexpr double kToolWhenAffordable = 0.25;
constexpr double kUndo = 0.08;
constexpr double kPlayAd = 0.06;
constexpr double kLeaderboard = 0.003;
constexpr double kSettingsRestart = 0.0008;
constexpr double kGreedyShot = 0.7;
constexpr double kContinue = 0.6;
constexpr double kPopupVideo = 0.5;
// The advert network: most loads succeed, within a few seconds; most videos pay.
constexpr double kLoadSucceeds = 0.9;
constexpr double kLoadSecondsMax = 8;
constexpr double kVideoPays = 0.9;
constexpr double kAnswerAgainAfter = 1.0;

// Rows count from 1, which leaves 0 to mean a full lane.
int first_empty_row(const data::Lanes& lanes, int lane) {
  for (int row = 1; row <= 7; ++row)
    if (data::block_at(lanes, lane, row) == 0) return row;
  return 0;
}

}  // namespace

// A panel's button is pressed once: its answer may take a moment (a
// fade, a reveal) during which a second press would start it over.
bool Autoplayer::answer(scene::Node* button) {
  const double now = app_.scene().clock().now();
  // Returns true without pressing, because the panel is still being dealt with and decide must not
  // go on to play behind it. A different button is pressed at once.
  if (button == last_answer_ && now - last_answer_at_ < kAnswerAgainAfter) return true;
  last_answer_ = button;
  last_answer_at_ = now;
  press(button);
  return true;
}

bool Autoplayer::chance(double p) {
  return std::uniform_real_distribution<double>(0, 1)(rng_) < p;
}

bool Autoplayer::decide() {
  if (answer_advert()) return true;
  if (!view_.refresh()) return false;
  if (answer_panels()) return true;
  if (use_tool_mode()) return true;
  return play_turn();
}

// With scripted adverts, this also plays the network's part. A showing video is settled in one
// call, any reward being reported before the close; a pending load is settled once its drawn delay
// has passed.
bool Autoplayer::answer_advert() {
  if (sv_.ads == nullptr) {
    // Test adverts in the window: close the card once it pays.
    scene::Node* caption = app_.scene().root().find("btn_testAdvert_close_caption");
    if (caption == nullptr || !caption->shown() || caption->text != "CLOSE") return false;
    ++watch_.tally.videos;
    return press(app_.scene().root().find("btn_testAdvert_close"));
  }
  platform::ScriptedAds& ads = *sv_.ads;
  const double now = app_.scene().clock().now();
  if (ads.video_showing()) {
    if (chance(kVideoPays)) {
      watch_.note("ad reward");
      ads.report_reward();
      ++watch_.tally.videos;
    }
    watch_.note("ad close");
    ads.report_close();
    app_.advance(0);
    watch_.look();
    return true;
  }
  if (!ads.load_pending()) {
    load_decided_ = false;
    return false;
  }
  // Outcome and delay are drawn once per load and kept until it is due; drawing on each call would
  // change both during the wait.
  if (!load_decided_) {
    load_decided_ = true;
    load_succeeds_ = chance(kLoadSucceeds);
    load_due_ = now + std::uniform_real_distribution<double>(0, kLoadSecondsMax)(rng_);
  }
  if (now < load_due_) return false;
  load_decided_ = false;
  watch_.note(load_succeeds_ ? "ad load" : "ad fail");
  if (load_succeeds_)
    ads.complete_load();
  else
    ads.fail_load();
  app_.advance(0);
  watch_.look();
  // Settling a load is not a move of the player's, so decide goes on to the panels.
  return false;
}

// True while a panel has the player's attention, answered or waited for.
bool Autoplayer::answer_panels() {
  using K = HomeView;
  // The first match wins, so the order of these tests decides what is answered when several panels
  // are shown.
  if (view_.tappable(K::QuitNo)) return answer(K::QuitNo);
  if (view_.shown(K::Settings)) {
    // A restart takes two presses in separate calls, Restart1 and then RestartYes, and
    // restart_wanted_ stays set until the second. If neither can be tapped, or no restart is
    // wanted, the panel is closed and the wish dropped.
    if (restart_wanted_ && view_.tappable(K::RestartYes)) {
      restart_wanted_ = false;
      answer(K::RestartYes);
    } else if (restart_wanted_ && view_.tappable(K::Restart1)) {
      answer(K::Restart1);
    } else {
      restart_wanted_ = false;
      answer(K::SettingsBack);
    }
    return true;
  }
  if (view_.shown(K::Leaderboard)) {
    answer(K::LeaderboardBack);
    return true;
  }
  if (view_.shown(K::GiftPanel)) {
    // While none of the three buttons can be tapped, nothing is pressed and the player waits.
    if (view_.tappable(K::GiftStop)) {
      answer(K::GiftStop);
    } else if (view_.tappable(K::GiftClaim)) {
      ++watch_.tally.gifts;
      answer(K::GiftClaim);
    } else if (view_.tappable(K::GiftBack)) {
      answer(K::GiftBack);
    }
    return true;
  }
  if (view_.shown(K::GameOver1)) {
    if (view_.tappable(K::Continue) && chance(kContinue)) {
      ++watch_.tally.continues;
      answer(K::Continue);
    } else {
      answer(K::GameOverNo);
    }
    return true;
  }
  if (view_.shown(K::GameOver2)) {
    answer(K::Restart);
    return true;
  }
  if (view_.popup() != nullptr) {
    answer_popup();
    return true;
  }
  if (view_.shown(K::NewMax)) {
    answer(K::NewMaxYes);
    return true;
  }
  if (view_.shown(K::NewMin)) {
    answer(K::NewMinYes);
    return true;
  }
  if (view_.shown(K::PlayAdPanel)) {
    answer(K::PlayAdBack);
    return true;
  }
  // Nothing is pressed here; returning true keeps the player from acting behind it.
  if (view_.shown(K::AdBreak)) return true;
  if (view_.shown(K::Start)) {
    answer(K::StartButton);
    return true;
  }
  return false;
}

// The popup shows a second after its turn end; while it tries for a video, it answers by itself.
void Autoplayer::answer_popup() {
  scene::Node* popup = view_.popup();
  if (!popup->shown()) return;
  if (const scene::Node* loading = popup->find("Node_Loading"); loading && loading->shown()) return;
  const bool video = app_.services().ads.is_rewarded_loaded();
  scene::Node* yes = popup->find("Button_yes");
  // Yes is chosen half the time with a video loaded, and about one time in six (0.5 / 3) without.
  if (view_.tappable(yes) && chance(video ? kPopupVideo : kPopupVideo / 3)) {
    answer(yes);
    return;
  }
  answer(popup->find("Button_no"));
}

// Picks evenly among the tappable cells that hold a block, leaving out not_this; null when there
// is none.
scene::Node* Autoplayer::filled_cell(const scene::Node* not_this) {
  const data::Lanes& lanes = app_.globals().LanesArray;
  std::vector<scene::Node*> cells;
  for (int lane = 1; lane <= 5; ++lane) {
    for (int row = 1; row <= 7; ++row) {
      scene::Node* c = view_.cell(lane, row);
      if (data::block_at(lanes, lane, row) != 0 && c != not_this && view_.tappable(c))
        cells.push_back(c);
    }
  }
  if (cells.empty()) return nullptr;
  return cells[std::uniform_int_distribution<std::size_t>(0, cells.size() - 1)(rng_)];
}

// Counts a press only when it took the home screen from idle to a running cycle. The view is
// refreshed before the second look, and a failed refresh counts nothing.
bool Autoplayer::press_counting_cycle(scene::Node* button, std::int64_t& count) {
  const bool before = view_.home().cycle_running();
  const bool done = press(button);
  if (done && !before && view_.refresh() && view_.home().cycle_running()) ++count;
  return done;
}

// Carries out a tool that choose_extra selected in an earlier call. In swap mode the cell just
// pressed is remembered in last_cell_ and left out of the next pick, so the same cell is not
// pressed twice running. With no cell to press, the tool's back button is used instead.
bool Autoplayer::use_tool_mode() {
  const screen::Flows& f = view_.home().f;
  if (f.tool == screen::ToolMode::Hammer) {
    scene::Node* target = filled_cell(nullptr);
    if (target == nullptr) return press(HomeView::HammerBack);
    return press_counting_cycle(target, watch_.tally.hammers);
  }
  if (f.tool == screen::ToolMode::Swap) {
    scene::Node* target = filled_cell(last_cell_);
    if (target == nullptr) return press(HomeView::SwapBack);
    last_cell_ = target;
    return press_counting_cycle(target, watch_.tally.swaps);
  }
  // Forgotten outside the tool modes, so the next swap may start from any filled cell.
  last_cell_ = nullptr;
  return false;
}

bool Autoplayer::play_turn() {
  const screen::Home& h = view_.home();
  if (h.cycle_running() || !view_.lanes_enabled()) return false;
  if (view_.shown(HomeView::RedMark) && view_.tappable(HomeView::DailyGift))
    return press(HomeView::DailyGift);
  bool any_lane = false;
  for (int lane = 1; lane <= 5; ++lane)
    any_lane = any_lane || (view_.tappable(view_.lane(lane)) && view_.lane_takes(lane));
  // A full board with no offer up (a game saved as over): only the settings restart helps.
  if (!any_lane || chance(kSettingsRestart)) {
    // Only the wish is noted and the menu pressed; answer_panels carries the restart through once
    // the settings show.
    restart_wanted_ = true;
    return press(HomeView::Menu);
  }
  if (choose_extra()) return true;
  return shoot();
}

// A chance is drawn only when its option is open and the ones before it were passed over. With
// hammer and swap both open, hammer gets 0.25 and swap 0.75 * 0.25, about 0.19.
bool Autoplayer::choose_extra() {
  using K = HomeView;
  const rules::Game& game = view_.home().game;
  if (game.affords(rules::Tool::Hammer) && view_.tappable(K::Hammer) && chance(kToolWhenAffordable))
    return press(K::Hammer);
  if (game.affords(rules::Tool::Swap) && view_.tappable(K::Swap) && chance(kToolWhenAffordable))
    return press(K::Swap);
  if (game.affords(rules::Tool::Undo) && view_.tappable(K::Undo) && chance(kUndo))
    return press_counting_cycle(view_.get(K::Undo), watch_.tally.undos);
  if (app_.services().ads.is_rewarded_loaded() && view_.tappable(K::PlayAd) && chance(kPlayAd))
    return press(K::PlayAd);
  if (view_.tappable(K::Ranking) && chance(kLeaderboard)) return press(K::Ranking);
  return false;
}

// Collects the playable lanes in open and the top-scoring ones in best, then draws from best 7
// times in 10 and otherwise from open, which contains the best lanes too.
bool Autoplayer::shoot() {
  const data::Lanes& lanes = app_.globals().LanesArray;
  const int next = view_.home().game.next();
  std::vector<int> open;
  std::vector<int> best;
  int best_score = -1;
  for (int lane = 1; lane <= 5; ++lane) {
    if (!view_.tappable(view_.lane(lane)) || !view_.lane_takes(lane)) continue;
    open.push_back(lane);
    // Equal neighbours of the landing cell: where the block would merge.
    const int row = first_empty_row(lanes, lane);
    // A full lane that still takes the block scores 2, as much as two equal neighbours: with next
    // 8, an 8 beside the landing cell and an 8 in the row before it give 1 + 1.
    int score = row == 0 ? 2 : 0;
    if (row != 0) {
      score += data::block_at(lanes, lane - 1, row) == next;
      score += data::block_at(lanes, lane + 1, row) == next;
      score += data::block_at(lanes, lane, row - 1) == next;
    }
    // A better score empties best before the lane is added, and a tie joins it: scores 1, 0, 2, 2
    // leave the last two lanes. Since best_score starts at -1, the first open lane always gets in,
    // so best has an entry whenever open has one.
    if (score > best_score) best.clear();
    if (score >= best_score) {
      best_score = score;
      best.push_back(lane);
    }
  }
  if (open.empty()) return false;
  const std::vector<int>& pool = chance(kGreedyShot) ? best : open;
  const int lane = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng_)];
  return press(view_.lane(lane));
}

}  // namespace app
