/*
 * Accepts TCP connections, counts them against the limits and starts a Connection for each one
 * admitted. accept() keeps one accept pending and arms the next when it completes, after a pause
 * if it failed. An admitted connection carries a CountedSlot, whose destructor returns its place
 * to the counts. bind() must succeed before run(), and io_ is never restarted after stop(), so a
 * Listener serves one run.
 */
#include "server/http/listener.h"

#include <boost/asio/strand.hpp>
#include <thread>
#include <vector>

#include "server/http/connection.h"

namespace server::http {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Out of file descriptors, say: wait a little rather than spin.
constexpr std::chrono::milliseconds kAcceptRetry{50};

class CountedSlot : public Slot {
 public:
  CountedSlot(ConnectionCounts& counts, std::string address)
      : counts_(counts), address_(std::move(address)) {}
  ~CountedSlot() override { counts_.give_back(address_); }

 private:
  ConnectionCounts& counts_;
  std::string address_;
};

}  // namespace

bool ConnectionCounts::take(const std::string& address) {
  std::lock_guard lock(mutex_);
  // operator[] adds an entry of 0 for a new address. A refusal erases it again, so the map holds
  // only addresses with open connections.
  int& mine = per_address_[address];
  if (total_ >= limits_.connections || mine >= limits_.connections_per_address) {
    if (mine == 0) per_address_.erase(address);
    return false;
  }
  ++mine;
  ++total_;
  return true;
}

void ConnectionCounts::give_back(const std::string& address) {
  std::lock_guard lock(mutex_);
  --total_;
  const auto found = per_address_.find(address);
  if (found != per_address_.end() && --found->second <= 0) per_address_.erase(found);
}

// counts_ and the connections refer to the member limits_, not to the parameter, which is gone
// once construction ends.
Listener::Listener(Router& router, Limits limits, int threads)
    : router_(router),
      limits_(limits),
      threads_(std::max(threads, 1)),
      acceptor_(io_),
      retry_(io_),
      counts_(limits_) {}

std::optional<int> Listener::bind(const std::string& address, int port) {
  boost::system::error_code ec;
  const auto ip = asio::ip::make_address(address, ec);
  if (ec) return std::nullopt;
  const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
  acceptor_.open(endpoint.protocol(), ec);
  // Has to come before the bind to take effect; it lets a restarted server have its port back
  // while old connections time out.
  if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    acceptor_.close(ec);
    return std::nullopt;
  }
  return acceptor_.local_endpoint().port();
}

void Listener::run() {
  // Queued first, as io_.run() returns at once when there is nothing to wait for.
  accept();
  running_ = true;
  std::vector<std::thread> others;
  // The calling thread is one of threads_, so 4 starts three more.
  for (int i = 1; i < threads_; ++i) others.emplace_back([this] { io_.run(); });
  io_.run();
  for (std::thread& t : others) t.join();
  running_ = false;
}

void Listener::stop() {
  io_.stop();
}

void Listener::accept() {
  // A strand for each connection keeps its handlers from running on two threads at once.
  acceptor_.async_accept(asio::make_strand(io_),
                         [this](boost::system::error_code ec, tcp::socket socket) {
                           if (ec == asio::error::operation_aborted) return;
                           if (ec) {
                             retry_.expires_after(kAcceptRetry);
                             retry_.async_wait([this](boost::system::error_code wait) {
                               if (!wait) accept();
                             });
                             return;
                           }
                           boost::system::error_code no_peer;
                           const tcp::endpoint peer = socket.remote_endpoint(no_peer);
                           if (no_peer) return accept();
                           std::string address = peer.address().to_string();
                           // Over a limit, the socket closes without an answer as it goes out of
                           // scope.
                           if (counts_.take(address)) {
                             socket.set_option(tcp::no_delay(true), no_peer);
                             // The slot takes its copy of the address before the next statement
                             // moves it.
                             auto slot = std::make_unique<CountedSlot>(counts_, address);
                             std::make_shared<Connection>(std::move(socket), std::move(address),
                                                          router_, limits_, std::move(slot))
                                 ->start();
                           }
                           accept();
                         });
}

}  // namespace server::http
