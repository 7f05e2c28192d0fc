/*
 * Moves the thread to round-robin real-time scheduling; the result is dropped, so a refusal
 * changes nothing.
 */
#include "platform/thread_priority.h"

#include <pthread.h>
#include <sched.h>

namespace quarnex {

void requestTimeCriticalPriority(std::thread& thread)
{
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_RR);
    pthread_setschedparam(thread.native_handle(), SCHED_RR, &param);
}

}  // namespace quarnex
