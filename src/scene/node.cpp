/*
 * Keeps a tree in which each node owns its children, and works out on demand where a node stands
 * by folding its position, pin offset and scale into its parent's frame. Drawing and hit testing
 * walk the same sorted children, one forwards and the other backwards, so what is drawn last is
 * tapped first. Fitting to a screen writes a separate offset and a new size and leaves pos alone.
 * Adding a node marks it and its ancestors, which lets fit_joined pass over branches with nothing
 * new.
 */
#include "scene/node.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "scene/text_metrics.h"

namespace scene {

namespace {

// Room kept free on each side of a text that is shrunk to fit.
constexpr float kFitMargin = 4;
// A disabled button and what it holds show faded, so it reads as out of use.
constexpr float kDisabledAlpha = 0.4f;
// The light over a lit button: faint enough to keep its colours.
constexpr float kVeilAlpha = 0.14f;
constexpr float kVeilRadius = 10;

}  // namespace

Node::Node(std::string name, NodeKind kind) : name_(std::move(name)), kind_(kind) {}

Node::~Node() = default;

Node* Node::add(std::unique_ptr<Node> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  // Marking climbs through parent_, so it has to come after the parent is set.
  children_.back()->mark_joined();
  return children_.back().get();
}

Node* Node::add_before(std::unique_ptr<Node> child, const Node* sibling) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [sibling](const std::unique_ptr<Node>& c) { return c.get() == sibling; });
  child->parent_ = this;
  Node* added = children_.insert(it, std::move(child))->get();
  added->mark_joined();
  return added;
}

// Its parents' pins may move it elsewhere than where it was fitted before.
void Node::mark_joined() {
  fit_pending_ = true;
  // A marked ancestor has marked ancestors above it, so the climb can stop at the first one.
  for (Node* n = parent_; n != nullptr && !n->fit_below_; n = n->parent_) n->fit_below_ = true;
}

std::unique_ptr<Node> Node::detach(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  // Ownership moves out before the erase, which would otherwise destroy the node.
  std::unique_ptr<Node> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  return out;
}

Node* Node::find(const std::string& name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Node* n = c->find(name)) return n;
  }
  return nullptr;
}

void Node::find_all(const std::string& name, std::vector<Node*>& out) const {
  for (const auto& c : children_) {
    if (c->name_ == name) out.push_back(c.get());
    c->find_all(name, out);
  }
}

Node* Node::find_path(const std::string& path) const {
  const Node* at = this;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Each part is sought below the node found for the part before it, and the first match is
    // kept; a later node of the same name is not tried.
    Node* next = at->find(part);
    if (next == nullptr) return nullptr;
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Node*>(at);
}

Node* Node::require(const std::string& path) const {
  Node* n = find_path(path);
  if (n == nullptr) {
    std::fprintf(stderr, "%s lacks the node \"%s\"\n", name_.c_str(), path.c_str());
    std::abort();
  }
  return n;
}

std::string Node::path() const {
  if (parent_ == nullptr) return name_;
  // The root's name is left out for its descendants: root > A > B gives "A/B", while the root
  // itself gives "root".
  std::string up = parent_->parent_ == nullptr ? std::string() : parent_->path();
  return up.empty() ? name_ : up + "/" + name_;
}

bool Node::shown() const {
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (!n->visible) return false;
  }
  return true;
}

// Counts tints alone; the fade of a disabled button and look_alpha come in only while drawing.
float Node::effective_alpha() const {
  float a = 1;
  for (const Node* n = this; n != nullptr; n = n->parent_) a *= n->tint.alpha();
  return a;
}

Node::Frame Node::child_frame(const Frame& parent) const {
  Vec2 top_left = centered ? pos - size * 0.5f : pos;
  Vec2 pv = centered ? size * 0.5f : pivot;
  Vec2 pivot_pt = top_left + offset_ + pv;
  Frame f;
  f.scale = parent.scale * scale;
  // Scaling keeps the pivot point in place. With pos 100, size 40, pivot 20 and scale 0.5, the
  // pivot lies at 120 and the origin at 120 - 10 = 110, so the box spans 110 to 130. Rotation is
  // summed but does not move the origin.
  f.origin = parent.origin + (pivot_pt - pv * scale) * parent.scale;
  f.alpha = parent.alpha * tint.alpha();
  f.rotation = parent.rotation + rotation;
  return f;
}

Node::Frame Node::frame() const {
  if (parent_ == nullptr) return child_frame(Frame{});
  return child_frame(parent_->frame());
}

Rect Node::world_rect() const {
  Frame f = frame();
  return {f.origin.x, f.origin.y, size.x * f.scale, size.y * f.scale};
}

float Node::world_scale() const {
  return frame().scale;
}

Rect Node::hit_rect() const {
  // A box that swallows the screen answers with the stored screen, without its hit margin; until
  // its first fit it answers like other nodes.
  if (pins.swallow_screen && swallowed_) return *swallowed_;
  const Frame f = frame();
  const Insets& m = hit_margin;
  return {f.origin.x - m.left * f.scale, f.origin.y - m.top * f.scale,
          (size.x + m.left + m.right) * f.scale, (size.y + m.top + m.bottom) * f.scale};
}

std::vector<Node*> Node::sorted_children() const {
  std::vector<Node*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  // Stable, so siblings of equal z keep the order of children_, which is what add_before relies
  // on.
  std::stable_sort(out.begin(), out.end(),
                   [](const Node* a, const Node* b) { return a->z < b->z; });
  return out;
}

void Node::draw(DrawList& out, const Node* lit) const {
  Frame parent = parent_ == nullptr ? Frame{} : parent_->frame();
  // draw_in looks at visibility from this node downwards, so hidden ancestors are ruled out here.
  if (!shown()) return;
  draw_in(parent, out, lit);
}

void Node::draw_in(const Frame& parent, DrawList& out, const Node* lit) const {
  if (!visible || stood_in) return;
  Frame f = child_frame(parent);
  // Faded in the frame handed to the children, so what the button holds fades with it.
  if (kind_ == NodeKind::Button && !enabled) f.alpha *= kDisabledAlpha;
  f.alpha *= look_alpha;
  if (look_scale != 1.0f) {
    // Done here and not in child_frame, so world_rect and hit_rect do not see it. With the pivot
    // at 100 in root units, an origin at 60 and a look_scale of 0.5, the box is drawn from 100 -
    // 20 = 80.
    const Vec2 p = parent.origin + look_pivot * parent.scale;
    f.origin = p + (f.origin - p) * look_scale;
    f.scale *= look_scale;
  }
  if (f.alpha <= 0.0f) return;
  Rect box{f.origin.x, f.origin.y, size.x * f.scale, size.y * f.scale};
  if (draw_box && (kind_ == NodeKind::Group || kind_ == NodeKind::Button)) {
    DrawItem d;
    d.kind = DrawItem::Kind::Box;
    d.rect = box;
    d.rotation = f.rotation;
    // The frame's alpha already holds the tint's, so it replaces it here; the border colour has an
    // alpha of its own, which is multiplied in below.
    d.color = tint.with_alpha(f.alpha);
    d.scale = f.scale;
    d.radius = radius * f.scale;
    d.border_width = border_width * f.scale;
    d.border_color = border_color.with_alpha(border_color.alpha() * f.alpha);
    out.push_back(std::move(d));
  }
  if (this == lit) {
    DrawItem veil;
    veil.kind = DrawItem::Kind::Box;
    veil.rect = box;
    veil.rotation = f.rotation;
    veil.scale = f.scale;
    veil.color = Color{255, 255, 255, 255}.with_alpha(kVeilAlpha * f.alpha);
    veil.radius = std::max(radius, kVeilRadius) * f.scale;
    out.push_back(std::move(veil));
  }
  if (kind_ == NodeKind::Sprite && !picture.empty()) {
    DrawItem d;
    d.kind = DrawItem::Kind::Picture;
    d.rect = box;
    d.rotation = f.rotation;
    d.color = tint.with_alpha(f.alpha);
    d.scale = f.scale;
    d.picture = picture;
    out.push_back(std::move(d));
  }
  if (kind_ == NodeKind::Label && !text.empty()) {
    if (draw_box) {
      DrawItem b;
      b.kind = DrawItem::Kind::Box;
      b.rect = box;
      b.color = tint.with_alpha(f.alpha);
      b.scale = f.scale;
      b.radius = radius * f.scale;
      b.border_width = border_width * f.scale;
      b.border_color = border_color.with_alpha(border_color.alpha() * f.alpha);
      out.push_back(std::move(b));
    }
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.rect = box;
    d.rotation = f.rotation;
    d.color = text_color.with_alpha(text_color.alpha() * f.alpha);
    d.scale = f.scale;
    d.text = text;
    d.font_size = font_size * f.scale;
    // Margin and font size are both scaled, so the fit is the same at any scale: a box 100 wide at
    // scale 2 leaves 200 - 16 = 184 for the text.
    if (fit_width)
      d.font_size = font_to_fit(text, d.font_size, bold, box.w - 2 * kFitMargin * f.scale);
    d.bold = bold;
    d.halign = halign;
    d.valign = valign;
    out.push_back(std::move(d));
  }
  for (const Node* c : sorted_children()) c->draw_in(f, out, lit);
}

Node* Node::hit(Vec2 p, Node*& blocker) {
  if (!visible || blocker != nullptr) return nullptr;
  std::vector<Node*> kids = sorted_children();
  // Children go first and without a test of this node's box, so one that sticks out of its parent
  // can still be hit. Once a blocker is set, every level returns at once and nothing drawn beneath
  // it is reached.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if (Node* n = (*it)->hit(p, blocker)) return n;
    if (blocker != nullptr) return nullptr;
  }
  // An enabled button ends the search here even when missed; a disabled one goes on to the modal
  // test and, unless modal, lets the tap through to what lies beneath.
  if (kind_ == NodeKind::Button && enabled) return hit_rect().contains(p) ? this : nullptr;
  if (modal && hit_rect().contains(p)) blocker = this;
  return nullptr;
}

// Starts from no inherited movement, so it suits the root or a node whose parents' pins have moved
// nothing.
void Node::fit(const Shape& shape) {
  fit_in(shape, {});
}

void Node::fit_joined(const Shape& shape) {
  fit_joined_in(shape, {});
}

void Node::fit_joined_in(const Shape& shape, Vec2 moved) {
  if (fit_pending_) {
    // The whole subtree is fitted, since its nodes may have been fitted under another parent.
    fit_in(shape, moved);
    return;
  }
  if (!fit_below_) return;
  fit_below_ = false;
  for (const auto& c : children_) c->fit_joined_in(shape, moved + offset_);
}

// `moved`: how far the parents' pins moved this node's frame. Pinned boxes
// are assumed unscaled, as panels and backdrops are.
void Node::fit_in(const Shape& shape, Vec2 moved) {
  if (pins.any()) {
    // Kept once, before size is overwritten below, so that a later fit stretches from the built
    // size and not from the last result.
    if (!built_size_) built_size_ = size;
    const Rect now = world_rect();
    // Taking out both movements gives the place as built, so repeated fits do not add up. A box
    // seen at 18, with parents moved by 5 and its own offset 3, was built at 10.
    const Vec2 built{now.x - moved.x - offset_.x, now.y - moved.y - offset_.y};
    const Rect placed =
        shape.place({built.x, built.y, built_size_->x, built_size_->y}, pins, moved);
    // The parents' share is taken off because the frame adds it again: built at 10, parents moved
    // by 5 and placed at 30, the offset is 15.
    offset_ = Vec2{placed.x, placed.y} - built - moved;
    size = {placed.w, placed.h};
    if (pins.swallow_screen) swallowed_ = shape.screen;
  }
  fit_pending_ = false;
  fit_below_ = false;
  for (const auto& c : children_) c->fit_in(shape, moved + offset_);
}

std::unique_ptr<Node> make_group(std::string name, Vec2 pos, Vec2 size) {
  auto n = std::make_unique<Node>(std::move(name), NodeKind::Group);
  n->pos = pos;
  n->size = size;
  return n;
}

std::unique_ptr<Node> make_button(std::string name, Vec2 pos, Vec2 size) {
  auto n = std::make_unique<Node>(std::move(name), NodeKind::Button);
  n->pos = pos;
  n->size = size;
  // With the pivot in the middle, a change of scale leaves the button's centre where it is; a
  // group's pivot stays at its corner.
  n->pivot = size * 0.5f;
  return n;
}

std::unique_ptr<Node> make_label(std::string name, Vec2 pos, Vec2 size, std::string text,
                                 float font_size) {
  auto n = std::make_unique<Node>(std::move(name), NodeKind::Label);
  n->pos = pos;
  n->size = size;
  n->pivot = size * 0.5f;
  n->text = std::move(text);
  n->font_size = font_size;
  n->fit_width = true;
  return n;
}

std::unique_ptr<Node> make_sprite(std::string name, std::string picture, Vec2 centre, Vec2 size) {
  auto n = std::make_unique<Node>(std::move(name), NodeKind::Sprite);
  n->picture = std::move(picture);
  n->pos = centre;
  n->size = size;
  // No pivot is set, as child_frame takes half the size for a centred node.
  n->centered = true;
  return n;
}

}  // namespace scene
