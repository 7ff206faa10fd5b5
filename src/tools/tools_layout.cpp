/*
 * Builds the hidden node trees of the tools and writes the key frames of their animations. Each
 * tree is moved into its parent, which then owns it, and the caller gets a plain pointer. The
 * animation functions find their nodes by name, so they must run after the matching builder and a
 * renamed node has to be changed in both places.
 */
#include "tools/tools_layout.h"

#include <string>

#include "board/style.h"

namespace tools::tools_layout {

namespace {

using scene::Color;
using scene::Node;
using scene::Vec2;

// Tool panels sit above the cells and the lane buttons of the frame.
constexpr int kZToolPanel = 1;
// The mode's strip lies between the top bar and the board, in the frame.
constexpr float kBannerY = 18;

// Adds colour, weight and left alignment to a plain label; the caller receives ownership and
// passes it on with add.
std::unique_ptr<Node> label(const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                            float font, Color color, bool bold) {
  auto l = scene::make_label(name, pos, size, text, font);
  l->text_color = color;
  l->bold = bold;
  l->halign = scene::HAlign::Left;
  return l;
}

// The strip across the top of the board that names the mode, says what
// to tap and holds the back button.
Node* banner(Node& panel, const std::string& tool, const std::string& title,
             const std::string& hint, const std::string& icon, const std::string& back) {
  // Names are composed from tool: "swap" gives Node_swapBanner and Label_swapHint, the very names
  // build_swap_anims searches for.
  auto strip = scene::make_group("Node_" + tool + "Banner", {16, kBannerY}, {544, 46});
  strip->draw_box = true;
  strip->tint = style::raised();
  strip->radius = style::kRadius;
  strip->border_width = 2;
  strip->border_color = style::gold();
  strip->add(scene::make_sprite("Sprite_" + tool + "Icon", icon, {34, 23}, {36, 36}));
  strip->add(label("Label_" + tool + "Title", {64, 3}, {200, 18}, title, style::kCaption,
                   style::gold(), true));
  strip->add(label("Label_" + tool + "Hint", {64, 19}, {340, 24}, hint, 19, style::white(), false));
  auto button = scene::make_button(back, {424, 5}, {108, 36});
  // Stretches the touch area beyond the drawn button. Its lower edge lies at 18 + 5 + 36 = 59 in
  // the frame, so the last margin is the distance from 59 down to kToolBackHitBottom; moving the
  // strip or the button keeps that limit only if this sum follows.
  button->hit_margin = {0, 5, 0, style::kToolBackHitBottom - kBannerY - 5 - 36};
  button->draw_box = true;
  button->tint = style::accent();
  // Half of the height of 36, which makes the ends round.
  button->radius = 18;
  auto caption = scene::make_label("Label_" + tool + "Back", {0, 0}, {108, 36}, "BACK", 18);
  caption->bold = true;
  button->add(std::move(caption));
  strip->add(std::move(button));
  return panel.add(std::move(strip));
}

// The panel starts at (0, 0), so positions inside it are also frame positions. That is what lets
// the markers and the hammer use cell_pos directly.
std::unique_ptr<Node> tool_panel(const std::string& name) {
  auto panel = scene::make_group(name, {0, 0}, {576, 760});
  panel->visible = false;
  panel->z = kZToolPanel;
  return panel;
}

}  // namespace

Node* build_hammer(Node& frame) {
  auto panel = tool_panel("Node_hammer");
  banner(*panel, "hammer", "HAMMER", "Tap a block to smash it", "hammer", "btn_hammer_back");
  panel->add(
      scene::make_sprite("Sprite_smasheffect2", "smash_effect", kSmashEffect2Rest, {64, 64}));
  panel->add(
      scene::make_sprite("Sprite_smasheffect1", "smash_effect", kSmashEffect1Rest, {64, 64}));
  panel->add(scene::make_sprite("Sprite_bigHammer", "big_hammer", kBigHammerRest, {240, 240}));
  // Replaces the 1 set by tool_panel with 0. Together with the place ahead of Node_cells this puts
  // the waiting panel under the blocks, until hammer_simulation raises it.
  panel->z = kZHammerWaiting;
  return frame.add_before(std::move(panel), frame.find("Node_cells"));
}

// A child of the frame and not of Node_hammer, because explode hides that panel at the moment the
// explosion starts.
Node* build_explosion(Node& frame) {
  auto boom = scene::make_sprite("Sprite_explosion1", "explosion", kExplosionPark, {210, 210});
  boom->visible = false;
  boom->z = kZToolPanel;
  return frame.add(std::move(boom));
}

Node* build_swap(Node& frame) {
  auto panel = tool_panel("Node_swap");
  banner(*panel, "swap", "SWAP", "Tap two blocks to swap them", "swap", "btn_swap_back");
  // Both markers use one picture and differ in colour, so the first and second pick can be told
  // apart. The panel keeps z 1, which holds them above the cells.
  for (auto [name, color] :
       {std::pair{"Sprite_swap_1st", style::gold()}, std::pair{"Sprite_swap_2nd", style::good()}}) {
    auto marker = scene::make_sprite(name, "swap_marker", kMarkerPark, {104, 104});
    marker->tint = color;
    marker->visible = false;
    panel->add(std::move(marker));
  }
  return frame.add(std::move(panel));
}

Node* build_hint(Node& screen) {
  auto card = scene::make_group("Node_communication", {40, 762}, {496, 94});
  card->pins = scene::Pins::with_bottom();
  card->draw_box = true;
  // One of the cards: their fill, rim and corners.
  card->tint = style::panel();
  card->radius = style::kRadiusLarge;
  card->border_width = style::kRim;
  card->border_color = style::rim();
  card->visible = false;
  card->z = style::kZNotice;
  card->add(scene::make_sprite("Sprite_commDiamond", "diamond", {50, 47}, {56, 56}));
  card->add(
      label("Label_comm1", {92, 12}, {390, 32}, "Not enough diamonds", 26, style::gold(), true));
  card->add(label("Label_comm2", {92, 48}, {390, 30}, "Watch a video or open the daily gift", 18,
                  style::white(), false));
  // Points from the card's corner down at the video button below it.
  auto arrow = scene::make_sprite("Sprite_arrow", "hint_arrow", {462, 116}, {40, 40});
  arrow->tint = style::gold();
  card->add(std::move(arrow));
  return screen.add(std::move(card));
}

// An empty group of zero size: it draws nothing itself and serves as a parent with a fixed place
// in the order.
Node* build_undo(Node& screen) {
  // Over the board and the tool strip, which the travelling block crosses,
  // and under every panel.
  return screen.add_before(scene::make_group("Node_undo", {0, 0}, {0, 0}),
                           screen.find("Node_combo_gems"));
}

void build_hammer_anims(Node& panel, scene::Anim& hammer1, scene::Anim& hammer2) {
  using P = scene::Anim::Prop;
  // Two blows: the head rises (the picture turns against the clock), falls
  // past level and settles.
  hammer1.track(
      panel.find("Sprite_bigHammer"), P::Rotation,
      {{0, 0}, {0.22, -38}, {0.34, 9}, {0.44, 0}, {0.66, -38}, {0.78, 9}, {0.9, 0}, {1.0, 0}});
  Node* effect1 = panel.find("Sprite_smasheffect1");
  Node* effect2 = panel.find("Sprite_smasheffect2");
  // The effects pulse in opposition: at 0.45 s the first is at its largest and faintest, the
  // second at its smallest and most opaque. Each track ends on its starting value, so the 0.9 s
  // loop has no jump.
  hammer2.track(effect1, P::Scale, {{0, 1}, {0.45, 1.25f}, {0.9, 1}})
      .track(effect1, P::Alpha, {{0, 1}, {0.45, 0.55f}, {0.9, 1}})
      .track(effect2, P::Scale, {{0, 1.2f}, {0.45, 0.9f}, {0.9, 1.2f}})
      .track(effect2, P::Alpha, {{0, 0.6f}, {0.45, 1}, {0.9, 0.6f}});
}

void build_swap_anims(Node& panel, scene::Anim& swap1, scene::Anim& swap2, scene::Anim& border1,
                      scene::Anim& border2) {
  using P = scene::Anim::Prop;
  Node* strip = panel.find("Node_swapBanner");
  // The strip drops in from y = 18 - 60 = -42, passes its place by 6 to reach 24 at 0.25 s, and
  // settles at 18 at 0.35 s, where Anim_swap1 ends. It is fully opaque from 0.25 s.
  swap1.track(strip, P::Y, {{0, kBannerY - 60}, {0.25, kBannerY + 6}, {0.35, kBannerY}})
      .track(strip, P::Alpha, {{0, 0}, {0.25, 1}});
  swap2.track(panel.find("Label_swapHint"), P::Alpha, {{0, 1}, {0.8, 0.45f}, {1.6, 1}});
  // Equal first and last keys close the 0.8 s loop; each marker has its own animation because
  // select starts them at different taps.
  border1.track(panel.find("Sprite_swap_1st"), P::Scale, {{0, 1}, {0.4, 1.08f}, {0.8, 1}});
  border2.track(panel.find("Sprite_swap_2nd"), P::Scale, {{0, 1}, {0.4, 1.08f}, {0.8, 1}});
}

// Moves the arrow between y 110 and 124, around the 116 it was built with. Both ends lie below the
// card's height of 94, so the arrow stays clear of the text.
void build_arrow_anim(Node& hint, scene::Anim& arrow) {
  arrow.track(hint.find("Sprite_arrow"), scene::Anim::Prop::Y, {{0, 110}, {0.35, 124}, {0.7, 110}});
}

}  // namespace tools::tools_layout
