// The error box on Win32, beside the magazine: each box runs on a thread of its own, which has
// no other windows, so the box disables nothing and the magazine's window draws on.
#include "platform/error_box.h"
#include "platform/platform_win32.h"

#include <windows.h>

#include <memory>
#include <string>

namespace quarnex {

namespace {

DWORD WINAPI showBox(void* text)
{
    const std::unique_ptr<std::string> message(static_cast<std::string*>(text));
    MessageBoxA(nullptr, message->c_str(), "Error", MB_TASKMODAL);
    return 0;
}

BOOL CALLBACK closeWindow(HWND window, LPARAM)
{
    PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

Win32ErrorBoxes::~Win32ErrorBoxes()
{
    std::lock_guard lock(mutex_);
    for (const Box& box : boxes_) {
        // The box may not have made its window yet: ask until its thread has ended.
        do
            EnumThreadWindows(box.id, closeWindow, 0);
        while (WaitForSingleObject(box.thread, 20) == WAIT_TIMEOUT);
        CloseHandle(box.thread);
    }
}

void Win32ErrorBoxes::show(std::string_view text)
{
    showStderrErrorBox(text);
    auto message = std::make_unique<std::string>(text);
    Box box{};
    std::lock_guard lock(mutex_);
    box.thread = CreateThread(nullptr, 0, showBox, message.get(), 0, &box.id);
    if (box.thread == nullptr)
        return;
    message.release();
    boxes_.push_back(box);
}

}  // namespace quarnex
