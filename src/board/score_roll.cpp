#include "board/score_roll.h"

#include <cmath>
#include <memory>

#include "data/comma_sep.h"

namespace board {

namespace {

// How much the number swells at the middle of its roll.
constexpr float kBump = 0.5f;

}  // namespace

ScoreRoll::ScoreRoll(scene::Scene& scene, scene::Node& label) : scene_(scene), label_(label) {}

ScoreRoll::~ScoreRoll() {
  // The screen and its nodes go together; only the clock may outlive them.
  if (copy_ != nullptr) scene_.clock().cancel_owner(copy_);
}

void ScoreRoll::set(std::int64_t value) {
  end();
  shown_ = value;
}

void ScoreRoll::end() {
  if (copy_ == nullptr) return;
  scene_.discard(copy_);
  copy_ = nullptr;
  label_.stood_in = false;
}

void ScoreRoll::to(std::int64_t value) {
  if (value == shown_) return;
  const std::int64_t from = shown_;
  shown_ = value;
  end();
  if (value < from || label_.parent() == nullptr) return;
  auto copy =
      scene::make_label("", label_.pos, label_.size, data::comma_sep(from), label_.font_size);
  copy->bold = label_.bold;
  copy->text_color = label_.text_color;
  copy->pivot = label_.size * 0.5f;
  copy->z = label_.z;
  scene::Node* c = label_.parent()->add(std::move(copy));
  copy_ = c;
  label_.stood_in = true;
  scene_.clock().tween(
      kRoll, c,
      [c, from, value](float eased) {
        // Fast at first and slowing into the number, with a bump on the way.
        const float u = std::sqrt(eased);
        const float t = 1 - (1 - u) * (1 - u);
        c->text = data::comma_sep(from +
                                  static_cast<std::int64_t>(static_cast<double>(value - from) * t));
        c->scale = 1 + 0.5f * kBump * u * (1 - u);
      },
      [this] { end(); });
}

}  // namespace board
