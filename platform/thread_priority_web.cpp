// The browser build runs on one thread: there is no thread whose priority could be raised.
#include "platform/thread_priority.h"

namespace quarnex {

void requestTimeCriticalPriority(std::thread&) {}

}  // namespace quarnex
