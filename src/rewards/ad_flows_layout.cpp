/*
 * Builds the two advert panels as trees of named nodes and keys the animations that play on them.
 * Parts are found by name after building, so renaming a node means changing its lookups too. The
 * panels must exist before their animations are keyed.
 */
#include "rewards/ad_flows_layout.h"

#include "board/panel_layout.h"
#include "board/style.h"
#include "data/globals.h"

namespace rewards::ad_flows_layout {

namespace {

namespace panels = board::panel_layout;
using P = scene::Anim::Prop;

}  // namespace

scene::Node* build_play_ad_panel(scene::Node& screen) {
  auto panel = panels::make_panel("Node_btnPlayAd", style::kZPanel);
  // The parts share the centre line x = 288: 68 + 440 / 2 for the card, 188 + 200 / 2 for the
  // button.
  panels::add_card(*panel, "Node_btnPlayAd_card", {68, 320, 440, 380});
  panels::add_caption(*panel, "Label_playAd_title", {68, 342, 440, 48}, "FREE DIAMONDS", 32,
                      style::gold(), true);
  panel->add(scene::make_sprite("Sprite_playAd_diamond", "diamond", {288, 440}, {76, 76}));
  panels::add_caption(*panel, "Label", {88, 490, 400, 90}, "Loading video...", 25, style::white(),
                      true);
  panels::add_button(*panel, "btn_PlayAd_back", {188, 602, 200, 70}, "BACK", style::raised(),
                     style::white(), 24);
  return screen.add(std::move(panel));
}

scene::Node* build_break_panel(scene::Node& screen) {
  auto panel = panels::make_panel("Node_adBreak", style::kZPanel);
  panels::add_card(*panel, "Node_adBreak_card", {68, 320, 440, 380});
  panels::add_caption(*panel, "Label_adBreak_title", {68, 346, 440, 50}, "AD BREAK", 36,
                      style::gold(), true);
  panels::add_caption(*panel, "Label_adBreak_hint", {68, 400, 440, 30}, "Thanks for playing!", 21,
                      style::dim());
  panel->add(scene::make_sprite("Sprite_adBreak_loading", "spinner", {288, 520}, {96, 96}));
  panels::add_caption(*panel, "Label_adBreak_reward", {68, 614, 440, 40},
                      "Watch to the end for +" + std::to_string(data::Globals::rewardForAdBreak),
                      22, style::white(), true);
  return screen.add(std::move(panel));
}

void build_loading_anim(scene::Node& break_panel, scene::Anim& loading) {
  // 360 looks the same as 0, so the loop joins without a jump. Keyed to the animation's length, a
  // new length changes only the speed.
  loading.track(break_panel.find("Sprite_adBreak_loading"), P::Rotation,
                {{0, 0}, {loading.length(), 360}});
}

void build_attention(scene::Node& play_ad, scene::Anim& free_icon, scene::Anim& show_ads) {
  auto badge = scene::make_label("Label_free", {58, -10}, {52, 24}, "FREE", 13);
  badge->bold = true;
  badge->draw_box = true;
  badge->tint = style::accent();
  badge->radius = 12;
  scene::Node* b = play_ad.add(std::move(badge));
  // Starts and ends at 1 so that the loop is smooth. At a length of 1.4 the badge pulses for 0.7 s
  // and rests for 0.7 s; the length must stay above the fixed key times.
  free_icon.track(b, P::Scale, {{0, 1}, {0.35, 1.18f}, {0.7, 1}, {free_icon.length(), 1}});
  scene::Node* icon = play_ad.find("btn_playAd_icon");
  // At a length of 3 the icon keeps still for 2.2 s, then rocks in shrinking swings.
  show_ads.track(icon, P::Rotation,
                 {{0, 0}, {2.2, 0}, {2.4, -12}, {2.6, 12}, {2.8, -6}, {show_ads.length(), 0}});
}

}  // namespace rewards::ad_flows_layout
