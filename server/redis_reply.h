#pragma once

#include <hiredis/hiredis.h>

#include <cstddef>
#include <string>

namespace server {

// A reply's parts as the store's scripts answer them; anything else throws StoreError.
std::string text_of(const redisReply* reply);
// An integer, or a sorted set's score (which Redis writes as text): ours are whole.
long long integer_of(const redisReply* reply);
// An array whose length is a multiple of `multiple`.
void expect_elements(const redisReply* reply, std::size_t multiple);

}  // namespace server
