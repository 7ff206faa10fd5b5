// Whose address the rate limits count: the TCP peer, or behind a trusted
// proxy the client it names.
#include "server/client_address.h"

#include <gtest/gtest.h>

#include "server/testing/loopback.h"
#include "server/tests/leaderboard_fixture.h"

namespace server {
namespace {

// The cases fix the rule: the header counts only when the peer is a listed proxy, and then the
// rightmost address that is not itself a listed proxy is the client. An entry that is no address,
// or a list of nothing but proxies, falls back to the peer.
TEST(ClientAddress, IsThePeerUnlessATrustedProxyNamesAnother) {
  const std::vector<std::string> proxies = {"127.0.0.1", "10.0.0.2"};
  struct Case {
    const char* what;
    const char* peer;
    std::vector<const char*> forwarded;  // X-Forwarded-For fields, in order
    const char* client;
  };
  const Case cases[] = {
      {"no proxy, no header", "192.0.2.7", {}, "192.0.2.7"},
      {"a header from an unlisted peer", "192.0.2.7", {"198.51.100.1"}, "192.0.2.7"},
      {"the proxy's own", "127.0.0.1", {"198.51.100.1"}, "198.51.100.1"},
      {"the proxy named as a v4-mapped peer", "::ffff:127.0.0.1", {"198.51.100.1"}, "198.51.100.1"},
      {"a client's own header before the proxy's",
       "127.0.0.1",
       {"203.0.113.9, 198.51.100.1"},
       "198.51.100.1"},
      {"the proxy's field after the client's",
       "127.0.0.1",
       {"203.0.113.9", "198.51.100.1"},
       "198.51.100.1"},
      {"a chain of trusted proxies", "127.0.0.1", {"198.51.100.1, 10.0.0.2"}, "198.51.100.1"},
      {"an IPv6 client", "127.0.0.1", {"2001:db8::1"}, "2001:db8::1"},
      {"no header from the proxy", "127.0.0.1", {}, "127.0.0.1"},
      {"a name that is no address", "127.0.0.1", {"unknown"}, "127.0.0.1"},
      {"an empty entry", "127.0.0.1", {"198.51.100.1,"}, "127.0.0.1"},
      {"only proxies", "127.0.0.1", {"10.0.0.2"}, "127.0.0.1"},
  };
  for (const Case& c : cases) {
    http::Request request;
    request.remote_address = c.peer;
    // Each field becomes a header of its own, so the order across repeated headers is tested as
    // well as the order within one.
    for (const char* field : c.forwarded) request.headers.emplace_back("x-forwarded-for", field);
    EXPECT_EQ(client_address(request, proxies), c.client) << c.what;
  }
}

}  // namespace
}  // namespace server

namespace server::testing {
namespace {

// Each address may ask for the top list twice a window.
class ForwardedLimits : public ::testing::Test {
 protected:
  // Opens a new connection for each request, so the peer address and the named client can be
  // chosen separately.
  int status_of(const std::string& from, const std::string& forwarded_for) {
    RawClient client(server.port(), from);
    client.send("GET " + kTop + " HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + forwarded_for +
                "\r\nConnection: close\r\n\r\n");
    const std::string answer = client.answer();
    // In "HTTP/1.1 429 ..." the status is the three characters from offset 9. A missing or cut
    // answer gives 0, which equals no expected status.
    return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0;
  }

  TestServer server{[](Settings& s) {
    s.per_address = {2, 60};
    s.trusted_proxies = {"127.0.0.1"};
  }};
};

TEST_F(ForwardedLimits, CountTheClientsATrustedProxyNames) {
  // Six requests from one peer exceed its budget of two, so they pass only if the named clients
  // are counted. Their addresses end in 0 to 5, leaving the one ending in 9 its full budget: two
  // pass and the third is refused.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(status_of("127.0.0.1", "198.51.100." + std::to_string(i)), 200) << i;
  EXPECT_EQ(status_of("127.0.0.1", "198.51.100.9"), 200);
  EXPECT_EQ(status_of("127.0.0.1", "198.51.100.9"), 200);
  EXPECT_EQ(status_of("127.0.0.1", "198.51.100.9"), 429);
}

TEST_F(ForwardedLimits, IgnoreTheHeaderFromAnUnlistedAddress) {
  EXPECT_EQ(status_of("127.0.0.2", "198.51.100.1"), 200);
  EXPECT_EQ(status_of("127.0.0.2", "198.51.100.2"), 200);
  EXPECT_EQ(status_of("127.0.0.2", "198.51.100.3"), 429);
  // The address it named is not charged for it.
  EXPECT_EQ(status_of("127.0.0.1", "198.51.100.3"), 200);
}

}  // namespace
}  // namespace server::testing
