/*
 * Turns text items into cached line textures and puts them on the renderer. Painting and measuring
 * share one layout, which picks a pixel size, reads the font's metrics, fetches or renders each
 * line, and hands its texture and place to a callback. Because both take the same path, the
 * measured area matches what is painted. Each face is one font resized in place, so its size has
 * to be set just before the font is used.
 */
#include "platform/sdl/text_painter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/sdl/size_class.h"

namespace platform {

TextPainter::TextPainter(SDL_Renderer* renderer, FontFiles files, Log& log)
    : renderer_(renderer), files_(std::move(files)), log_(log) {
  ttf_ready_ = TTF_Init() == 0;
  if (!ttf_ready_) log_.line(std::string("Font: SDL_ttf failed to start: ") + TTF_GetError());
}

TextPainter::~TextPainter() {
  lines_.clear();
  // Members are destroyed only after this body has run, so the fonts are closed by hand here:
  // SDL_ttf must still be running when a font is closed.
  for (Face& face : faces_) face.font.reset();
  if (ttf_ready_) TTF_Quit();
}

// The font returned keeps this size only until the next call for the same face with another size,
// so callers use it at once and do not store it.
TTF_Font* TextPainter::sized(int pixels, bool bold) {
  Face& face = faces_[bold ? 1 : 0];
  if (face.font && face.pixels == pixels) return face.font.get();
  if (face.font) {
    // On failure `face.pixels` keeps the former size, so a later call for the new size tries
    // again.
    if (TTF_SetFontSize(face.font.get(), pixels) != 0) {
      log_.line("Font: cannot set the size " + std::to_string(pixels) + ": " + TTF_GetError());
      return nullptr;
    }
    face.pixels = pixels;
    return face.font.get();
  }
  const std::string& file = bold ? files_.bold : files_.regular;
  if (!ttf_ready_ || file.empty() || face.failed) return nullptr;
  face.font.reset(TTF_OpenFont(file.c_str(), pixels));
  if (!face.font) {
    log_.line("Font: cannot open " + file + ": " + TTF_GetError());
    face.failed = true;
    return nullptr;
  }
  face.pixels = pixels;
  return face.font.get();
}

const TextPainter::Metrics* TextPainter::metrics(int pixels, bool bold) {
  const auto key = std::make_pair(pixels, bold);
  // Nodes of a std::map do not move, so the pointer handed out stays good when other sizes are
  // added.
  if (auto it = metrics_.find(key); it != metrics_.end()) return &it->second;
  TTF_Font* f = sized(pixels, bold);
  if (f == nullptr) return nullptr;
  const Metrics m{static_cast<float>(TTF_FontHeight(f)), static_cast<float>(TTF_FontLineSkip(f))};
  return &metrics_.emplace(key, m).first->second;
}

const SizedTexture* TextPainter::line(const std::string& text, int pixels, bool bold) {
  auto key = std::make_tuple(text, pixels, bold);
  // The lookup comes before `sized`, so a cached line costs no change of font size. Colour is left
  // out of the key because one white texture serves every colour.
  if (const SizedTexture* t = lines_.find(key)) return t;
  TTF_Font* font = sized(pixels, bold);
  if (font == nullptr) return nullptr;
  SurfacePtr surface(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!surface) return nullptr;
  SizedTexture made;
  made.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!made.texture) return nullptr;
  made.w = surface->w;
  made.h = surface->h;
  SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
  // Scaled and turned lines stay smooth on every renderer, the software one too.
  SDL_SetTextureScaleMode(made.texture.get(), SDL_ScaleModeLinear);
  return &lines_.put(key, std::move(made));
}

template <class EachLine>
void TextPainter::lay_out(const scene::DrawItem& item, const Viewport& viewport,
                          const EachLine& each_line) {
  if (item.text.empty() || item.color.a == 0) return;
  const float wanted = item.font_size * viewport.scale;
  const int pixels = std::clamp(static_cast<int>(std::lround(wanted)), 1, 1024);
  // Text on the move is drawn scaled from the size class above its size of
  // the moment, so a pop-in renders its lines at a few sizes, not at each
  // size it passes through.
  const bool at_rest = item.scale == 1;
  const int drawn = at_rest ? pixels : size_class(pixels);
  const Metrics* m = metrics(drawn, item.bold);
  if (m == nullptr) return;
  // Shrinks the size class to the wanted size: wanted 30 from a class of 40 gives 0.75. At rest
  // the factor is exactly 1, even if 30.4 was rounded to 30, so the glyphs are not resampled.
  const float k = at_rest ? 1.0f : std::max(wanted, 1.0f) / static_cast<float>(drawn);

  const scene::Rect box = viewport.to_output(item.rect);
  const float skip = m->line_skip * k;
  const auto lines = 1 + std::count(item.text.begin(), item.text.end(), '\n');
  // The last line counts with its height, not its skip: three lines of skip 20 and height 18 take
  // 2 * 20 + 18 = 58.
  const float total = static_cast<float>(lines - 1) * skip + m->height * k;
  float top = box.y;
  if (item.valign == scene::VAlign::Center) top += (box.h - total) / 2;
  if (item.valign == scene::VAlign::Bottom) top += box.h - total;

  std::string::size_type start = 0;
  // `<=` lets the empty line after a final newline have its turn, in step with the count above. An
  // empty or failed line draws nothing, but `i` still moves on, so the lines below keep their
  // places.
  for (int i = 0; start <= item.text.size(); ++i) {
    const auto end = std::min(item.text.find('\n', start), item.text.size());
    line_text_.assign(item.text, start, end - start);
    start = end + 1;
    if (line_text_.empty()) continue;
    const SizedTexture* t = line(line_text_, drawn, item.bold);
    if (t == nullptr) continue;
    const float w = static_cast<float>(t->w) * k;
    float left = box.x;
    if (item.halign == scene::HAlign::Center) left += (box.w - w) / 2;
    if (item.halign == scene::HAlign::Right) left += box.w - w;
    each_line(*t,
              SDL_FRect{left, top + static_cast<float>(i) * skip, w, static_cast<float>(t->h) * k});
  }
}

// Whole pixels keep upright glyphs as sharp as they were rendered.
SDL_Rect TextPainter::on_pixels(const SizedTexture& t, const SDL_FRect& dst) {
  // Takes the texture's own size instead of that of `dst`, which fits only text at rest, where the
  // layout's factor is 1.
  return {static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), t.w, t.h};
}

void TextPainter::paint(const scene::DrawItem& item, const Viewport& viewport) {
  const bool upright = item.rotation == 0;
  const bool at_rest = item.scale == 1;
  const scene::Rect box = viewport.to_output(item.rect);
  const SDL_FPoint centre{box.x + box.w / 2, box.y + box.h / 2};
  lay_out(item, viewport, [&](const SizedTexture& t, const SDL_FRect& dst) {
    // Colour and alpha stay set on a texture, and items of different colours may share one, so
    // both are set before each draw.
    SDL_SetTextureColorMod(t.texture.get(), item.color.r, item.color.g, item.color.b);
    SDL_SetTextureAlphaMod(t.texture.get(), item.color.a);
    if (upright && at_rest) {
      const SDL_Rect at = on_pixels(t, dst);
      SDL_RenderCopy(renderer_, t.texture.get(), nullptr, &at);
    } else if (upright) {
      SDL_RenderCopyF(renderer_, t.texture.get(), nullptr, &dst);
    } else {
      // SDL measures the pivot from the corner of `dst`. Taking it from the centre of the item's
      // box turns all lines as one block: centre 100 and left edge 80 give a pivot of 20.
      const SDL_FPoint pivot{centre.x - dst.x, centre.y - dst.y};
      SDL_RenderCopyExF(renderer_, t.texture.get(), nullptr, &dst, item.rotation, &pivot,
                        SDL_FLIP_NONE);
    }
  });
}

std::optional<scene::Rect> TextPainter::reach(const scene::DrawItem& item,
                                              const Viewport& viewport) {
  if (item.rotation != 0 || item.scale != 1) return std::nullopt;
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;
  int bottom = INT_MIN;
  lay_out(item, viewport, [&](const SizedTexture& t, const SDL_FRect& dst) {
    const SDL_Rect at = on_pixels(t, dst);
    left = std::min(left, at.x);
    top = std::min(top, at.y);
    right = std::max(right, at.x + at.w);
    bottom = std::max(bottom, at.y + at.h);
  });
  // With no line laid out the bounds are still inverted, so this test must come before the
  // subtractions, which would overflow. The empty rectangle means nothing is covered, unlike
  // nullopt, which means not measured.
  if (right <= left || bottom <= top) return scene::Rect{};
  return scene::Rect{static_cast<float>(left), static_cast<float>(top),
                     static_cast<float>(right - left), static_cast<float>(bottom - top)};
}

}  // namespace platform
