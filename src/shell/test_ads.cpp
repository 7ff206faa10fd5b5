/*
 * Imitates a rewarded advert with a few flags and the scene's clock. A video goes from loading_ to
 * loaded_, then to an open card_, and closing the card reports to the listener. One load pays for
 * one showing, and load requests made while one is pending or ready are ignored.
 */
#include "shell/test_ads.h"

#include "shell/test_ads_layout.h"

namespace shell {

bool TestAds::ready(const char* what) {
  if (scene_ != nullptr) return true;
  log_.line(std::string("Ads: test adverts have no scene to draw in; ") + what + " ignored");
  return false;
}

void TestAds::show_banner() {
  if (banner_ != nullptr || !ready("banner")) return;
  banner_ = test_ads_layout::build_banner(scene_->root());
}

void TestAds::hide_banner() {
  if (banner_ == nullptr) return;
  scene_->discard(banner_);
  banner_ = nullptr;
}

void TestAds::load_rewarded() {
  if (loading_ || loaded_ || !ready("load")) return;
  loading_ = true;
  scene_->clock().after(kLoadSeconds, this, [this] {
    loading_ = false;
    loaded_ = true;
  });
}

void TestAds::show_rewarded() {
  // loaded_ can only be true after ready() found a scene, so scene_ needs no second check.
  if (!loaded_ || card_ != nullptr) return;
  loaded_ = false;
  earned_ = false;
  card_ = test_ads_layout::build_card(scene_->root());
  card_->require("btn_testAdvert_close")->on_pressed = [this] { close_video(); };
  count_down(kVideoSeconds);
}

void TestAds::count_down(int seconds_left) {
  scene::Node* countdown = card_->require("Label_testAdvert_countdown");
  if (seconds_left > 0) {
    countdown->text = "Reward in " + std::to_string(seconds_left) + " s";
    // From 5 this runs once a second down to 0, when the reward is earned. The delay is registered
    // on card_, since the next step writes to that card's nodes.
    scene_->clock().after(1.0, card_, [this, seconds_left] { count_down(seconds_left - 1); });
    return;
  }
  earned_ = true;
  countdown->text = "Reward earned";
  card_->require("btn_testAdvert_close_caption")->text = "CLOSE";
}

// Like a real network: the reward comes before the close of the same video.
void TestAds::close_video() {
  // The result is copied and the state cleared before the listener is told, so a listener that
  // asks for another video at once is not refused because of the old card.
  const bool earned = earned_;
  scene_->discard(card_);
  card_ = nullptr;
  earned_ = false;
  if (listener_ == nullptr) return;
  if (earned) listener_->on_rewarded("coins", 1);
  listener_->on_closed();
}

}  // namespace shell
