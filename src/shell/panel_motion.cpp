/*
 * Animates listed panels as they appear and vanish, by comparing the visible tree with what the
 * last update() saw. A new panel is dressed with a changing alpha and scale until kOpen has
 * passed, and each shown panel is drawn into a stored picture on every update. When a panel is no
 * longer found, that picture moves to fading_, and draw_over() plays it out without touching the
 * node, which may be gone. update() has to run after each change, or the stored picture falls
 * behind.
 */
#include "shell/panel_motion.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace shell {

namespace {

using scene::Node;
using scene::Vec2;

struct Watched {
  std::string_view name;
  // The reward's presentation keys its own diamond: only its shade fades.
  bool grows = true;
};

constexpr std::array kWatched{
    Watched{"Node_GameOver1"},  Watched{"Node_GameOver2"},
    Watched{"Node_NewMax"},     Watched{"Node_NewMin"},
    Watched{"ScnNewBlock"},     Watched{"Node_Loading"},
    Watched{"Node_settings"},   Watched{"Node_restartDialog"},
    Watched{"Node_backButton"}, Watched{"Node_leaderboard"},
    Watched{"Node_btnPlayAd"},  Watched{"Node_adBreak"},
    Watched{"Node_dailyGift"},  Watched{"Node_RewardedAnim", false},
};

// A card starts this much smaller and grows to size.
constexpr float kFrom = 0.9f;

// Only modal nodes count, so a plain node that happens to bear a listed name is left alone.
const Watched* watched(const Node& node) {
  if (!node.modal) return nullptr;
  for (const Watched& w : kWatched)
    if (w.name == node.name()) return &w;
  return nullptr;
}

// The box under a panel that dims the game: it fades, and never grows.
Node* shade_of(const Node& panel) {
  // Only direct children are tried, and the first childless box at least as large as the panel
  // wins.
  for (const auto& c : panel.children()) {
    const Node& n = *c;
    if (n.kind() == scene::NodeKind::Group && n.draw_box && n.children().empty() &&
        n.size.x >= panel.size.x && n.size.y >= panel.size.y)
      return c.get();
  }
  return nullptr;
}

float area(const Node& n) {
  const scene::Rect r = n.world_rect();
  return r.w * r.h;
}

// The card's centre, in root coordinates: the biggest box near the top of
// the panel that is not its shade, or the panel's own box.
Vec2 card_centre(const Node& panel, const Node* shade) {
  const Node* card = panel.draw_box ? &panel : nullptr;
  auto consider = [&](const Node& n) {
    if (&n == shade || !n.visible || !n.draw_box) return;
    if (card == nullptr || area(n) > area(*card)) card = &n;
  };
  // Two levels are searched, children and grandchildren; a card nested deeper would not be found.
  for (const auto& c : panel.children()) {
    consider(*c);
    for (const auto& g : c->children()) consider(*g);
  }
  const scene::Rect r = (card != nullptr ? card : &panel)->world_rect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// Root coordinates to those of `frame`: with its corner at (36, 100) and scale 2, the point (136,
// 300) becomes (50, 100). A scale of 0 is treated as 1 to avoid the division.
Vec2 to_local(const Node* frame, Vec2 world) {
  if (frame == nullptr) return world;
  const scene::Rect r = frame->world_rect();
  const float s = frame->world_scale();
  return Vec2{world.x - r.x, world.y - r.y} * (s != 0 ? 1 / s : 1);
}

// Eased out: the card arrives quickly and settles.
float ease_out(float t) {
  return 1 - (1 - t) * (1 - t);
}

void dress(Node& n, float alpha, float scale, Vec2 pivot) {
  n.look_alpha = alpha;
  n.look_scale = scale;
  n.look_pivot = pivot;
}

// Multiplies the item's own alpha instead of replacing it, so a shade of 0.5 faded to 0.75 is
// drawn at 0.375 and never darker than it was.
void fade_item(scene::DrawItem& d, float alpha) {
  d.color = d.color.with_alpha(d.color.alpha() * alpha);
  d.border_color = d.border_color.with_alpha(d.border_color.alpha() * alpha);
}

// Keeps `p` fixed and draws everything towards it: at s = 0.9 and p.x = 288, a box from 88 to 488
// becomes 108 to 468.
void scale_item(scene::DrawItem& d, float s, Vec2 p) {
  d.rect = {p.x + (d.rect.x - p.x) * s, p.y + (d.rect.y - p.y) * s, d.rect.w * s, d.rect.h * s};
  d.radius *= s;
  d.border_width *= s;
  d.font_size *= s;
  d.scale *= s;
}

}  // namespace

PanelMotion::PanelMotion(scene::Scene& scene) : scene_(scene) {
  frame_ = scene_.clock().every_frame(
      this, [this](double) { update(); }, [this] { return moving(); });
}

PanelMotion::~PanelMotion() {
  // The frame callback captures this object, so it must not outlast it.
  scene_.clock().cancel(frame_);
}

void PanelMotion::find_shown(Node& node, std::vector<Node*>& out) const {
  // The search stops at a hidden node, so hiding a parent closes the panels beneath it too.
  if (!node.visible) return;
  if (watched(node) != nullptr) out.push_back(&node);
  for (const auto& c : node.children()) find_shown(*c, out);
}

void PanelMotion::update() {
  const double now = scene_.clock().now();
  std::vector<Node*> found;
  find_shown(scene_.root(), found);
  // Only nodes found in the tree now are touched; a gone one is only compared.
  std::vector<Shown> kept;
  for (Shown& s : shown_) {
    if (std::find(found.begin(), found.end(), s.node) != found.end()) {
      kept.push_back(std::move(s));
    } else if (!s.picture.empty()) {
      fading_.push_back({now, std::move(s.picture), s.shade_items, s.pivot});
    }
  }
  for (Node* n : found) {
    auto it = std::find_if(kept.begin(), kept.end(), [n](const Shown& s) { return s.node == n; });
    // A panel shown again during its fade counts as new and opens afresh, while the old picture
    // runs out beside it.
    if (it == kept.end()) {
      kept.push_back({n, now, true, {}, 0, {}});
      it = kept.end() - 1;
    }
    if (it->opening) dress_opening(*n, *it, now);
    // Taken after dressing, so a panel closed halfway through its opening fades from the look it
    // had then.
    capture(*n, *it);
  }
  shown_ = std::move(kept);
  std::erase_if(fading_, [now](const Fading& f) { return now - f.closed >= kClose; });
}

void PanelMotion::dress_opening(Node& panel, Shown& s, double now) {
  const float t = std::clamp(static_cast<float>((now - s.opened) / kOpen), 0.0f, 1.0f);
  // The last step still goes on to dress the nodes, with e = 1, which leaves them at full alpha
  // and size.
  if (t >= 1) s.opening = false;
  const float e = s.opening ? ease_out(t) : 1.0f;
  // watched() cannot be null here, since find_shown() lets only watched nodes through.
  const bool grows = watched(panel)->grows;
  // Halfway, at 0.1 s, e is 0.75 and the scale 0.975.
  const float scale = grows ? kFrom + (1 - kFrom) * e : 1.0f;
  Node* shade = shade_of(panel);
  const Vec2 centre = card_centre(panel, shade);
  // Without a shade the panel itself is dressed, so the pivot is in its parent's coordinates;
  // otherwise its children are, and the pivot is in the panel's own.
  if (shade == nullptr) {
    dress(panel, e, scale, to_local(panel.parent(), centre));
    return;
  }
  const Vec2 pivot = to_local(&panel, centre);
  for (const auto& c : panel.children()) {
    if (c.get() == shade)
      dress(*c, e, 1, {});
    else
      dress(*c, grows ? e : 1.0f, scale, pivot);
  }
}

void PanelMotion::capture(const Node& panel, Shown& s) {
  s.picture.clear();
  panel.draw(s.picture);
  const Node* shade = shade_of(panel);
  s.shade_items = 0;
  if (shade != nullptr) {
    // The shade is drawn alone just to count its items, which are taken to be the first ones in
    // the panel's picture.
    scene::DrawList own;
    shade->draw(own);
    s.shade_items = std::min(own.size(), s.picture.size());
  }
  s.pivot = watched(panel)->grows ? card_centre(panel, shade) : Vec2{};
  // Counting the whole picture as shade makes draw_over() fade it without scaling, so the pivot
  // goes unused.
  if (!watched(panel)->grows) s.shade_items = s.picture.size();
}

bool PanelMotion::moving() const {
  return !fading_.empty() ||
         std::any_of(shown_.begin(), shown_.end(), [](const Shown& s) { return s.opening; });
}

void PanelMotion::draw_over(scene::DrawList& out) const {
  const double now = scene_.clock().now();
  for (const Fading& f : fading_) {
    const float t = std::clamp(static_cast<float>((now - f.closed) / kClose), 0.0f, 1.0f);
    // The opening played backwards.
    const float a = ease_out(1 - t);
    const float s = kFrom + (1 - kFrom) * a;
    for (std::size_t i = 0; i < f.picture.size(); ++i) {
      scene::DrawItem d = f.picture[i];
      fade_item(d, a);
      // Items before shade_items only fade, so the dimming keeps covering the screen while the
      // card shrinks.
      if (i >= f.shade_items) scale_item(d, s, f.pivot);
      out.push_back(std::move(d));
    }
  }
}

}  // namespace shell
