#include "platform/sdl/text_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (true) {
    const auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, FontFiles files, Log& log)
    : renderer_(renderer), files_(std::move(files)), log_(log) {
  ttf_ready_ = TTF_Init() == 0;
  if (!ttf_ready_) log_.line(std::string("Font: SDL_ttf failed to start: ") + TTF_GetError());
}

TextPainter::~TextPainter() {
  lines_.clear();
  fonts_.clear();
  if (ttf_ready_) TTF_Quit();
}

TTF_Font* TextPainter::font(int pixels, bool bold) {
  const auto key = std::make_pair(pixels, bold);
  if (FontPtr* f = fonts_.find(key)) return f->get();
  const std::string& file = bold ? files_.bold : files_.regular;
  if (!ttf_ready_ || file.empty()) return nullptr;
  FontPtr opened(TTF_OpenFont(file.c_str(), pixels));
  if (!opened) {
    if (!open_failure_logged_) log_.line("Font: cannot open " + file + ": " + TTF_GetError());
    open_failure_logged_ = true;
    return nullptr;
  }
  return fonts_.put(key, std::move(opened)).get();
}

const SizedTexture* TextPainter::line(const std::string& text, int pixels, bool bold,
                                      TTF_Font* font) {
  auto key = std::make_tuple(text, pixels, bold);
  if (const SizedTexture* t = lines_.find(key)) return t;
  SurfacePtr surface(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!surface) return nullptr;
  SizedTexture made;
  made.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!made.texture) return nullptr;
  made.w = surface->w;
  made.h = surface->h;
  SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
  return &lines_.put(key, std::move(made));
}

void TextPainter::paint(const scene::DrawItem& item, const Viewport& viewport) {
  if (item.text.empty() || item.color.a == 0) return;
  const int pixels =
      std::clamp(static_cast<int>(std::lround(item.font_size * viewport.scale)), 1, 1024);
  TTF_Font* f = font(pixels, item.bold);
  if (f == nullptr) return;

  const scene::Rect box = viewport.to_output(item.rect);
  const std::vector<std::string> lines = split_lines(item.text);
  const int skip = TTF_FontLineSkip(f);
  const float total = static_cast<float>((lines.size() - 1) * skip + TTF_FontHeight(f));
  float top = box.y;
  if (item.valign == scene::VAlign::Center) top += (box.h - total) / 2;
  if (item.valign == scene::VAlign::Bottom) top += box.h - total;
  const bool upright = item.rotation == 0;
  const SDL_FPoint centre{box.x + box.w / 2, box.y + box.h / 2};

  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const SizedTexture* t = line(lines[i], pixels, item.bold, f);
    if (t == nullptr) continue;
    float left = box.x;
    if (item.halign == scene::HAlign::Center) left += (box.w - t->w) / 2;
    if (item.halign == scene::HAlign::Right) left += box.w - t->w;
    SDL_FRect dst{left, top + static_cast<float>(i * skip), static_cast<float>(t->w),
                  static_cast<float>(t->h)};
    // Whole pixels keep upright glyphs as sharp as they were rendered.
    if (upright) {
      dst.x = std::round(dst.x);
      dst.y = std::round(dst.y);
    }
    SDL_SetTextureColorMod(t->texture.get(), item.color.r, item.color.g, item.color.b);
    SDL_SetTextureAlphaMod(t->texture.get(), item.color.a);
    const SDL_FPoint pivot{centre.x - dst.x, centre.y - dst.y};
    SDL_RenderCopyExF(renderer_, t->texture.get(), nullptr, &dst, item.rotation, &pivot,
                      SDL_FLIP_NONE);
  }
}

}  // namespace platform
