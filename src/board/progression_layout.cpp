/*
 * Builds the popup holder and the two notice panels, which differ only in names and texts, and
 * sets the motion of a notice's rays and block. A notice is built first and animated afterwards,
 * because the animations find their nodes by name.
 */
#include "board/progression_layout.h"

#include "board/home_layout.h"
#include "board/panel_layout.h"
#include "board/style.h"

namespace board::progression_layout {

namespace {

using P = scene::Anim::Prop;

// Shared by rays and block so they stay concentric. It is also the middle of the card, which spans
// y 240 to 760.
constexpr scene::Vec2 kBlockCentre{288, 500};

}  // namespace

scene::Node* build_holder(scene::Node& screen) {
  auto holder = scene::make_group("Node_Scn_Instances", {0, 0}, {576, 1024});
  holder->z = style::kZPopup;
  return screen.add(std::move(holder));
}

// Card and caption carry the notice's name, but "Lbl_1", "Sprite_rays" and "Sprite_Max2" occur in
// both notices and must be looked up from the notice itself.
scene::Node* build_notice(scene::Node& screen, const std::string& name, const std::string& button,
                          const std::string& caption, const std::string& button_caption) {
  auto panel = panel_layout::make_panel(name, style::kZNotice);
  scene::Node* main = panel->add(scene::make_group(name + "_main", {0, 0}, {576, 1024}));
  panel_layout::add_card(*main, name + "_card", {48, 240, 480, 520});
  panel_layout::add_caption(*main, "Lbl_1", {48, 262, 480, 56}, "", 36, style::gold(), true);
  panel_layout::add_caption(*main, name + "_caption", {48, 322, 480, 32}, caption, 21, style::dim(),
                            true);
  panel_layout::add_rays(*main, "Sprite_rays", kBlockCentre, 340);
  main->add(home_layout::make_block_sprite("Sprite_Max2", kBlockCentre, 130, true));
  panel_layout::add_button(*panel, button, {168, 652, 240, 80}, button_caption, style::good(),
                           scene::Color{20, 22, 40, 255}, 28);
  return screen.add(std::move(panel));
}

void build_notice_anims(scene::Node& notice, scene::Anim& rotate_ray, scene::Anim& scale) {
  panel_layout::track_rays(rotate_ray, notice, "Sprite_rays", rotate_ray.length());
  // The block grows past its size and settles: with a length of 0.5 it reaches 1.2 at 0.3 and
  // takes the last 0.2 to return to 1. The length must exceed 0.3.
  scale.track(notice.find("Sprite_Max2"), P::Scale, {{0, 0.2f}, {0.3, 1.2f}, {scale.length(), 1}});
}

}  // namespace board::progression_layout
