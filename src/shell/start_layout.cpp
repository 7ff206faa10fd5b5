/*
 * Builds the hidden start panel and fills in its two button animations. build() must come first,
 * since build_anims() finds the button by name inside the finished panel. StartPanel owns the
 * animations and sets their lengths, which have to agree with the key times here.
 */
#include "shell/start_layout.h"

#include "board/panel_layout.h"
#include "board/style.h"

namespace shell::start_layout {

scene::Node* build(scene::Node& screen) {
  auto panel = scene::make_group("Node_Start", {0, 0}, {576, 1024});
  panel->modal = true;
  panel->pins = scene::Pins::panel();
  // The shade is a box of its own: a panel's tint alpha would fade the button too.
  auto shade = scene::make_group("Shade", {0, 0}, {576, 1024});
  shade->pins = scene::Pins::whole_screen();
  shade->draw_box = true;
  shade->tint = style::shade();
  panel->add(std::move(shade));
  panel->visible = false;
  panel->z = style::kZStart;
  // The button and its hint on a card, so they read over any board.
  board::panel_layout::add_card(*panel, "Node_Start_card", {78, 366, 420, 286});
  // Title, button and hint are children of the panel, not of the card, so their positions count
  // from the panel's corner; moving the card (366 to 652) does not move them.
  board::panel_layout::add_title(*panel, "Label_startTitle", {0, 380, 576, 48}, "READY?");
  auto button = scene::make_button("Button_start", {138, 432}, {300, 110});
  button->draw_box = true;
  button->tint = style::good();
  button->radius = 55;
  button->border_width = 4;
  button->border_color = style::white();
  auto caption = scene::make_label("Label_start", {0, 0}, {300, 110}, "PLAY", 46);
  caption->bold = true;
  caption->text_color = scene::Color{20, 22, 40, 255};
  button->add(std::move(caption));
  panel->add(std::move(button));
  auto hint =
      scene::make_label("Label_startHint", {0, 572}, {576, 40}, "Tap a lane to shoot a block", 22);
  hint->text_color = style::dim();
  panel->add(std::move(hint));
  return screen.add(std::move(panel));
}

void build_anims(scene::Node& panel, scene::Anim& waiting, scene::Anim& tapped) {
  using P = scene::Anim::Prop;
  scene::Node* button = panel.find("Button_start");
  // Begins and ends at scale 1, so one 1.6 s round joins the next without a jump.
  waiting.track(button, P::Scale, {{0, 1}, {0.8, 1.08f}, {1.6, 1}});
  // The button dips to 0.85, then swells to 1.6 while the panel fades out, both finishing at 0.4
  // s. The panel is left at alpha 0, which StartPanel::show() has to undo.
  tapped.track(button, P::Scale, {{0, 1}, {0.15, 0.85f}, {0.4, 1.6f}})
      .track(&panel, P::Alpha, {{0, 1}, {0.4, 0}});
}

}  // namespace shell::start_layout
