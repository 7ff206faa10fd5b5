#include "shell/home_screen.h"

#include "shell/app.h"

namespace shell {

HomeScreen::HomeScreen(App& app) : Screen(app, "Scn_Home") {
  auto bg = scene::make_group("Backdrop", {0, 0}, {App::kWidth, App::kHeight});
  bg->draw_box = true;
  bg->tint = scene::Color::hex("1b1f3b");
  add(std::move(bg));
}

void HomeScreen::start() {}

}  // namespace shell
