/*
 * Builds the hidden reward panel, with its shade, rays, big diamond and amount, and the two-second
 * timeline that plays on it. The timeline finds its nodes by name, so the panel has to be built
 * first. Everything grows in during the first 0.6 s, holds until 1.6 s, and then the diamond
 * shrinks towards the counter while the light fades.
 */
#include "rewards/wallet_layout.h"

#include "board/home_layout.h"
#include "board/panel_layout.h"
#include "board/style.h"

namespace rewards::wallet_layout {

scene::Node* build_presentation(scene::Node& screen) {
  auto panel = scene::make_group("Node_RewardedAnim", {0, 0}, {576, 1024});
  panel->modal = true;
  panel->pins = scene::Pins::panel();
  // The shade is a box of its own: as the panel's tint its alpha would dim the diamond too.
  auto dim = scene::make_group("Node_RewardedAnim_shade", {0, 0}, {576, 1024});
  dim->pins = scene::Pins::whole_screen();
  dim->draw_box = true;
  dim->tint = style::shade();
  panel->add(std::move(dim));
  panel->visible = false;
  panel->z = style::kZPresentation;
  // Rays and diamond share the centre {288, 500}. The timeline's X and Y tracks start from the
  // same numbers, so a move here must be made there too.
  board::panel_layout::add_rays(*panel, "Sprite_rays", {288, 500}, 560);
  panel->add(scene::make_sprite("Sprite_bigDiamond", "diamond", {288, 500}, {220, 220}));
  auto amount = scene::make_label("Label_reward", {0, 650}, {576, 70}, "", 56);
  amount->bold = true;
  amount->text_color = style::gold();
  panel->add(std::move(amount));
  return screen.add(std::move(panel));
}

// The last keys stand at 2.0 s, the length Wallet gives the animation, so a change of one needs
// the other.
void build_big_diamond_anim(scene::Node& panel, scene::Anim& anim) {
  using P = scene::Anim::Prop;
  scene::Node* rays = panel.find("Sprite_rays");
  scene::Node* glow = panel.find("Sprite_raysGlow");
  // Turns from 11 to -14 against the front rays' 0 to 30, so the two layers cross.
  scene::Node* back = panel.find("Sprite_raysBack");
  scene::Node* diamond = panel.find("Sprite_bigDiamond");
  scene::Node* amount = panel.find("Label_reward");
  // The light swells in with the diamond and fades as it flies to the counter.
  anim.track(rays, P::Rotation, {{0, 0}, {2.0, 30}})
      .track(rays, P::Alpha, {{0, 0}, {0.3, 0.9f}, {1.6, 0.9f}, {2.0, 0}})
      .track(back, P::Rotation, {{0, 11}, {2.0, -14}})
      .track(back, P::Alpha, {{0, 0}, {0.3, 0.45f}, {1.6, 0.45f}, {2.0, 0}})
      .track(glow, P::Scale, {{0, 0.3f}, {0.35, 1.1f}, {0.6, 1}, {1.6, 1}, {2.0, 0.4f}})
      .track(glow, P::Alpha, {{0, 0}, {0.3, 1}, {1.6, 1}, {2.0, 0}})
      .track(diamond, P::Scale, {{0, 0.1f}, {0.35, 1.25f}, {0.5, 1}, {1.6, 1}, {2.0, 0.2f}})
      .track(diamond, P::X, {{0, 288}, {1.6, 288}, {2.0, board::home_layout::kCounterGem.x}})
      .track(diamond, P::Y, {{0, 500}, {1.6, 500}, {2.0, board::home_layout::kCounterGem.y}})
      .track(amount, P::Alpha, {{0, 0}, {0.4, 0}, {0.6, 1}, {1.6, 1}, {1.9, 0}});
}

}  // namespace rewards::wallet_layout
