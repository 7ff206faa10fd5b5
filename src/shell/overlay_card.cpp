#include "shell/overlay_card.h"

#include "board/panel_layout.h"
#include "board/style.h"
#include "shell/app.h"
#include "shell/score_rows.h"

namespace shell {

namespace {

// Above every screen and everything on it.
constexpr int kZOverlay = 100;
constexpr float kCardX = 36;

}  // namespace

OverlayCard::OverlayCard(const std::string& name, const std::string& title, float height,
                         std::function<void()> on_tap)
    : name_(name), height_(height) {
  using score_rows::kCardW;
  screen_ = scene::make_button(name, {0, 0}, {App::kWidth, App::kHeight});
  screen_->z = kZOverlay;
  screen_->pins = scene::Pins::panel();
  screen_->on_pressed = std::move(on_tap);
  // The shade is a box of its own: as the button's tint its alpha would thin the card too.
  auto dim = scene::make_group(name + "_shade", {0, 0}, {App::kWidth, App::kHeight});
  dim->pins = scene::Pins::whole_screen();
  dim->draw_box = true;
  dim->tint = style::shade();
  screen_->add(std::move(dim));
  // The card grows with its rows and stays centred.
  card_ = board::panel_layout::add_card(*screen_, name + "_card",
                                        {kCardX, (App::kHeight - height) / 2, kCardW, height});
  card_->add(scene::make_sprite(name + "_trophy", "trophy", {kCardW / 2, 72}, {84, 84}));
  board::panel_layout::add_title(*card_, name + "_title", {0, 124, kCardW, 50}, title,
                                 style::kTitle);
}

scene::Node* OverlayCard::show(scene::Node& root) {
  score_rows::text(*card_, name_ + "_hint", {0, height_ - 56}, {score_rows::kCardW, 36},
                   "Tap anywhere to close", style::kBody - 2, style::dim(), false);
  return root.add(std::move(screen_));
}

}  // namespace shell
