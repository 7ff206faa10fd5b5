#pragma once

#include <memory>

#include "scene/anim.h"
#include "scene/timer.h"
#include "shell/screen.h"

namespace shell {

// The first screen: the logo for 3.5 s, then the loading screen.
class SplashScreen : public Screen {
 public:
  explicit SplashScreen(App& app);
  void start() override;
  nlohmann::json fields() const override;

 private:
  std::unique_ptr<scene::Anim> Anim1;
  std::unique_ptr<scene::Timer> timer_;
};

}  // namespace shell
