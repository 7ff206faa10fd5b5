#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// What of a request decides a static answer; an empty field was not sent.
struct StaticRequestHeaders {
  std::string_view if_none_match;
  std::string_view if_modified_since;
  std::string_view accept_encoding;
};

struct StaticAnswer {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  // The bytes to send, shared with the kept copy; null for HEAD and 304.
  std::shared_ptr<const std::string> body;
  // The length of what a GET would send, for HEAD's Content-Length.
  std::size_t content_length = 0;
};

// The files of one folder for paths outside /api. A path that leaves the
// folder, by ".." or by a link, finds nothing. Files are read when first asked
// for and kept while they stay unchanged on disk, up to a bound; a file's
// X.br and X.gz beside it, made at build time, are sent to clients that
// accept them. Safe to use from several threads at once.
class StaticFiles {
 public:
  // Nothing when `folder` is not a folder.
  static std::optional<StaticFiles> of(const std::filesystem::path& folder);

  // The answer to `method` on `target` (a path with an optional query, as
  // sent), or nothing when the folder holds no such file.
  std::optional<StaticAnswer> answer(std::string_view method, std::string_view target,
                                     const StaticRequestHeaders& headers) const;

 private:
  struct File;
  struct Kept {
    std::shared_mutex mutex;
    std::map<std::filesystem::path, std::shared_ptr<const File>> files;
    std::size_t bytes = 0;
  };

  explicit StaticFiles(std::filesystem::path root)
      : root_(std::move(root)), kept_(std::make_shared<Kept>()) {}

  std::optional<std::filesystem::path> find(std::string_view request_path) const;
  std::shared_ptr<const File> file(const std::filesystem::path& path) const;

  std::filesystem::path root_;
  std::shared_ptr<Kept> kept_;
};

}  // namespace server
