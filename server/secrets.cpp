#include "server/secrets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

namespace server {

namespace {

constexpr size_t kPasswordBytes = 32;

std::string hex_of(const unsigned char* bytes, size_t size) {
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

std::string system_error(const std::string& what, const std::filesystem::path& file) {
  return what + " " + file.string() + ": " + std::strerror(errno);
}

// Closes a file descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

std::variant<Secrets, std::string> read_secrets(const std::filesystem::path& file) {
  const Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.get() < 0) return system_error("cannot open the secrets file", file);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return system_error("cannot inspect the secrets file", file);
  if (!S_ISREG(status.st_mode)) return "the secrets file " + file.string() + " is not a regular file";
  if (status.st_uid != ::geteuid()) {
    return "the secrets file " + file.string() + " belongs to another user; refusing to use it";
  }
  if ((status.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    return "the secrets file " + file.string() + " has mode " + mode +
           ", so others may read it; refusing to start. Make it owner-only (chmod 600) after "
           "making sure nobody else has read it, or delete it to make new secrets";
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) return system_error("cannot read the secrets file", file);
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  const std::string damaged = "the secrets file " + file.string() +
                              " is damaged; delete it to make new secrets (and restart Redis)";
  if (!json.is_object() || !json.contains("signing_key") || !json["signing_key"].is_string() ||
      !json.contains("redis_password") || !json["redis_password"].is_string()) {
    return damaged;
  }
  Secrets secrets;
  const std::string key_hex = json["signing_key"].get<std::string>();
  size_t length = 0;
  if (sodium_hex2bin(secrets.signing_key.data(), secrets.signing_key.size(), key_hex.data(),
                     key_hex.size(), nullptr, &length, nullptr) != 0 ||
      length != secrets.signing_key.size()) {
    return damaged;
  }
  secrets.redis_password = json["redis_password"].get<std::string>();
  if (secrets.redis_password.empty()) return damaged;
  return secrets;
}

}  // namespace

Secrets make_secrets() {
  Secrets secrets;
  crypto_auth_hmacsha256_keygen(secrets.signing_key.data());
  unsigned char password[kPasswordBytes];
  randombytes_buf(password, sizeof password);
  secrets.redis_password = hex_of(password, sizeof password);
  sodium_memzero(password, sizeof password);
  return secrets;
}

std::variant<Secrets, std::string> create_secrets_file(const std::filesystem::path& file,
                                                       const Secrets& secrets) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return "cannot make the folder of " + file.string() + ": " + ec.message();
  const Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (fd.get() < 0) return system_error("cannot create the secrets file", file);
  const nlohmann::json json = {
      {"signing_key", hex_of(secrets.signing_key.data(), secrets.signing_key.size())},
      {"redis_password", secrets.redis_password}};
  const std::string text = json.dump(2) + "\n";
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t put = ::write(fd.get(), text.data() + written, text.size() - written);
    if (put < 0) {
      const std::string why = system_error("cannot write the secrets file", file);
      ::unlink(file.c_str());
      return why;
    }
    written += static_cast<size_t>(put);
  }
  if (::fsync(fd.get()) != 0) {
    const std::string why = system_error("cannot write the secrets file", file);
    ::unlink(file.c_str());
    return why;
  }
  return secrets;
}

std::variant<Secrets, std::string> load_or_create_secrets(const std::filesystem::path& file) {
  if (sodium_init() < 0) return "libsodium cannot start";
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    return create_secrets_file(file, make_secrets());
  }
  return read_secrets(file);
}

}  // namespace server
