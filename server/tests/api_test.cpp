#include <gtest/gtest.h>
#include <httplib.h>

#include "server/testing/test_server.h"

TEST(Api, Placeholder) {}
