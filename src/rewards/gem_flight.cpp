#include "rewards/gem_flight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rewards/gem_flight_layout.h"

namespace rewards {

namespace {

// The first gem lands this long after the gain; the last this long before the count's end.
constexpr double kFirstLanding = 0.45;
constexpr double kBeforeEnd = 0.05;
constexpr double kFlight = 0.42;
constexpr double kTick = 0.16;

scene::Vec2 centre_of(const scene::Node& n) {
  const scene::Rect r = n.world_rect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace

GemFlight::GemFlight(scene::Scene& scene, scene::Node& screen)
    : scene_(scene),
      layer_(gem_flight_layout::build(screen)),
      icon_(screen.require("Sprite_diamondIcon")) {}

scene::Vec2 GemFlight::target() const {
  return centre_of(*icon_);
}

void GemFlight::send(std::int64_t gain, scene::Vec2 from, double count_length) {
  const int n = gem_flight_layout::gems_for(gain, count_length);
  const double last = std::max(kFirstLanding, count_length - kBeforeEnd);
  for (int i = 0; i < n; ++i) {
    // Landings crowd at the start, a handful together, and thin out along the count.
    const double arrive = n == 1
                              ? kFirstLanding
                              : kFirstLanding + (last - kFirstLanding) *
                                                    std::pow(static_cast<double>(i) / (n - 1), 1.6);
    // Round the source, each gem a little further out than the one before.
    const double angle = 2 * std::numbers::pi * i / std::min(n, 8) + 0.4;
    const float r = 26 + 4 * static_cast<float>(i % 4);
    const scene::Vec2 scatter{static_cast<float>(std::cos(angle)) * r,
                              static_cast<float>(std::sin(angle)) * r};
    const std::int64_t share = gain / n + (i < gain % n ? 1 : 0);
    fly(from, scatter, std::max(0.0, arrive - kFlight), arrive, share);
  }
}

void GemFlight::fly(scene::Vec2 from, scene::Vec2 scatter, double leave, double arrive,
                    std::int64_t share) {
  ++in_flight_;
  scene::Node* gem = layer_->add(gem_flight_layout::make_gem(from));
  gem->visible = false;
  scene_.clock().after(leave, gem, [this, gem, from, scatter, share, length = arrive - leave] {
    gem->visible = true;
    const scene::Vec2 out = from + scatter;
    const scene::Vec2 to = target();
    // Out of the source, then a curve that bows up on its way to the counter.
    const scene::Vec2 bend = (out + to) * 0.5f + scene::Vec2{scatter.x * 2, -120};
    scene_.clock().tween(
        length, gem,
        [gem, from, out, bend, to](float t) {
          const float u = std::sqrt(t);
          if (u < 0.2f) {
            const float k = u / 0.2f;
            gem->pos = from + (out - from) * (1 - (1 - k) * (1 - k));
            gem->scale = 0.4f + 0.8f * k;
            return;
          }
          const float s = t;
          const scene::Vec2 a = out + (bend - out) * s;
          const scene::Vec2 b = bend + (to - bend) * s;
          gem->pos = a + (b - a) * s;
          gem->scale = 1.2f - 0.5f * s;
        },
        [this, gem, share] {
          scene_.discard(gem);
          land(share);
        });
  });
}

void GemFlight::land(std::int64_t share) {
  --in_flight_;
  ++landed_;
  if (on_landing) on_landing(share);
  scene_.clock().cancel(tick_);
  scene::Node* icon = icon_;
  tick_ = scene_.clock().tween(kTick, icon, [icon](float t) {
    const float u = std::sqrt(t);
    icon->scale = 1 + 0.35f * (1 - u) * (1 - u);
  });
}

}  // namespace rewards
