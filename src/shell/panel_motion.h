#pragma once

#include <string>
#include <vector>

#include "scene/draw_list.h"
#include "scene/geometry.h"
#include "scene/scene.h"

namespace shell {

// Panels, dialogs and popups open with their shade fading in and their card
// growing to size, and close the same way back. The game shows and hides
// them on their moments; this only dresses those moments: while a panel
// opens its nodes keep every state and only their looks change, and a
// panel gone is drawn on, from its last picture, as it fades.
class PanelMotion {
 public:
  static constexpr double kOpen = 0.2;
  static constexpr double kClose = 0.16;

  explicit PanelMotion(scene::Scene& scene);
  ~PanelMotion();
  PanelMotion(const PanelMotion&) = delete;
  PanelMotion& operator=(const PanelMotion&) = delete;

  // Finds what opened and closed since the last call; after every frame and input.
  void update();
  // True while a panel opens or fades away.
  bool moving() const;
  // The fading pictures of the panels that closed, over the scene's drawing.
  void draw_over(scene::DrawList& out) const;

 private:
  struct Shown {
    const scene::Node* node = nullptr;
    double opened = 0;
    bool opening = false;
    // Its last picture: the shade first, then the rest, scaled about `pivot`.
    scene::DrawList picture;
    std::size_t shade_items = 0;
    scene::Vec2 pivot;
  };
  struct Fading {
    double closed = 0;
    scene::DrawList picture;
    std::size_t shade_items = 0;
    scene::Vec2 pivot;
  };

  void find_shown(scene::Node& node, std::vector<scene::Node*>& out) const;
  void dress_opening(scene::Node& panel, Shown& s, double now);
  static void capture(const scene::Node& panel, Shown& s);

  scene::Scene& scene_;
  scene::Clock::Id frame_ = 0;
  std::vector<Shown> shown_;
  std::vector<Fading> fading_;
};

}  // namespace shell
