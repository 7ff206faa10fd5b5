/*
 * Builds the daily gift panel as a tree of named nodes and supplies the animation tracks, colours
 * and wait text it is shown with. What changes during play, such as the messages, the bonus and
 * the claim button, starts invisible or empty and is switched on later. The other functions find
 * nodes by the names given in build, so build has to run first, and a name changed in one place
 * must change in the others too. No state is kept here between calls.
 */
#include "rewards/daily_gift_layout.h"

#include <algorithm>
#include <string>

#include "board/panel_layout.h"
#include "board/style.h"

namespace rewards::daily_gift_layout {

namespace {

using scene::Color;
using scene::Node;
using scene::Vec2;

// Centred across the 576 wide screen: 48 on the left, 480 of card, 48 on the right.
constexpr float kCardX = 48;
constexpr float kCardY = 150;
constexpr float kCardW = 480;
constexpr float kCardH = 720;

// A pill: the radius is half the height, so a button 84 high gets ends of radius 42. The caption
// takes the button's name plus "_caption", which show_stop relies on to find it. The parent owns
// the button, and the returned pointer only borrows it.
Node* button(Node& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
             Color fill, Color ink) {
  auto b = scene::make_button(name, pos, size);
  b->draw_box = true;
  b->tint = fill;
  b->radius = size.y / 2;
  auto caption = scene::make_label(name + "_caption", {0, 0}, size, text, 30);
  caption->bold = true;
  caption->text_color = ink;
  b->add(std::move(caption));
  return parent.add(std::move(b));
}

// A reel window with its digit, centred at x.
void reel(Node& card, const std::string& sprite, const std::string& digit, float x) {
  // The sprite is placed by its centre and the label by its corner, so the digit at {0, 0} with
  // the window's size fills the window.
  auto s = scene::make_sprite(sprite, "reel", {x, 388}, {104, 128});
  s->tint = style::white();
  auto l = scene::make_label(digit, {0, 0}, {104, 128}, "", 72);
  l->bold = true;
  l->text_color = Color::hex("262b52");
  s->add(std::move(l));
  card.add(std::move(s));
}

}  // namespace

Node* build(Node& screen) {
  auto panel = scene::make_group("Node_dailyGift", {0, 0}, {576, 1024});
  panel->modal = true;
  panel->pins = scene::Pins::panel();
  panel->visible = false;
  panel->z = style::kZPanel;
  // The shade is a box of its own: as the panel's tint its alpha would thin the card too.
  auto dim = scene::make_group("Node_DG_shade", {0, 0}, {576, 1024});
  dim->pins = scene::Pins::whole_screen();
  dim->draw_box = true;
  dim->tint = style::shade();
  panel->add(std::move(dim));

  Node& card =
      *board::panel_layout::add_card(*panel, "Node_DG_card", {kCardX, kCardY, kCardW, kCardH});
  board::panel_layout::add_title(card, "Label_DG_title", {0, 22, kCardW, 52}, "DAILY GIFT",
                                 style::kTitle);
  board::panel_layout::add_caption(card, "Label_DG_hint", {0, 76, kCardW, 30},
                                   "Free diamonds once a day", style::kBody, style::dim(), false);

  board::panel_layout::add_rays(card, "Sprite_DG_rays", {kCardW / 2, 212}, 230);
  card.add(scene::make_sprite("Sprite_DG_gift", "gift", {kCardW / 2, 212}, {100, 100}));

  // The tray spans 68 to 412 across the card and 312 to 464 down it. The reels, centred at 128,
  // 240 and 352 and 104 wide, span 76 to 404, which leaves a margin of 8 at either end.
  auto tray = scene::make_group("Node_DG_reels", {68, 312}, {344, 152});
  tray->draw_box = true;
  tray->tint = style::slot();
  tray->radius = style::kRadius;
  card.add(std::move(tray));
  reel(card, "Sprite100", "Label_100", kCardW / 2 - 112);
  reel(card, "Sprite10", "Label_10", kCardW / 2);
  reel(card, "Sprite1", "Label_1", kCardW / 2 + 112);

  // The message area under the reels holds one of three texts at a time.
  auto spin_text = scene::make_label("lbl_daily_00", {0, 478}, {kCardW, 76},
                                     "Tap STOP to win\n100 to 299 diamonds!", style::kBody);
  spin_text->text_color = style::white();
  spin_text->visible = false;
  card.add(std::move(spin_text));
  // Raised a little over the others, to leave room for the wait under it.
  auto come_back = scene::make_label("lbl_daily_1", {0, 468}, {kCardW, 68}, "", style::kBody + 6);
  come_back->bold = true;
  come_back->text_color = style::white();
  come_back->visible = false;
  card.add(std::move(come_back));
  // Starts where the line above ends, 468 + 68 = 536, and ends at 564, just short of the buttons
  // at 572.
  auto wait = scene::make_label("lbl_daily_next", {0, 536}, {kCardW, 28}, "", style::kBody - 2);
  wait->text_color = style::gold();
  wait->visible = false;
  card.add(std::move(wait));
  // Right-aligned in a box that ends at 240 + 34 = 274, while the gem, 62 wide about 318, begins
  // at 287. A longer number therefore grows to the left, away from the gem.
  auto bonus = scene::make_label("lbl_daily_2", {0, 478}, {kCardW / 2 + 34, 76}, "", 60);
  bonus->bold = true;
  bonus->text_color = style::gold();
  bonus->halign = scene::HAlign::Right;
  // Grown about its right edge, the number stays clear of the gem beside it.
  bonus->pivot = {kCardW / 2 + 34, 38};
  bonus->visible = false;
  card.add(std::move(bonus));
  auto diamond = scene::make_sprite("Sprite_diamond", "diamond", {kCardW / 2 + 78, 516}, {62, 62});
  diamond->visible = false;
  card.add(std::move(diamond));

  // STOP and CLAIM share one place, so the claim button appears exactly over the stop button.
  const Vec2 action_pos{kCardW / 2 - 130, 572};
  const Vec2 action_size{260, 84};
  button(card, "btn_DG", action_pos, action_size, "STOP", style::accent(), style::white());
  // Placed at the card's origin with the card's size, so action_pos means the same inside it. It
  // starts at alpha 0 because the reveal fades it in, and its z of 1 puts it over the stop button.
  auto claim_group = scene::make_group("Node_btn_claim", {0, 0}, {kCardW, kCardH});
  claim_group->visible = false;
  claim_group->tint = style::white().with_alpha(0);
  claim_group->z = 1;
  Node& claim = *card.add(std::move(claim_group));
  Node* claim_button = button(claim, "Button_DG_claim", action_pos, action_size, "CLAIM",
                              style::good(), Color::hex("141833"));
  claim_button->border_width = 4;
  claim_button->border_color = style::white();

  auto back = scene::make_button("btn_DG_back", {kCardW - 70, 14}, {56, 56});
  back->draw_box = true;
  back->tint = style::raised();
  back->radius = 28;
  board::panel_layout::reach_fingertip(*back);
  back->add(scene::make_sprite("Sprite_DG_back", "close", {28, 28}, {26, 26}));
  card.add(std::move(back));

  return screen.add(std::move(panel));
}

// Only adds tracks; playing them is up to the caller. In the reveal the gift swells first, the
// bonus pops in at 0.3 s and overshoots to 1.2, and the claim button fades in from 0.5 s until
// kReveal. The two Visible keys 0.01 s apart make the switch abrupt.
void build_anims(Node& panel, scene::Anim& rays, scene::Anim& reveal) {
  using P = scene::Anim::Prop;
  board::panel_layout::track_rays(rays, panel, "Sprite_DG_rays", kRaysTurn);
  Node* bonus = panel.find("lbl_daily_2");
  Node* gift = panel.find("Sprite_DG_gift");
  Node* claim = panel.find("Node_btn_claim");
  reveal.track(gift, P::Scale, {{0, 1}, {0.2, 1.3f}, {0.45, 1}})
      .track(bonus, P::Visible, {{0, 0}, {0.29, 0}, {0.3, 1}})
      .track(bonus, P::Scale, {{0.3, 0.2f}, {0.55, 1.2f}, {0.7, 1}})
      .track(claim, P::Visible, {{0, 0}, {0.49, 0}, {0.5, 1}})
      .track(claim, P::Alpha, {{0.5, 0}, {kReveal, 1}});
}

// Hours are not padded, minutes and seconds are: 18249 s gives 18249 / 3600 = 5, 304 % 60 = 4 and
// 18249 % 60 = 9, so "5:04:09". A negative count reads as "0:00:00".
std::string next_gift_text(int seconds) {
  seconds = std::max(seconds, 0);
  const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  return "Next gift in " + std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" +
         two(seconds % 60);
}

// Reads the enabled flag but does not set it, so it has to be called again after the flag changes.
void show_stop(Node& btn_DG) {
  btn_DG.tint = btn_DG.enabled ? style::accent() : style::raised();
  btn_DG.find("btn_DG_caption")->text_color = btn_DG.enabled ? style::white() : style::dim();
}

}  // namespace rewards::daily_gift_layout
