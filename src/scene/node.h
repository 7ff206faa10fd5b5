#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scene/draw_list.h"
#include "scene/geometry.h"
#include "scene/shape.h"

namespace scene {

enum class NodeKind { Group, Button, Label, Sprite };

// A named element of the scene tree. One type serves all kinds; the fields
// of the other kinds are simply unused. Games may derive from it to attach
// their own fields to a subtree (a popup, a screen).
class Node {
 public:
  explicit Node(std::string name, NodeKind kind = NodeKind::Group);
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- tree ---
  const std::string& name() const { return name_; }
  NodeKind kind() const { return kind_; }
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  Node* add(std::unique_ptr<Node> child);
  // Adds a child drawn just before `sibling` among equals in z (at the end
  // when `sibling` is not a child).
  Node* add_before(std::unique_ptr<Node> child, const Node* sibling);
  template <class T, class... Args>
  T* emplace(Args&&... args) {
    return static_cast<T*>(add(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  // Detaches a direct child and hands it over.
  std::unique_ptr<Node> detach(Node* child);
  // First descendant with that name, depth first, or null.
  Node* find(const std::string& name) const;
  // "A/B": a node named B somewhere below a node named A. Null when absent.
  Node* find_path(const std::string& path) const;
  // The node at `path`; a tree without it stops the program with a line
  // naming it, since logic that lacks its nodes cannot go on.
  Node* require(const std::string& path) const;
  // All descendants with that name, depth first.
  void find_all(const std::string& name, std::vector<Node*>& out) const;
  // Names from below the root down to this node, joined by "/".
  std::string path() const;

  // --- common state ---
  Vec2 pos;    // top-left in the parent's frame, or the centre when `centered`
  Vec2 size;   // unscaled extent
  Vec2 pivot;  // point of the box that scale and rotation turn about
  bool centered = false;
  float scale = 1;
  float rotation = 0;  // degrees, clockwise
  Color tint;          // own colour; its alpha multiplies down the tree
  bool visible = true;
  int z = 0;           // draw order among siblings
  bool modal = false;  // a shown modal group swallows taps inside its box
  // Another node draws it for a while (a copy that carries it elsewhere):
  // it keeps every state and takes taps, but draws nothing.
  bool stood_in = false;
  // Drawing only, like stood_in: a panel fading and growing in as it opens
  // keeps the states a test or the driver reads. The scale turns about
  // `look_pivot`, in the parent's frame.
  float look_alpha = 1;
  float look_scale = 1;
  Vec2 look_pivot;

  // Where the box's edges go on a screen of another shape than the design's
  // 576 x 1024 (see fit); they are absolute, whatever the parents do.
  Pins pins;

  // Own box drawing (groups and buttons): fill is the tint.
  bool draw_box = false;
  float radius = 0;
  float border_width = 0;
  Color border_color;

  // --- button ---
  bool enabled = true;
  bool toggle = false;
  bool pressed = false;
  std::function<void()> on_pressed;
  // Room around the box that a finger still hits, in the node's own units:
  // a small picture keeps its looks and its place, and gets a fingertip's
  // target.
  Insets hit_margin;

  // --- label ---
  std::string text;
  float font_size = 18;
  bool bold = false;
  Color text_color{255, 255, 255, 255};
  HAlign halign = HAlign::Center;
  VAlign valign = VAlign::Center;
  // Draws the text smaller when it would not fit the box's width; the
  // font size itself stays as set.
  bool fit_width = false;

  // --- sprite ---
  std::string picture;

  // Visible with every ancestor.
  bool shown() const;
  // Alpha of the tint multiplied down from the root.
  float effective_alpha() const;
  // Where the node's box lands in root coordinates (scales folded in, no rotation).
  Rect world_rect() const;
  float world_scale() const;
  // The box grown by the hit margin, in root coordinates.
  Rect hit_rect() const;

  // Appends this subtree's drawing, in draw order; `lit`, when it is in the
  // subtree, gets a light veil over its box, under what it holds.
  void draw(DrawList& out, const Node* lit = nullptr) const;

  // Moves and stretches the pinned boxes of the subtree for the shape, from
  // where they were built; at the design's own shape all stay as built.
  void fit(const Shape& shape);
  // The same for the subtrees that joined since the last fit, the others
  // kept as fitted: a fit depends on the shape, the pins and the sizes as
  // built, none of which a box's motion changes.
  void fit_joined(const Shape& shape);

  // Top-most shown, enabled button under p (root coordinates), walking the
  // subtree in reverse draw order; `blocker` reports a modal group that
  // swallowed the tap.
  Node* hit(Vec2 p, Node*& blocker);

 private:
  struct Frame {
    Vec2 origin;  // world position of the local (0, 0)
    float scale = 1;
    float alpha = 1;
    float rotation = 0;
  };
  Frame frame() const;
  void fit_in(const Shape& shape, Vec2 moved);
  void fit_joined_in(const Shape& shape, Vec2 moved);
  void mark_joined();
  void draw_in(const Frame& parent, DrawList& out, const Node* lit) const;
  Frame child_frame(const Frame& parent) const;
  std::vector<Node*> sorted_children() const;

  std::string name_;
  NodeKind kind_;
  // What the pins move the box by, beside its position; its size as built.
  Vec2 offset_;
  std::optional<Vec2> built_size_;
  // The screen in root units, for a box whose pins swallow the screen's taps.
  std::optional<Rect> swallowed_;
  // Not fitted since it joined its parent; and some descendant is not.
  bool fit_pending_ = true;
  bool fit_below_ = false;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
};

// Builders for the four kinds. Labels start with fit_width on.
std::unique_ptr<Node> make_group(std::string name, Vec2 pos = {}, Vec2 size = {});
std::unique_ptr<Node> make_button(std::string name, Vec2 pos, Vec2 size);
std::unique_ptr<Node> make_label(std::string name, Vec2 pos, Vec2 size, std::string text,
                                 float font_size);
std::unique_ptr<Node> make_sprite(std::string name, std::string picture, Vec2 centre, Vec2 size);

}  // namespace scene
