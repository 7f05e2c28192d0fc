/*
 * Reads time from the performance counter, or from the system's millisecond tick count when no
 * counter frequency is available, and sleeps against that same time. The constructor asks for the
 * finest timer period the system offers, and the destructor gives it back.
 */
#include "platform/platform_win32.h"

#include <windows.h>

#include <cmath>

namespace quarnex {

Win32Clock::Win32Clock()
{
    LARGE_INTEGER frequency;
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0)
        secondsPerCount_ = 1.0 / static_cast<double>(frequency.QuadPart);
    TIMECAPS caps;
    if (timeGetDevCaps(&caps, sizeof caps) == MMSYSERR_NOERROR && timeBeginPeriod(caps.wPeriodMin) == TIMERR_NOERROR)
        timerPeriod_ = caps.wPeriodMin;
}

Win32Clock::~Win32Clock()
{
    // Windows requires each timeBeginPeriod to be matched by a timeEndPeriod with the same value,
    // so the granted period is remembered.
    if (timerPeriod_ != 0)
        timeEndPeriod(timerPeriod_);
}

double Win32Clock::timerSeconds()
{
    if (secondsPerCount_ > 0) {
        LARGE_INTEGER count;
        QueryPerformanceCounter(&count);
        return static_cast<double>(count.QuadPart) * secondsPerCount_;
    }
    return static_cast<double>(GetTickCount64()) * 0.001;
}

void Win32Clock::sleepMs(int milliseconds)
{
    // A negative value converted to DWORD would become a very long sleep.
    Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
}

void Win32Clock::sleepUntil(double seconds)
{
    // Sleep counts whole milliseconds of the system timer: wake at the first tick at or after
    // the time, never before it.
    for (double left = seconds - timerSeconds(); left > 0; left = seconds - timerSeconds())
        Sleep(static_cast<DWORD>(std::ceil(left * 1000.0)));
}

}  // namespace quarnex
