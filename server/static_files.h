#pragma once

#include <httplib.h>

#include <filesystem>
#include <optional>

namespace server {

// The files of one folder for GET paths outside /api. A path that leaves the
// folder, by ".." or by a link, finds nothing.
class StaticFiles {
 public:
  // Nothing when `folder` is not a folder.
  static std::optional<StaticFiles> of(const std::filesystem::path& folder);

  void install(httplib::Server& http) const;

  // The file a request path names inside the folder, if there is one.
  std::optional<std::filesystem::path> find(const std::string& request_path) const;

 private:
  explicit StaticFiles(std::filesystem::path root) : root_(std::move(root)) {}

  std::filesystem::path root_;
};

}  // namespace server
