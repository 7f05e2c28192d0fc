#include "platform/error_box.h"
#include "platform/platform_win32.h"

#include <windows.h>

#include <string>

namespace quarnex {

void showWin32ErrorBox(std::string_view text)
{
    showStderrErrorBox(text);
    const std::string message(text);
    MessageBoxA(nullptr, message.c_str(), "Error", MB_TASKMODAL);
}

}  // namespace quarnex
