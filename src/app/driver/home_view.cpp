#include "app/driver/home_view.h"

#include "board/board.h"
#include "shell/home_screen.h"

namespace app {

namespace {

// Paths as the driver takes them, in the order of HomeView::Key.
constexpr const char* kPaths[HomeView::kKeys] = {
    "Node_GameOver1",
    "Node_GameOver1/Button_continue",
    "Node_GameOver1/Button_no",
    "Node_GameOver2",
    "Node_GameOver2/btn_restart",
    "Node_Scn_Instances",
    "Node_NewMax",
    "Node_NewMax/Button_yes1",
    "Node_NewMin",
    "Node_NewMin/Button_yes2",
    "Node_btnPlayAd",
    "Node_btnPlayAd/btn_PlayAd_back",
    "Node_adBreak",
    "Node_RewardedAnim",
    "btn_hammer",
    "Node_hammer",
    "Node_hammer/btn_hammer_back",
    "btn_swap",
    "Node_swap",
    "Node_swap/btn_swap_back",
    "btn_undo",
    "btn_playAd",
    "btn_dailyGift",
    "Spr_redMark",
    "Node_dailyGift",
    "Node_dailyGift/btn_DG",
    "Node_dailyGift/Button_DG_claim",
    "Node_dailyGift/btn_DG_back",
    "btn_menu",
    "Node_settings",
    "Node_settings/btn_settings_back",
    "Node_settings/btn_restart1",
    "Node_settings/btn_restart_yes",
    "Node_backButton",
    "Node_backButton/btn_quit_no",
    "btn_ranking",
    "Node_leaderboard",
    "Node_leaderboard/btn_leaderboard_back",
    "Node_Start",
    "Node_Start/Button_start",
};

}  // namespace

bool HomeView::refresh() {
  const auto* now = dynamic_cast<const shell::HomeScreen*>(app_.screen());
  if (now == nullptr) {
    screen_ = nullptr;
    home_ = nullptr;
    nodes_.fill(nullptr);
    return false;
  }
  if (now == screen_) return true;
  screen_ = now;
  home_ = &const_cast<shell::HomeScreen*>(now)->home();
  for (std::size_t k = 0; k < kKeys; ++k) nodes_[k] = now->find_path(kPaths[k]);
  return true;
}

scene::Node* HomeView::lane(int lane) const {
  return home_->board->lane_button(lane);
}

scene::Node* HomeView::cell(int lane, int row) const {
  return home_->board->cell(lane, row);
}

scene::Node* HomeView::popup() const {
  const scene::Node* holder = nodes_[PopupHolder];
  if (holder == nullptr || holder->children().empty()) return nullptr;
  return holder->children().back().get();
}

bool HomeView::shown(Key k) const {
  return nodes_[k] != nullptr && nodes_[k]->shown();
}

bool HomeView::tappable(Key k) const {
  return tappable(nodes_[k]);
}

bool HomeView::tappable(const scene::Node* n) const {
  return n != nullptr && n->enabled && n->shown();
}

bool HomeView::lanes_enabled() const {
  for (int l = 1; l <= 5; ++l)
    if (tappable(lane(l))) return true;
  return false;
}

bool HomeView::lanes_held_by_what_is_shown(bool video_showing) const {
  using screen::LaneHold;
  const screen::LaneHolds& holds = home_->holds;
  if (!holds.any()) return false;
  const scene::Node* held_popup = popup();
  const std::pair<LaneHold, bool> waits[] = {
      {LaneHold::ToolMode, shown(HammerPanel) || shown(SwapPanel)},
      {LaneHold::Video, video_showing},
      {LaneHold::Popup, held_popup != nullptr && held_popup->shown()},
      {LaneHold::Notice, shown(NewMax) || shown(NewMin)},
      {LaneHold::GameOver, shown(GameOver1) || shown(GameOver2)}};
  for (LaneHold h : {LaneHold::Turn, LaneHold::Undo, LaneHold::Presentation, LaneHold::AdBreak})
    if (holds.held(h)) return false;
  for (const auto& [hold, on_screen] : waits)
    if (holds.held(hold) && !on_screen) return false;
  return true;
}

std::string HomeView::describe() const {
  const nlohmann::json f = screen_->fields();
  auto field = [&f](const char* name) { return f[name].dump(); };
  std::string out = "shown:";
  for (const auto& panel : screen_->children())
    if (panel->visible && panel->kind() == scene::NodeKind::Group) out += " " + panel->name();
  out += "; holds:";
  for (const std::string& hold : home_->holds.names()) out += " " + hold;
  out += "; cycle_running " + std::to_string(home_->cycle_running());
  for (const char* name : {"training_mode", "btn_hammer_pressed", "btn_swap_pressed", "adBreak",
                           "btnPlayAd", "btnContinueDontFail"})
    out += std::string(", ") + name + " " + field(name);
  out += ", gameover " + std::to_string(home_->g.gameover);
  return out;
}

bool HomeView::lane_takes(int lane) const {
  return home_->game.lane_takes(lane);
}

}  // namespace app
