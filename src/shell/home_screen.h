#pragma once

#include "shell/screen.h"

namespace shell {

// The game screen, where all play happens.
class HomeScreen : public Screen {
 public:
  explicit HomeScreen(App& app);
  void start() override;
};

}  // namespace shell
