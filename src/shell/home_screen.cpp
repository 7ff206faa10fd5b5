/*
 * Puts the game screen together and starts play on it, for the main game or a daily run. Both
 * public constructors hand their own record, services and save to the private one, which makes one
 * shared Home and then the parts that work on it. start() comes after construction: it loads the
 * save, draws the board and then takes up whatever an interrupted game still owed. fields()
 * gathers the state of the screen and its parts into one JSON object.
 */
#include "shell/home_screen.h"

#include "board/board.h"
#include "board/game_over.h"
#include "board/home_layout.h"
#include "board/progression.h"
#include "rewards/ad_flows.h"
#include "rewards/daily_gift.h"
#include "rewards/wallet.h"
#include "shell/after_turn.h"
#include "shell/app.h"
#include "shell/daily_entry.h"
#include "shell/daily_run.h"
#include "shell/device_menu.h"
#include "shell/leaderboard.h"
#include "shell/settings_menu.h"
#include "shell/start_panel.h"
#include "shell/tutorial.h"
#include "tools/tools.h"

namespace shell {

HomeScreen::HomeScreen(App& app)
    : HomeScreen(app, app.main_globals(), app.services(), app.game_data(), nullptr) {
  // The body runs once the delegated constructor is done, so the main game's screen is complete
  // when the daily run is retired.
  app.retire_daily();
}

HomeScreen::HomeScreen(App& app, DailyRun& run)
    : HomeScreen(app, run.globals(), run.services(), run.game_data(), &run) {}

HomeScreen::HomeScreen(App& app, data::Globals& g, platform::Services& sv, data::GameData& save,
                       DailyRun* run)
    : Screen(app, "Scn_Home") {
  scene::Node* frame = board::home_layout::build(*this);
  home_ = std::make_unique<screen::Home>(g, app.scene(), sv, save, this, frame);
  // Points into the run itself, so the run has to outlive this Home. It is set before the parts
  // are made, so they can tell a daily run from the start.
  if (run != nullptr) home_->logged.daily = &run->seed();
  board_ = std::make_unique<board::Board>(*home_);
  // Home holds plain pointers to the board and the wallet, while the screen owns both. They are
  // set at once, so that parts made further down find them.
  home_->board = board_.get();
  wallet_ = std::make_unique<rewards::Wallet>(*home_);
  home_->wallet = wallet_.get();
  start_panel_ = std::make_unique<StartPanel>(*home_);
  progression_ = std::make_unique<board::Progression>(*home_);
  game_over_ = std::make_unique<board::GameOver>(*home_);
  ad_flows_ = std::make_unique<rewards::AdFlows>(*home_, *progression_, *game_over_);
  daily_gift_ = std::make_unique<rewards::DailyGift>(*home_);
  tutorial_ = std::make_unique<Tutorial>(*home_, *start_panel_);
  settings_menu_ = std::make_unique<SettingsMenu>(*home_, app);
  device_menu_ = std::make_unique<DeviceMenu>(*home_, app);
  leaderboard_ = std::make_unique<Leaderboard>(*home_);
  tools_ = std::make_unique<tools::Tools>(*home_);
  // Takes references to six parts made above, so it cannot move ahead of any of them.
  after_turn_ = std::make_unique<AfterTurn>(*home_, *board_, *progression_, *game_over_, *ad_flows_,
                                            *tutorial_, *leaderboard_);
  daily_entry_ = std::make_unique<DailyEntry>(*home_, app, run);
  app.leaderboard_note = [this] { return unranked_note(); };
}

HomeScreen::~HomeScreen() {
  // The note's lambda holds this screen's address and must not be called once the screen is gone.
  app_.leaderboard_note = nullptr;
}

// A game the server did not seed is played as any other but not ranked:
// said once a game, the first time its player looks at the list.
std::string HomeScreen::unranked_note() {
  const rules::Game& game = home_->game;
  if (!home_->sv.game_services.ranks_issued_seeds_only() || !game.log().ticket.empty()) return {};
  // A game without a log has no seed to tell it by, so 0 stands in for it. A new seed brings the
  // note back once for the new game.
  const std::uint64_t seed = game.logged() ? game.log().seed : 0;
  if (told_unranked_ && told_seed_ == seed) return {};
  told_unranked_ = true;
  told_seed_ = seed;
  return "This game began without the server's seed:\nits score is not ranked";
}

void HomeScreen::start() {
  screen::Home& h = *home_;
  data::Globals& g = h.g;

  ad_flows_->setup();
  h.f.tool = screen::ToolMode::None;
  start_panel_->show();
  wallet_->lower_counter();
  // The load comes before the board is redrawn and its labels are written, so both show the saved
  // game and not the record as it was.
  h.game_data.load_game(g);
  h.logged.pick_up();
  screen::Home::call(h.hooks.submit_score);
  tutorial_->choose();
  daily_gift_->set_mark();
  g.newMaxOcta = 0;
  board_->redraw();
  board_->write_labels();
  screen::Home::call(h.hooks.set_undo_enabled, false);
  ad_flows_->start_attention();
  board_->first_next_block();
  settings_menu_->obtain_share();
  // Comes after the redraw, so that a popup or the game-over screen opens over a finished board.
  take_up_what_is_owed();
  daily_entry_->show();
}

// A game killed mid-flow comes back where the rules left it: a video that was
// up is gone, a popup or a notice still owed opens, a blocked board is over.
void HomeScreen::take_up_what_is_owed() {
  rules::Game& game = home_->game;
  // Each flow that can have a video is told that its video was closed, since none can still be
  // playing after a restart.
  for (rules::VideoFor flow :
       {rules::VideoFor::PlayAd, rules::VideoFor::AdBreak, rules::VideoFor::Popup})
    game.video_ended(flow, rules::VideoOutcome::Closed);
  progression_->reopen();
  // A popup or a removal still due can change the board, so the blocked-board check is made only
  // when neither is waiting; the conditions short-circuit in that order.
  if (game.popup() == rules::PopupStep::None && !game.removal_due() && game.recheck_game_over())
    game_over_->enter_game_over();
}

void HomeScreen::on_back() {
  // The daily board, when open, uses up the press; otherwise the settings menu handles it.
  if (daily_entry_->close_board()) return;
  settings_menu_->on_back();
}

// Flow steps are written as 1 or 0 through flag(). The parts are merged in with update(), where a
// later part overwrites an earlier key of the same name, so names must stay distinct across parts.
nlohmann::json HomeScreen::fields() const {
  const screen::Flows& f = home_->f;
  auto flag = [](bool on) { return on ? 1 : 0; };
  const rules::Turn& turn = home_->game.turn();
  nlohmann::json j = {{"nextNumber", turn.next()},
                      {"selectedLane", turn.selected_lane()},
                      {"selectedRow", turn.selected_row()},
                      {"undoPossible", turn.undo_possible() ? 1 : 0},
                      {"undoLane", turn.undo_cell().lane},
                      {"undoRow", turn.undo_cell().row},
                      {"addScore", turn.add_score()},
                      {"newMaxOctaUnlocked", flag(f.notice == screen::NoticeStep::Owed)},
                      {"adBreakCounter", home_->game.adBreakCounter()},
                      {"btnPlayAd", flag(f.play_ad == screen::PlayAdStep::Open)},
                      {"adBreak", flag(f.ad_break == screen::BreakStep::Running)},
                      {"btnContinueDontFail", flag(f.offer == screen::OfferStep::Video)},
                      {"returnFromAdBreakorPlayAd", flag(f.reward == screen::RewardStep::Returned)},
                      {"btn_hammer_pressed", flag(f.tool == screen::ToolMode::Hammer)},
                      {"btn_swap_pressed", flag(f.tool == screen::ToolMode::Swap)},
                      {"training_mode", tutorial_->training_mode},
                      {"training_mode_step", tutorial_->training_mode_step},
                      {"cycle_running", home_->cycle_running()},
                      {"lane_holds", home_->holds.names()}};
  j.update(board_->fields());
  j.update(progression_->fields());
  j.update(game_over_->fields());
  j.update(ad_flows_->fields());
  j.update(daily_gift_->fields());
  j.update(settings_menu_->fields());
  j.update(leaderboard_->fields());
  j.update(tools_->fields());
  j.update(daily_entry_->fields());
  return j;
}

}  // namespace shell
