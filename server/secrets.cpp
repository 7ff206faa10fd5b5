/*
 * Keeps the server's secrets in an owner-only JSON file: makes, reads, rotates and retires them.
 * Reading goes through read_secrets, which checks the file's type, owner and mode before its
 * content. Changes to an existing file follow one path: read it whole, alter the Secrets in
 * memory, write a complete new file beside the old one and rename it over. Results are a variant
 * of the Secrets or an error sentence, so callers must test which they hold. The entry points that
 * read a file start libsodium first; make_secrets does not, so its callers must have done so.
 */
#include "server/secrets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace server {

namespace {

constexpr size_t kPasswordBytes = 32;

std::string hex_of(const unsigned char* bytes, size_t size) {
  // sodium_bin2hex writes a closing NUL, so the buffer has one byte more than the digits; pop_back
  // then drops it.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

// Reads errno, so call it right after the failing call, before anything can change errno.
std::string system_error(const std::string& what, const std::filesystem::path& file) {
  return what + " " + file.string() + ": " + std::strerror(errno);
}

// Closes a file descriptor when it goes out of scope.
class Fd {
 public:
  // Takes ownership, and accepts the negative result of a failed open, which the destructor leaves
  // alone.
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

// What stands at a path that is not a regular file, for the refusal.
std::string kind_of(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string not_regular(const std::filesystem::path& file, mode_t mode) {
  return "the secrets file " + file.string() + " is " + kind_of(mode) +
         ", not a regular file; refusing to use it";
}

// Accepts exactly two hex digits per key byte: longer text makes sodium_hex2bin fail, and shorter
// text is caught by the length. On failure `key` may be partly written, so callers discard it.
bool read_key(const nlohmann::json& hex, SigningKey& key) {
  if (!hex.is_string()) return false;
  const std::string text = hex.get<std::string>();
  size_t length = 0;
  return sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length,
                        nullptr) == 0 &&
         length == key.size();
}

// A key id as the file writes it: decimal, no sign, no leading zero.
std::optional<KeyId> key_id_of(const std::string& text) {
  KeyId id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // Printing the number back and comparing rejects other spellings: "007" parses as 7 but prints
  // as "7". Two names thus cannot stand for one id.
  if (error != std::errc() || end != text.data() + text.size() || std::to_string(id) != text)
    return std::nullopt;
  return id;
}

// The token keys of the file, or of a file from before they were kept apart;
// nothing when they are damaged.
std::optional<TokenKeys> token_keys_of(const nlohmann::json& json, const SigningKey& signing_key) {
  // Neither member means the older format: the signing key serves as the only token key. One
  // member without the other is damage.
  if (!json.contains("token_keys") && !json.contains("token_key"))
    return TokenKeys{{{kFirstFormatKeyId, signing_key}}, kFirstFormatKeyId};
  if (!json.contains("token_keys") || !json["token_keys"].is_object() ||
      json["token_keys"].empty() || !json.contains("token_key") ||
      !json["token_key"].is_number_unsigned()) {
    return std::nullopt;
  }
  TokenKeys keys;
  for (const auto& [name, hex] : json["token_keys"].items()) {
    const std::optional<KeyId> id = key_id_of(name);
    if (!id || !read_key(hex, keys.by_id[*id])) return std::nullopt;
  }
  // Read at 64 bits, so that a number too large for KeyId is refused instead of wrapping in the
  // cast to an id that exists.
  const auto current = json["token_key"].get<std::uint64_t>();
  if (current > std::numeric_limits<KeyId>::max() ||
      !keys.by_id.contains(static_cast<KeyId>(current))) {
    return std::nullopt;
  }
  keys.current = static_cast<KeyId>(current);
  return keys;
}

std::variant<Secrets, std::string> read_secrets(const std::filesystem::path& file) {
  // The type first, so that nothing but a regular file is ever opened: a
  // FIFO would block the open, a device may act on it.
  struct stat status {};
  // lstat looks at a link itself instead of its target.
  if (::lstat(file.c_str(), &status) != 0)
    return system_error("cannot inspect the secrets file", file);
  if (!S_ISREG(status.st_mode)) return not_regular(file, status.st_mode);
  // Something swapped in since is refused as well, without following or waiting on it.
  const Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  // With O_NOFOLLOW, a link put there since the lstat makes open fail with ELOOP.
  if (fd.get() < 0 && errno == ELOOP) return not_regular(file, S_IFLNK);
  if (fd.get() < 0) return system_error("cannot open the secrets file", file);
  // Asks the open descriptor, not the path, so the checks from here on hold for the very file that
  // is read.
  if (::fstat(fd.get(), &status) != 0) return system_error("cannot inspect the secrets file", file);
  if (!S_ISREG(status.st_mode)) return not_regular(file, status.st_mode);
  if (status.st_uid != ::geteuid()) {
    return "the secrets file " + file.string() + " belongs to another user; refusing to use it";
  }
  // The mask covers the group's and the others' bits: 0640 leaves 040 and is refused, 0600 leaves
  // 0.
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
  // With exceptions off, bad JSON gives a discarded value, which is not an object and so counts as
  // damaged below.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  const std::string damaged = "the secrets file " + file.string() +
                              " is damaged; delete it to make new secrets (and restart Redis)";
  if (!json.is_object() || !json.contains("signing_key") || !json.contains("redis_password") ||
      !json["redis_password"].is_string()) {
    return damaged;
  }
  Secrets secrets;
  if (!read_key(json["signing_key"], secrets.signing_key)) return damaged;
  secrets.redis_password = json["redis_password"].get<std::string>();
  if (secrets.redis_password.empty()) return damaged;
  std::optional<TokenKeys> keys = token_keys_of(json, secrets.signing_key);
  if (!keys) return damaged;
  secrets.token_keys = std::move(*keys);
  return secrets;
}

SigningKey new_key() {
  SigningKey key{};
  crypto_auth_hmacsha256_keygen(key.data());
  return key;
}

// Writes the secrets to a file that must not exist yet, owner-only and synced.
std::optional<std::string> write_secrets(const std::filesystem::path& file,
                                         const Secrets& secrets) {
  // O_EXCL fails on an existing file instead of overwriting it, and the mode is given at creation,
  // so there is no moment when the file is open to others.
  const Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (fd.get() < 0) return system_error("cannot create the secrets file", file);
  nlohmann::json token_keys = nlohmann::json::object();
  for (const auto& [id, key] : secrets.token_keys.by_id)
    token_keys[std::to_string(id)] = hex_of(key.data(), key.size());
  const nlohmann::json json = {
      {"signing_key", hex_of(secrets.signing_key.data(), secrets.signing_key.size())},
      {"redis_password", secrets.redis_password},
      {"token_keys", std::move(token_keys)},
      {"token_key", secrets.token_keys.current}};
  const std::string text = json.dump(2) + "\n";
  size_t written = 0;
  // write may take only part of the text, so go on from where it stopped.
  while (written < text.size()) {
    const ssize_t put = ::write(fd.get(), text.data() + written, text.size() - written);
    if (put < 0) break;
    written += static_cast<size_t>(put);
  }
  if (written < text.size() || ::fsync(fd.get()) != 0) {
    // Built before the unlink, which could change errno. The partial file is removed, as a later
    // read would find it damaged.
    const std::string why = system_error("cannot write the secrets file", file);
    ::unlink(file.c_str());
    return why;
  }
  return std::nullopt;
}

// Puts `secrets` in place of the file in one step: a crash leaves the old
// file or the new, never half of one.
std::variant<Secrets, std::string> replace_secrets(const std::filesystem::path& file,
                                                   const Secrets& secrets) {
  // Same folder, hence same file system, which rename needs to replace the file in one step.
  std::filesystem::path next = file;
  next += ".new";
  // A crash in an earlier replacement may have left one behind.
  ::unlink(next.c_str());
  if (auto error = write_secrets(next, secrets)) return *error;
  if (::rename(next.c_str(), file.c_str()) != 0) {
    const std::string why = system_error("cannot replace the secrets file", file);
    ::unlink(next.c_str());
    return why;
  }
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  // Syncing the folder makes the rename itself survive a crash. A failure here is reported though
  // the new file is already in place.
  const Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::fsync(dir.get()) != 0)
    return system_error("cannot sync the folder of the secrets file", file);
  return secrets;
}

}  // namespace

Secrets make_secrets() {
  Secrets secrets;
  secrets.signing_key = new_key();
  unsigned char password[kPasswordBytes];
  randombytes_buf(password, sizeof password);
  secrets.redis_password = hex_of(password, sizeof password);
  // Wipes the raw bytes; the hex form lives on in `secrets`.
  sodium_memzero(password, sizeof password);
  // Key 0 is left to files from before token keys, whose tokens it signed.
  secrets.token_keys = TokenKeys{{{1, new_key()}}, 1};
  return secrets;
}

std::variant<Secrets, std::string> create_secrets_file(const std::filesystem::path& file,
                                                       const Secrets& secrets) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return "cannot make the folder of " + file.string() + ": " + ec.message();
  if (auto error = write_secrets(file, secrets)) return *error;
  return secrets;
}

std::variant<Secrets, std::string> load_or_create_secrets(const std::filesystem::path& file) {
  if (sodium_init() < 0) return "libsodium cannot start";
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present and read_secrets
  // refuses it.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    return create_secrets_file(file, make_secrets());
  }
  return read_secrets(file);
}

std::variant<Secrets, std::string> rotate_token_key(const std::filesystem::path& file) {
  if (sodium_init() < 0) return "libsodium cannot start";
  auto read = read_secrets(file);
  if (std::holds_alternative<std::string>(read)) return read;
  Secrets secrets = std::get<Secrets>(std::move(read));
  TokenKeys& keys = secrets.token_keys;
  // Takes the highest id, not the current one: keys 1 and 3 give 4 whichever is current. There is
  // a last key, since token_keys_of never returns an empty map.
  const KeyId last = keys.by_id.rbegin()->first;
  if (last == std::numeric_limits<KeyId>::max())
    return "the secrets file " + file.string() + " has no token key id left; retire the last one";
  keys.current = last + 1;
  keys.by_id[keys.current] = new_key();
  return replace_secrets(file, secrets);
}

std::variant<Secrets, std::string> retire_token_key(const std::filesystem::path& file, KeyId id) {
  if (sodium_init() < 0) return "libsodium cannot start";
  auto read = read_secrets(file);
  if (std::holds_alternative<std::string>(read)) return read;
  Secrets secrets = std::get<Secrets>(std::move(read));
  TokenKeys& keys = secrets.token_keys;
  if (!keys.by_id.contains(id))
    return "the secrets file " + file.string() + " keeps no token key " + std::to_string(id);
  // The current key must stay among the kept ones, or token_keys_of would refuse the file at the
  // next read.
  if (id == keys.current) {
    return "token key " + std::to_string(id) +
           " is the current one; rotate to a new key before retiring it";
  }
  keys.by_id.erase(id);
  return replace_secrets(file, secrets);
}

}  // namespace server
