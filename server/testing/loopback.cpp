/*
 * Talks to a server on loopback over plain blocking IPv4 sockets, so that a test decides the exact
 * bytes sent and sees the exact bytes returned. raw_http makes one exchange on a connection of its
 * own, while RawClient holds one open across many sends and answers. Both find the end of an
 * answer with whole_length, asked again after each recv. RawClient keeps what arrives beyond that
 * end in pending_, where the next call to answer looks first. Failing to get a port or to connect
 * throws; a peer that closes or stays silent shows only in the returned value.
 */
#include "server/testing/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace server::testing {

namespace {

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// The length of the first whole answer `answer` holds: its head and all the
// body its Content-Length names; 0 while it holds less.
size_t whole_length(const std::string& answer) {
  // For "HTTP/1.1 200 OK", "Content-Length: 5" and the body "hello", head_end is 34, so the answer
  // is whole at 34 + 4 + 5 = 43 bytes; with 42 the result is still 0.
  const size_t head_end = answer.find("\r\n\r\n");
  if (head_end == std::string::npos) return 0;
  // Field names may come in any case, so the search runs on a lower-case copy and the answer
  // itself stays as received.
  std::string head = answer.substr(0, head_end);
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The leading line break ties the match to the start of a field, so a name that merely ends in
  // content-length does not count.
  const size_t field = head.find("\r\ncontent-length:");
  // 17 is the length of the searched text, line break and colon included; stoul skips the space
  // after it and stops at the line's end. Without the field the answer ends with its head.
  const size_t length = field == std::string::npos ? 0 : std::stoul(head.substr(field + 17));
  return answer.size() >= head_end + 4 + length ? head_end + 4 + length : 0;
}

bool whole_answer(const std::string& answer) {
  return whole_length(answer) > 0;
}

// Whether `fd` has bytes or an end to read within `wait`.
bool readable(int fd, std::chrono::milliseconds wait) {
  // poll also reports a hang-up or an error as ready, which the following recv then tells apart; a
  // timeout gives 0 and a failed poll -1, both false here.
  pollfd polled{fd, POLLIN, 0};
  return ::poll(&polled, 1, static_cast<int>(wait.count())) > 0;
}

}  // namespace

int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the kernel choose; getsockname then reads the choice back into the same struct.
  // The socket is closed before returning so that the caller's server can bind the port, which
  // leaves a moment for another process to take it.
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("no free loopback port");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

std::string raw_http(int port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = loopback(port);
  if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("cannot connect to port " + std::to_string(port));
  }
  // Bounds each single recv; when it runs out, recv fails and the loop below ends with what has
  // come so far.
  const timeval timeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  for (size_t sent = 0; sent < request.size();) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed peer an
    // error instead of a SIGPIPE that would end the test process.
    const ssize_t put = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    // Goes on to read, since a server may refuse a request and answer before it has taken all of
    // it.
    if (put <= 0) break;
    sent += static_cast<size_t>(put);
  }
  std::string answer;
  char buffer[4096];
  while (!whole_answer(answer)) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answer.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return answer;
}

RawClient::RawClient(int port, const std::string& from) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in source{};
  source.sin_family = AF_INET;
  const sockaddr_in address = loopback(port);
  // Binding before connecting sets the address the server sees as its peer; the source port stays
  // 0, so the kernel picks one.
  if (fd_ < 0 || ::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
      ::bind(fd_, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
      ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // The destructor does not run when a constructor throws, so the socket is closed here.
    if (fd_ >= 0) ::close(fd_);
    throw std::runtime_error("cannot connect from " + from + " to port " + std::to_string(port));
  }
}

RawClient::~RawClient() {
  ::close(fd_);
}

bool RawClient::send(std::string_view bytes) {
  for (size_t sent = 0; sent < bytes.size();) {
    const ssize_t put = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (put <= 0) return false;
    sent += static_cast<size_t>(put);
  }
  return true;
}

std::string RawClient::answer(std::chrono::milliseconds wait) {
  // One deadline covers all the reads, so a server that trickles bytes cannot stretch the wait.
  const auto until = std::chrono::steady_clock::now() + wait;
  char buffer[4096];
  while (whole_length(pending_) == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    // The check for time left comes first because poll takes a negative timeout as waiting without
    // limit.
    if (left.count() <= 0 || !readable(fd_, left)) break;
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    pending_.append(buffer, static_cast<size_t>(got));
  }
  const size_t length = whole_length(pending_);
  // With two answers of 43 bytes pending, this returns the first and keeps 43 bytes for the next
  // call. An unfinished answer is handed over as it is and pending_ is emptied.
  std::string answer = length > 0 ? pending_.substr(0, length) : pending_;
  pending_.erase(0, length > 0 ? length : pending_.size());
  return answer;
}

bool RawClient::closed_within(std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !readable(fd_, left)) return false;
    // 0 is an orderly close and a negative result an error such as a reset; both count as closed.
    // Bytes read here are gone for a later answer.
    if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
  }
}

}  // namespace server::testing
