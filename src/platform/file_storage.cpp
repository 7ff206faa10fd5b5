#include "platform/file_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>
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

// What a name that is no regular file is, for the log.
const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "an entry of another kind";
}

ReadResult error(std::string why) {
  return {ReadResult::Status::Error, {}, std::move(why)};
}

ReadResult error_of_errno(const std::string& file) {
  const int e = errno;
  return error(file + ": " + std::strerror(e));
}

// ".file.XXXXXX" as mkstemp makes it for a write of `file`.
bool is_temporary_of(const std::string& name, const std::string& file) {
  constexpr std::size_t kRandom = 6;
  if (name.size() != file.size() + 2 + kRandom || name[0] != '.' ||
      name.compare(1, file.size(), file) != 0 || name[file.size() + 1] != '.') {
    return false;
  }
  for (std::size_t i = name.size() - kRandom; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

FileStorage::FileStorage(std::filesystem::path dir, WallClock clock)
    : dir_(std::move(dir)), clock_(std::move(clock)) {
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
  remove_temporaries(file);
  // O_NONBLOCK, or opening a FIFO waits for a writer; a regular file reads the same with it.
  Fd fd(::open((dir_ / file).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return {ReadResult::Status::Missing, {}};
    return error_of_errno(file);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return error_of_errno(file);
  if (!S_ISREG(st.st_mode)) {
    return error(file + " is " + kind_of(st.st_mode) + ", not a regular file");
  }
  if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
    return {ReadResult::Status::TooLarge, {}};
  }

  // Reads one byte past the limit, in case the file grew since fstat.
  std::string text;
  std::vector<char> buf(64 * 1024);
  while (true) {
    const ssize_t n = ::read(fd.get(), buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return error_of_errno(file);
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

bool FileStorage::append(const std::string& file, const std::string& text) {
  if (!valid_name(file)) return false;
  // O_NOFOLLOW and no O_CREAT: only the regular file a write made is added to.
  Fd fd(::open((dir_ / file).c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const bool written = write_all(fd.get(), text) && ::fdatasync(fd.get()) == 0;
  return fd.close() && written;
}

bool FileStorage::set_aside(const std::string& file, const std::string& new_name) {
  if (!valid_name(file) || !valid_name(new_name)) return false;
  if (std::rename((dir_ / file).c_str(), (dir_ / new_name).c_str()) != 0) return false;
  return sync_dir();
}

SetAsideResult FileStorage::set_aside_stamped(const std::string& file, const std::string& label,
                                              std::size_t keep) {
  if (!valid_name(file) || !valid_name(file + "." + label)) return {};
  struct stat st {};
  if (::lstat((dir_ / file).c_str(), &st) != 0) {
    return {errno == ENOENT ? SetAsideResult::Status::Missing : SetAsideResult::Status::Failed, {}};
  }
  const std::string name = set_aside_name(file, label, clock_(), names());
  // A folder that could not be listed may still hold a copy of that name: never rename over it.
  struct stat taken {};
  if (name.empty() || ::lstat((dir_ / name).c_str(), &taken) == 0 ||
      std::rename((dir_ / file).c_str(), (dir_ / name).c_str()) != 0) {
    return {};
  }
  // Not recursive: a folder that was in the file's place goes only when it is empty.
  for (const std::string& old : surplus_copies(names(), file, label, keep, name)) {
    std::error_code ec;
    std::filesystem::remove(dir_ / old, ec);
  }
  // The save that follows syncs the folder again; the copy is made either way.
  sync_dir();
  return {SetAsideResult::Status::Moved, name};
}

std::vector<std::string> FileStorage::names() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(it->path().filename().string());
  return out;
}

void FileStorage::remove_temporaries(const std::string& file) {
  if (!swept_.insert(file).second) return;
  for (const std::string& name : names()) {
    if (!is_temporary_of(name, file)) continue;
    // mkstemp makes plain files: anything else of that name is not ours.
    struct stat st {};
    if (::lstat((dir_ / name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
      ::unlink((dir_ / name).c_str());
  }
}

bool FileStorage::sync_dir() const {
  Fd fd(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  // Some file systems cannot sync a folder; the rename is then as safe as it gets.
  return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

}  // namespace platform
