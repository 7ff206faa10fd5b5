/*
 * Delivers a transfer report at once or through a queue, looking up the listener only on delivery.
 */
#include "platform/game_transfer.h"

namespace platform {

void tell(TransferListener* const& listener, const std::function<void(std::function<void()>)>& post,
          std::function<void(TransferListener&)> what) {
  // Holds a reference to the caller's pointer variable, which must outlive the posted call.
  auto deliver = [&listener, what = std::move(what)] {
    if (listener != nullptr) what(*listener);
  };
  if (post) {
    post(std::move(deliver));
  } else {
    deliver();
  }
}

}  // namespace platform
