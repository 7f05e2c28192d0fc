// Scheduling priority for the audio threads.
#pragma once

#include <thread>

namespace quarnex {

// Asks for the highest scheduling priority for an audio thread. Best effort: real-time
// scheduling needs privileges most users do not have, and then the thread runs as before.
void requestTimeCriticalPriority(std::thread& thread);

}  // namespace quarnex
