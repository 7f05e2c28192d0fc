/*
 * Converts the pthread handle of the thread to the Windows handle that SetThreadPriority needs.
 */
#include "platform/thread_priority.h"

#include <pthread.h>
#include <windows.h>

namespace quarnex {

void requestTimeCriticalPriority(std::thread& thread)
{
    SetThreadPriority(static_cast<HANDLE>(pthread_gethandle(thread.native_handle())), THREAD_PRIORITY_TIME_CRITICAL);
}

}  // namespace quarnex
