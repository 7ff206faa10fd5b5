#pragma once

#include <memory>

#include "scene/anim.h"
#include "scene/timer.h"
#include "shell/screen.h"

namespace shell {

// The loading screen: the launch sound, the mascot, then the game screen after 6 s.
class LoadAdsScreen : public Screen {
 public:
  explicit LoadAdsScreen(App& app);
  void start() override;
  nlohmann::json fields() const override;

 private:
  std::unique_ptr<scene::Anim> Anim1;
  std::unique_ptr<scene::Anim> Anim_zibbet1;
  std::unique_ptr<scene::Timer> Timer_launch;
  scene::Node* Label_loading = nullptr;
};

}  // namespace shell
