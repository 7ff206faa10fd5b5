#include "platform/online/request_worker.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// What the HTTP library does when the server hung up between its check and
// its send: a write to a closed socket. The job fails; the process lives on.
TEST(RequestWorker, AWriteToAPeerThatHungUpFailsTheJobNotTheProcess) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  ::close(fds[1]);
  int error = 0;
  platform::RequestWorker worker;
  worker.queue([&] {
    const char byte = 'x';
    const ssize_t put = ::write(fds[0], &byte, 1);
    const int why = put < 0 ? errno : 0;
    return [&error, why] { error = why; };
  });
  ASSERT_TRUE(worker.wait_idle(std::chrono::seconds(5)));
  for (const auto& outcome : worker.take()) outcome();
  EXPECT_EQ(error, EPIPE);
  ::close(fds[0]);
}

}  // namespace
