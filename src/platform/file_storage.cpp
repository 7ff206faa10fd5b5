#include "platform/file_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// Closes the descriptor on every way out.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, so that a failing close is seen.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

FileStorage::FileStorage(std::filesystem::path dir) : dir_(std::move(dir)) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
}

bool FileStorage::valid_name(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos && name.find("..") == std::string::npos &&
         name != ".";
}

ReadResult FileStorage::read(const std::string& file, std::size_t max_bytes) {
  if (!valid_name(file)) return {ReadResult::Status::Error, {}};
  Fd fd(::open((dir_ / file).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    return {errno == ENOENT ? ReadResult::Status::Missing : ReadResult::Status::Error, {}};
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {ReadResult::Status::Error, {}};
  if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
    return {ReadResult::Status::TooLarge, {}};
  }

  // Reads one byte past the limit, in case the file grew since fstat.
  std::string text;
  std::vector<char> buf(64 * 1024);
  while (true) {
    const ssize_t n = ::read(fd.get(), buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {ReadResult::Status::Error, {}};
    if (n == 0) break;
    text.append(buf.data(), static_cast<std::size_t>(n));
    if (text.size() > max_bytes) return {ReadResult::Status::TooLarge, {}};
  }
  return {ReadResult::Status::Ok, std::move(text)};
}

bool FileStorage::write(const std::string& file, const std::string& text) {
  if (!valid_name(file)) return false;
  const std::filesystem::path target = dir_ / file;
  std::string temp = (dir_ / ("." + file + ".XXXXXX")).string();
  Fd fd(::mkstemp(temp.data()));
  if (fd.get() < 0) return false;

  const bool written = write_all(fd.get(), text) && ::fsync(fd.get()) == 0;
  if (!fd.close() || !written || std::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return sync_dir();
}

bool FileStorage::set_aside(const std::string& file, const std::string& new_name) {
  if (!valid_name(file) || !valid_name(new_name)) return false;
  if (std::rename((dir_ / file).c_str(), (dir_ / new_name).c_str()) != 0) return false;
  return sync_dir();
}

bool FileStorage::sync_dir() const {
  Fd fd(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  // Some file systems cannot sync a folder; the rename is then as safe as it gets.
  return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

}  // namespace platform
