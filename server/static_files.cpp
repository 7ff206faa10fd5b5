#include "server/static_files.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace server {

namespace {

std::string content_type(const std::filesystem::path& file) {
  static const std::map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"},  {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},          {".webmanifest", "application/manifest+json"},
      {".wasm", "application/wasm"},          {".png", "image/png"},
      {".svg", "image/svg+xml"},              {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},  {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},                   {".ogg", "audio/ogg"},
      {".wav", "audio/wav"},
  };
  const auto type = types.find(file.extension().string());
  return type == types.end() ? "application/octet-stream" : type->second;
}

bool inside(const std::filesystem::path& root, const std::filesystem::path& file) {
  auto [root_end, file_at] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return root_end == root.end() && file_at != file.end();
}

}  // namespace

std::optional<StaticFiles> StaticFiles::of(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::path root = std::filesystem::canonical(folder, ec);
  if (ec || !std::filesystem::is_directory(root, ec)) return std::nullopt;
  return StaticFiles(root);
}

void StaticFiles::install(httplib::Server& http) const {
  http.Get(R"(/(?!api(/|$)).*)", [this](const httplib::Request& req, httplib::Response& res) {
    const std::optional<std::filesystem::path> file = find(req.path);
    if (!file) {
      res.status = 404;
      return;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in) {
      res.status = 404;
      return;
    }
    res.set_content(content.str(), content_type(*file));
  });
}

std::optional<std::filesystem::path> StaticFiles::find(const std::string& request_path) const {
  if (request_path.empty() || request_path.front() != '/' ||
      request_path.find_first_of(std::string("\\\0", 2)) != std::string::npos) {
    return std::nullopt;
  }
  std::filesystem::path relative;
  std::istringstream parts(request_path);
  for (std::string part; std::getline(parts, part, '/');) {
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") relative /= part;
  }
  std::error_code ec;
  std::filesystem::path file = root_ / relative;
  if (std::filesystem::is_directory(file, ec)) file /= "index.html";
  // Links are followed, and then must still end inside the folder.
  file = std::filesystem::canonical(file, ec);
  if (ec || !inside(root_, file) || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

}  // namespace server
