// The C interface the page calls. One game per page; strings handed out stay
// valid until the next call of the same function.
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/driver/autoplay.h"
#include "platform/sound_recipes.h"
#include "platform/sound_synth.h"
#include "scene/shape.h"
#include "web/draw_buffer.h"
#include "web/page_bridge.h"
#include "web/session.h"

namespace {

web::PageMirror mirror;
web::PageSystem page_system;
std::unique_ptr<web::Session> session;
// Declared after the session: it plays on the session's game and goes first.
std::unique_ptr<app::Autoplayer> autoplayer;
std::uint64_t autoplay_seed = 0;
web::DrawBuffer draw_buffer;
std::vector<float> samples;
scene::ScreenFit fit;

const char* hand_out(std::string& keep, std::string text) {
  keep = std::move(text);
  return keep.c_str();
}

// Calls made before br_create do nothing; the first of them says so.
bool ready(const char* call) {
  if (session) return true;
  static bool told = false;
  if (!told) emscripten_log(EM_LOG_ERROR, "blockrise: %s before br_create", call);
  told = true;
  return false;
}

}  // namespace

extern "C" {

// A new game (replacing any other) with a seed below 2^53, the local date,
// and the test adverts when `test_ads` is 1 (none when 0); 0, with nothing
// made, when any of them is impossible.
EMSCRIPTEN_KEEPALIVE int br_create(double seed, int year, int month, int day, int test_ads) {
  const platform::Date date{year, month, day};
  if (!(seed >= 0 && seed < 0x1p53) || seed != std::floor(seed) || !web::valid_date(date) ||
      (test_ads != 0 && test_ads != 1)) {
    emscripten_log(EM_LOG_ERROR,
                   "blockrise: br_create needs a whole seed, a real date and test_ads 0 or 1");
    return 0;
  }
  autoplayer.reset();
  session.reset();
  autoplay_seed = static_cast<std::uint64_t>(seed);
  session = std::make_unique<web::Session>(
      web::Session::Options{static_cast<std::uint64_t>(seed), date, test_ads == 1}, mirror,
      page_system);
  return 1;
}

// The page's stored copy of a file, given before br_start.
EMSCRIPTEN_KEEPALIVE void br_put_file(const char* name, const char* text) {
  if (ready("br_put_file") && name != nullptr && text != nullptr)
    session->storage().put(name, text);
}

// The file's current text, or null when there is none.
EMSCRIPTEN_KEEPALIVE const char* br_file(const char* name) {
  static std::string keep;
  if (!ready("br_file") || name == nullptr) return nullptr;
  const std::string* text = session->storage().get(name);
  return text == nullptr ? nullptr : hand_out(keep, *text);
}

// The page's game services answering: the player signed in with this
// profile, the sign-in failed, a submission was taken (1) or not (0), and a
// list to draw (0 when it is not one).
EMSCRIPTEN_KEEPALIVE void br_services_signed_in(const char* profile) {
  if (ready("br_services_signed_in") && profile != nullptr)
    session->game_services().signed_in(profile);
}

EMSCRIPTEN_KEEPALIVE void br_services_sign_in_failed(int code) {
  if (ready("br_services_sign_in_failed")) session->game_services().sign_in_failed(code);
}

EMSCRIPTEN_KEEPALIVE void br_services_submitted(const char* board, int ok) {
  if (ready("br_services_submitted") && board != nullptr)
    session->game_services().submitted(board, ok != 0);
}

EMSCRIPTEN_KEEPALIVE int br_services_scores(const char* list) {
  return ready("br_services_scores") && list != nullptr && session->game_services().scores(list)
             ? 1
             : 0;
}

// Today's daily board and the day before's (PageGameServices::daily_boards_answered).
EMSCRIPTEN_KEEPALIVE int br_services_daily_boards(const char* boards) {
  return ready("br_services_daily_boards") && boards != nullptr &&
                 session->game_services().daily_boards_answered(boards)
             ? 1
             : 0;
}

// A transfer code for another device, or (code empty) why there is none.
EMSCRIPTEN_KEEPALIVE void br_transfer_code(const char* code, const char* error) {
  if (ready("br_transfer_code") && code != nullptr && error != nullptr)
    session->game_services().transfer_code(code, error);
}

// A code taken (1) with the player's game when `log` is not empty, or not (0) and why.
EMSCRIPTEN_KEEPALIVE void br_code_redeemed(int ok, const char* error, const char* log, int turns) {
  if (!ready("br_code_redeemed") || error == nullptr || log == nullptr) return;
  platform::RedeemedCode redeemed{ok == 1, std::nullopt, error};
  if (redeemed.ok && *log != '\0') redeemed.game = platform::HeldGame{log, turns};
  session->game_services().code_redeemed(redeemed);
}

// The server holds the player's game further along than the page's.
EMSCRIPTEN_KEEPALIVE void br_game_ahead(const char* log, int turns) {
  if (ready("br_game_ahead") && log != nullptr && *log != '\0')
    session->game_services().game_ahead({log, turns});
}

EMSCRIPTEN_KEEPALIVE void br_start() {
  if (ready("br_start")) session->app().start();
}

// A finger at a point of the design space (576 wide, 1024 tall or more).
EMSCRIPTEN_KEEPALIVE void br_tap(double x, double y) {
  if (ready("br_tap") && std::isfinite(x) && std::isfinite(y))
    session->app().tap({static_cast<float>(x), static_cast<float>(y)});
}

// A key that stands for a button presses it as a finger at its middle
// would: 1 when it was pressed, 0 when it is unknown, hidden, disabled or
// under something else.
EMSCRIPTEN_KEEPALIVE int br_press(const char* name) {
  return ready("br_press") && name != nullptr && session->app().press_named(name) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void br_back() {
  if (ready("br_back")) session->app().back();
}

// Runs the game's clock on; negative and non-finite steps are ignored.
EMSCRIPTEN_KEEPALIVE void br_advance(double seconds) {
  if (ready("br_advance") && seconds >= 0 && std::isfinite(seconds))
    session->app().advance(seconds);
}

// 1 while the page is hidden: the clock stands and nothing counts down.
EMSCRIPTEN_KEEPALIVE void br_set_hidden(int hidden) {
  if (ready("br_set_hidden")) session->app().set_hidden(hidden != 0);
}

// The canvas, `width` x `height` device pixels with the safe-area insets
// (device pixels too): the game takes its shape (see scene::fit_screen).
EMSCRIPTEN_KEEPALIVE void br_set_screen(double width, double height, double top, double right,
                                        double bottom, double left) {
  const double sides[] = {width, height, top, right, bottom, left};
  for (double d : sides)
    if (!(d >= 0 && d < 1e6)) return;
  if (!ready("br_set_screen")) return;
  fit = scene::fit_screen(static_cast<float>(width), static_cast<float>(height),
                          {static_cast<float>(left), static_cast<float>(top),
                           static_cast<float>(right), static_cast<float>(bottom)});
  session->app().set_shape(fit.shape);
}

// Where the design space lies on the canvas: [device pixels per design
// unit, x and y of its (0, 0) in device pixels, its height].
EMSCRIPTEN_KEEPALIVE const char* br_view() {
  static std::string keep;
  return hand_out(
      keep,
      nlohmann::json::array({fit.scale, fit.origin.x, fit.origin.y, fit.shape.height}).dump());
}

// The buttons a finger reaches now, with their hit areas in design space.
EMSCRIPTEN_KEEPALIVE const char* br_buttons() {
  static std::string keep;
  return hand_out(keep, ready("br_buttons") ? session->buttons().dump() : "[]");
}

// The draw list as records in br_draw_words() (see web/draw_buffer.h); the item count.
EMSCRIPTEN_KEEPALIVE int br_draw_items() {
  return ready("br_draw_items") ? static_cast<int>(draw_buffer.fill(session->app().draw())) : 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* br_draw_words() {
  return draw_buffer.words();
}

// The text of a string id of the records; null for an unknown id.
EMSCRIPTEN_KEEPALIVE const char* br_draw_text(int id) {
  return id < 0 ? nullptr : draw_buffer.text(static_cast<std::uint32_t>(id));
}

// Changes when the string ids start over.
EMSCRIPTEN_KEEPALIVE int br_draw_generation() {
  return static_cast<int>(draw_buffer.generation());
}

// Lets the game play itself at a player's pace, as the window's --autoplay does.
EMSCRIPTEN_KEEPALIVE void br_autoplay() {
  if (!ready("br_autoplay") || autoplayer) return;
  autoplayer = std::make_unique<app::Autoplayer>(session->app(), autoplay_seed);
  autoplayer->start_demo(0);
}

// Cue plays and stops since the last call: [["play","click"],["stop","DB_tension"]].
EMSCRIPTEN_KEEPALIVE const char* br_sounds() {
  static std::string keep;
  if (!ready("br_sounds")) return "[]";
  nlohmann::json events = nlohmann::json::array();
  for (const web::WebSound::Event& e : session->sound().take_events())
    events.push_back({e.play ? "play" : "stop", e.cue});
  return hand_out(keep, events.dump());
}

EMSCRIPTEN_KEEPALIVE int br_animating() {
  return ready("br_animating") && session->app().animating() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double br_next_due() {
  return ready("br_next_due") ? session->app().next_due() : -1;
}

EMSCRIPTEN_KEEPALIVE double br_revision() {
  return ready("br_revision") ? static_cast<double>(session->app().revision()) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* br_screen() {
  static std::string keep;
  return ready("br_screen") ? hand_out(keep, session->app().screen_name()) : "";
}

EMSCRIPTEN_KEEPALIVE const char* br_state() {
  static std::string keep;
  if (!ready("br_state")) return "{\"ok\":false,\"error\":\"no game\"}";
  return hand_out(keep,
                  session->state().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// A node's state and its box in design space, for tests that tap it where it is.
EMSCRIPTEN_KEEPALIVE const char* br_node(const char* path) {
  static std::string keep;
  if (!ready("br_node")) return "{\"ok\":false,\"error\":\"no game\"}";
  return hand_out(keep, session->node(path == nullptr ? "" : path).dump());
}

// Whether the settings are on screen: the page asks every drawn frame, so a
// number rather than the node's JSON.
EMSCRIPTEN_KEEPALIVE int br_settings_shown() {
  if (!ready("br_settings_shown")) return 0;
  const scene::Node* settings = session->app().scene().lookup("Node_settings").node;
  return settings != nullptr && settings->shown() ? 1 : 0;
}

// Queues an index for the next random draw, as the driver's `rand` does.
EMSCRIPTEN_KEEPALIVE void br_rand(int index) {
  if (ready("br_rand") && index >= 0) session->random().queue(index);
}

EMSCRIPTEN_KEEPALIVE int br_cue_count() {
  return static_cast<int>(platform::kSoundCues.size());
}

EMSCRIPTEN_KEEPALIVE const char* br_cue_name(int index) {
  static std::string keep;
  if (index < 0 || index >= br_cue_count()) return nullptr;
  return hand_out(keep, std::string(platform::kSoundCues[static_cast<std::size_t>(index)]));
}

// Renders cue `index` at the page's sample rate into br_samples(); the sample count.
EMSCRIPTEN_KEEPALIVE int br_synthesize(int index, int sample_rate) {
  samples.clear();
  const char* name = br_cue_name(index);
  const platform::SoundRecipe* recipe =
      name == nullptr ? nullptr : platform::find_sound_recipe(name);
  if (recipe != nullptr && sample_rate > 0 && sample_rate <= 384000)
    samples = platform::synthesize(*recipe, sample_rate);
  return static_cast<int>(samples.size());
}

EMSCRIPTEN_KEEPALIVE const float* br_samples() {
  return samples.data();
}

}  // extern "C"
