/*
 * Draws the two test adverts, a full-screen video card and a thin banner, as plain node trees
 * added to the given root. Both are static: TestAds finds the countdown, the close button and its
 * caption by name and changes them while the video runs. It also discards the trees, through the
 * pointers returned here.
 */
#include "shell/test_ads_layout.h"

namespace shell::test_ads_layout {

namespace {

// Above every screen and its panels.
constexpr int kZBanner = 900;
// Higher than the banner, so an open video covers the strip as well.
constexpr int kZCard = 1000;
constexpr scene::Vec2 kApp{576, 1024};

// Places the text in a box relative to its parent, and returns a pointer to a label the parent now
// owns.
scene::Node* add_text(scene::Node& parent, const std::string& name, scene::Rect box,
                      const std::string& text, float font, scene::Color color, bool bold) {
  auto label = scene::make_label(name, {box.x, box.y}, {box.w, box.h}, text, font);
  label->text_color = color;
  label->bold = bold;
  return parent.add(std::move(label));
}

}  // namespace

// Everything is centred on the 576 wide design: the video box leaves 48 on either side, the close
// button 163. From the top down, the video ends at 540, the countdown runs from 580 to 630 and the
// button from 680 to 756.
scene::Node* build_card(scene::Node& root) {
  auto card = scene::make_group("Node_testAdvert", {0, 0}, kApp);
  card->draw_box = true;
  card->tint = scene::Color{10, 10, 14, 255};
  card->modal = true;
  card->pins = scene::Pins::whole_screen();
  card->z = kZCard;
  add_text(*card, "Label_testAdvert_title", {0, 110, 576, 60}, "Test advert", 44,
           scene::Color{255, 255, 255, 255}, true);
  add_text(*card, "Label_testAdvert_hint", {0, 170, 576, 30}, "No real advert is shown here", 20,
           scene::Color{170, 176, 200, 255}, false);
  auto screen = scene::make_group("Node_testAdvert_video", {48, 240}, {480, 300});
  screen->draw_box = true;
  screen->tint = scene::Color{43, 47, 90, 255};
  screen->radius = 18;
  scene::Node* video = card->add(std::move(screen));
  add_text(*video, "Label_testAdvert_play", {0, 0, 480, 300}, "\u25B6", 110,
           scene::Color{255, 255, 255, 200}, false);
  // Left empty because TestAds writes the first count right after building the card.
  add_text(*card, "Label_testAdvert_countdown", {0, 580, 576, 50}, "", 30,
           scene::Color{248, 229, 91, 255}, true);
  auto close = scene::make_button("btn_testAdvert_close", {163, 680}, {250, 76});
  close->draw_box = true;
  close->tint = scene::Color{60, 64, 100, 255};
  close->radius = 38;
  scene::Node* button = card->add(std::move(close));
  // Reads SKIP while closing would forfeit the reward; TestAds turns it to CLOSE once the
  // countdown is over.
  add_text(*button, "btn_testAdvert_close_caption", {0, 0, 250, 76}, "SKIP", 26,
           scene::Color{255, 255, 255, 255}, true);
  // The card fills the screen; what it shows keeps to the middle.
  for (const auto& c : card->children()) c->pins = scene::Pins::with_middle();
  return root.add(std::move(card));
}

scene::Node* build_banner(scene::Node& root) {
  // The strip is 22 high and starts at 1024 - 22 = 1002, the foot of the design.
  auto banner = scene::make_group("Node_testBanner", {0, kApp.y - 22}, {kApp.x, 22});
  banner->draw_box = true;
  banner->tint = scene::Color{235, 235, 240, 235};
  banner->pins = scene::Pins::with_bottom();
  banner->z = kZBanner;
  add_text(*banner, "Label_testBanner", {0, 0, kApp.x, 22}, "Test banner", 14,
           scene::Color{40, 40, 60, 255}, true);
  return root.add(std::move(banner));
}

}  // namespace shell::test_ads_layout
