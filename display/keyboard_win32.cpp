/*
 * Turns the parameters of a Windows key message into a physical key number, repeat and Alt+Enter
 * flags and, for the keys listed, a virtual key.
 */
#include "display/display_win32.h"

#include <windows.h>

namespace quarnex {

Win32Key win32KeyOf(bool systemKey, uintptr_t wParam, intptr_t lParam)
{
    const auto flags = static_cast<uint32_t>(lParam);
    Win32Key key;
    // The extended-key bit becomes bit 8: the Up arrow gives 0x148, keypad 8 0x48.
    key.physicalKey = static_cast<int>(((flags >> 16) & 0xFF) | ((flags >> 24) & 1) << 8);
    key.repeat = (flags & (1u << 30)) != 0;
    const bool alt = (flags & (1u << 29)) != 0;
    key.altEnter = systemKey && alt && wParam == VK_RETURN;
    switch (wParam) {
    case VK_ESCAPE:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
    case 'M': key.virtualKey = static_cast<int>(wParam); break;
    default:
        if (wParam >= VK_F1 && wParam <= VK_F12)
            key.virtualKey = static_cast<int>(wParam);
        break;
    }
    return key;
}

}  // namespace quarnex
