// The display window on Win32 and GDI: a borderless window covering the screen, or a resizable
// window, switched by Alt+Enter. Each frame is converted row by row into a device-independent
// bitmap, scaled to the client area by the shared layout (sharp, integer, nearest or smooth,
// 4:3 kept) and drawn with StretchDIBits, at the frame pacer's rate. While the window is
// minimised nothing is drawn: the loop waits for it to come back.
#include "display/display_win32.h"
#include "display/row_converters.h"
#include "display/frame_pacer.h"
#include "display/frame_scaler.h"
#include "platform/keyboard_tracker.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quarnex {

namespace {

// How long a minimised window sleeps between looks at its messages.
constexpr DWORD kHiddenWaitMs = 250;
// The icon in the program's resources.
constexpr int kIconResource = 1;
// One notch of a mouse wheel.
constexpr int kWheelNotch = WHEEL_DELTA;

// The keys of the magazine, for those already down when the window gets the focus.
constexpr int kMagazineKeys[] = {
    VK_ESCAPE, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END,
    VK_F1,     VK_F2, VK_F3,   VK_F4,    VK_F5,   VK_F6,   VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12,
};

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kPopupStyle = WS_POPUP;

bool isDown(int virtualKey)
{
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

// The physical key of a virtual key, as win32KeyOf numbers them.
int physicalKeyOf(int virtualKey)
{
    const UINT code = MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC_EX);
    return static_cast<int>((code & 0xFF) | ((code & 0xFF00) != 0 ? 0x100 : 0));
}

// The screen rectangle of the monitor that holds most of the window (the primary one before
// there is a window).
RECT monitorRect(HWND window, bool workArea)
{
    const HMONITOR monitor = window != nullptr ? MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)
                                               : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(monitor, &info))
        return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return workArea ? info.rcWork : info.rcMonitor;
}

// The window class of the magazine's window: the same name whatever the title says.
constexpr wchar_t kClassName[] = L"QUARNEX";

// UTF-8 text as the system's wide strings hold it, so the title keeps its dash on every code page.
std::wstring wideText(std::string_view text)
{
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

// Shows the Yes/No question; Yes means full screen.
bool askForFullScreen(const std::wstring& title, const std::string& question)
{
    return MessageBoxW(nullptr, wideText(question).c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

class Win32Display final : public DisplayWindow {
public:
    Win32Display(KeyStates& keys, Clock& clock, const DisplaySettings& settings)
        : keyboard_(keys), clock_(clock), settings_(settings)
    {
    }
    ~Win32Display() override { closeDisplay(); }

    int openDisplay(std::string_view title, int width, int height) override;
    int presentFrame(const uint32_t* pixels) override;
    void closeDisplay() override;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool handleMouse(UINT message, WPARAM wParam, LPARAM lParam);
    bool handleKey(UINT message, WPARAM wParam, LPARAM lParam);
    bool switchFullScreen(bool fullScreen) override;

    int failOpen(const char* step);
    void placeWindow(bool fullScreen);
    void pumpMessages();
    void waitWhileHidden();
    void readHeldKeys();
    void updateActive();
    void focusChanged(bool focused);
    void drawFrame(HDC dc);
    FrameLayout currentLayout(int& clientWidth, int& clientHeight) const;
    FramePoint frameAt(int x, int y) const;

    KeyboardTracker keyboard_;
    Clock& clock_;
    DisplaySettings settings_;
    FramePacer pacer_;
    HINSTANCE instance_ = nullptr;
    std::wstring title_;
    bool classRegistered_ = false;
    HWND window_ = nullptr;
    bool borderless_ = false;
    bool hidden_ = false;
    int wheelRest_ = 0;
    int foundKey_[KeyboardTracker::kPhysicalKeys] = {};
    RowConverter converter_ = nullptr;
    BITMAPINFO frameInfo_{};
    std::vector<uint32_t> frame_;
    bool holdsFrame_ = false;
    FrameScaler scaler_;
    std::vector<uint32_t> scaled_;
    // Where the window was before it went full screen, to come back there.
    WINDOWPLACEMENT windowedPlace_{};
    bool haveWindowedPlace_ = false;
};

int Win32Display::failOpen(const char* step)
{
    std::fprintf(stderr, "cannot open the display: %s (system error %lu)\n", step, GetLastError());
    closeDisplay();
    return 0;
}

int Win32Display::openDisplay(std::string_view title, int width, int height)
{
    closeDisplay();
    if (!setFrameSize(width, height))
        return 0;
    // The frame as the system's 32-bit format stores it: 0x00RRGGBB, top row first.
    converter_ = findRowConverter(32, 0xFF0000, 0xFF00, 0xFF);
    frame_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    holdsFrame_ = false;
    frameInfo_ = BITMAPINFO{};
    frameInfo_.bmiHeader.biSize = sizeof frameInfo_.bmiHeader;
    frameInfo_.bmiHeader.biPlanes = 1;
    frameInfo_.bmiHeader.biBitCount = 32;
    frameInfo_.bmiHeader.biCompression = BI_RGB;

    title_ = wideText(title);
    instance_ = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &Win32Display::windowProc;
    windowClass.hInstance = instance_;
    windowClass.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(kIconResource));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW, for the frame
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    if (RegisterClassExW(&windowClass) == 0)
        return failOpen("cannot register the window class");
    classRegistered_ = true;

    // The reader's --window wins over a full screen asked for by the program.
    const bool fullScreen =
        settings_.fullScreen && (options().ask ? askForFullScreen(title_, options().question) : !options().windowed);
    borderless_ = !fullScreen && options().windowed && options().borderless;
    window_ = CreateWindowExW(0, kClassName, title_.c_str(), fullScreen || borderless_ ? kPopupStyle : kWindowStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, width, height, nullptr, nullptr, instance_, this);
    if (window_ == nullptr)
        return failOpen("cannot create the window");
    placeWindow(fullScreen);
    setFullScreenNow(fullScreen);
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    // Keeps the display on and the screen saver off while the magazine runs, for this process only.
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    // The new window is taken as shown until the system says otherwise.
    hidden_ = false;
    updateActive();
    pumpMessages();
    readHeldKeys();
    return 1;
}

// Full screen: a borderless window over the whole monitor. Window: the frame's size of client
// area, centred on the monitor's work area (less where the screen is smaller).
void Win32Display::placeWindow(bool fullScreen)
{
    if (fullScreen) {
        const RECT screen = monitorRect(window_, false);
        SetWindowLongPtrA(window_, GWL_STYLE, static_cast<LONG_PTR>(kPopupStyle | WS_VISIBLE));
        SetWindowPos(window_, HWND_TOP, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top,
                     SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
        return;
    }
    const DWORD style = borderless_ ? kPopupStyle : kWindowStyle;
    SetWindowLongPtrA(window_, GWL_STYLE, static_cast<LONG_PTR>(style | WS_VISIBLE));
    if (haveWindowedPlace_) {
        SetWindowPlacement(window_, &windowedPlace_);
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
        return;
    }
    const RECT work = monitorRect(window_, true);
    RECT outer{0, 0, width(), height()};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    const int w = std::min<int>(outer.right - outer.left, work.right - work.left);
    const int h = std::min<int>(outer.bottom - outer.top, work.bottom - work.top);
    const int x = work.left + (work.right - work.left - w) / 2;
    const int y = work.top + (work.bottom - work.top - h) / 2;
    SetWindowPos(window_, HWND_TOP, x, y, w, h, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

// Keys already down when the window opens or gets the focus back count as held; the system's
// key state says which.
void Win32Display::readHeldKeys()
{
    for (const int key : kMagazineKeys) {
        if (!isDown(key))
            continue;
        const int physical = physicalKeyOf(key);
        foundKey_[physical] = key;
        keyboard_.foundHeld(physical, key);
    }
}

// Frames are drawn while the window can be seen, focused or not: a full-screen magazine on
// one screen keeps running while another program on another screen has the focus.
void Win32Display::updateActive()
{
    setActive(!hidden_);
}

void Win32Display::focusChanged(bool focused)
{
    if (focused)
        readHeldKeys();
    else
        keyboard_.releaseAll();  // no key stays held for a window that no longer gets the keys
    updateActive();
    windowProcedure(WindowMessage::activate(active()));
}

FrameLayout Win32Display::currentLayout(int& clientWidth, int& clientHeight) const
{
    RECT client{};
    GetClientRect(window_, &client);
    clientWidth = client.right - client.left;
    clientHeight = client.bottom - client.top;
    return layoutFrame(settings_.scale, clientWidth, clientHeight, width(), height());
}

// The window's points are its pixels: the program tells the system it scales for the screen
// itself, so no point stands for several pixels.
FramePoint Win32Display::frameAt(int x, int y) const
{
    int clientWidth = 0, clientHeight = 0;
    const FrameLayout layout = currentLayout(clientWidth, clientHeight);
    return framePixelAt(layout, width(), height(), clientWidth, clientHeight, clientWidth, clientHeight, x, y);
}

bool Win32Display::handleKey(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool systemKey = message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
    const Win32Key key = win32KeyOf(systemKey, wParam, lParam);
    if (message == WM_KEYUP || message == WM_SYSKEYUP) {
        keyboard_.release(key.physicalKey);
        return true;
    }
    if (key.altEnter) {
        if (!key.repeat)
            windowProcedure(WindowMessage::toggleFullScreen());
        return true;
    }
    // Alt+F4 goes to the system, which makes it a close request.
    if (systemKey && wParam == VK_F4)
        return false;
    if (key.repeat || key.virtualKey == 0)
        return true;
    keyboard_.press(key.physicalKey, key.virtualKey);
    windowProcedure(WindowMessage::keyDown(key.virtualKey));
    return true;
}

LRESULT CALLBACK Win32Display::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* display = reinterpret_cast<Win32Display*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (display == nullptr || display->window_ != window)
        return DefWindowProcW(window, message, wParam, lParam);
    return display->handleMessage(message, wParam, lParam);
}

LRESULT Win32Display::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (handleMouse(message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_SETFOCUS:
        focusChanged(true);
        return 0;
    case WM_KILLFOCUS:
        focusChanged(false);
        return 0;
    case WM_SIZE:
        hidden_ = wParam == SIZE_MINIMIZED;
        updateActive();
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // System keys (F10, Alt) would open the window menu and stop the frame loop.
        if (handleKey(message, wParam, lParam))
            return 0;
        break;
    case WM_SYSCHAR:
        return 0;  // no beep for Alt+Enter
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_SCREENSAVE ||
            (wParam & 0xFFF0) == SC_MONITORPOWER)
            return 0;
        break;
    case WM_CLOSE:
        windowProcedure(WindowMessage::close());
        return 0;
    case WM_SETCURSOR:
        // The magazine draws its own pointer over the frame.
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    case WM_ERASEBKGND:
        return 1;  // the frame and its bars cover the client area
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window_, &paint);
        drawFrame(dc);
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_DISPLAYCHANGE:
        if (fullScreenNow())
            placeWindow(true);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// The pointer's messages; false for any other message.
bool Win32Display::handleMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        const FramePoint point = frameAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        windowProcedure(WindowMessage::mouseMove(static_cast<uint16_t>(point.x), static_cast<uint16_t>(point.y)));
        return true;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // A drag of the scroll bar goes on outside the window.
        SetCapture(window_);
        windowProcedure(message == WM_LBUTTONDOWN ? WindowMessage::leftButton(true) : WindowMessage::rightButton(true));
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        windowProcedure(message == WM_LBUTTONUP ? WindowMessage::leftButton(false) : WindowMessage::rightButton(false));
        if ((wParam & (MK_LBUTTON | MK_RBUTTON)) == 0)
            ReleaseCapture();
        return true;
    case WM_CAPTURECHANGED:
        if (mouseLeft() != 0 && !isDown(VK_LBUTTON))
            windowProcedure(WindowMessage::leftButton(false));
        if (mouseRight() != 0 && !isDown(VK_RBUTTON))
            windowProcedure(WindowMessage::rightButton(false));
        return true;
    case WM_MOUSEWHEEL:
        // Fine-grained wheels and touchpads send parts of a notch: one step per whole notch.
        wheelRest_ += GET_WHEEL_DELTA_WPARAM(wParam);
        for (; wheelRest_ >= kWheelNotch; wheelRest_ -= kWheelNotch)
            windowProcedure(WindowMessage::wheel(kWheelNotch));
        for (; wheelRest_ <= -kWheelNotch; wheelRest_ += kWheelNotch)
            windowProcedure(WindowMessage::wheel(-kWheelNotch));
        return true;
    default:
        return false;
    }
}

void Win32Display::pumpMessages()
{
    beginMessagePump();
    keyboard_.beginPump();
    MSG message;
    while (window_ != nullptr && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // A key found held at the focus may go up while another window has the keys.
    if (window_ != nullptr && keyboard_.holdsFound())
        keyboard_.releaseFoundUnless([this](int physical) { return isDown(foundKey_[physical]); });
}

void Win32Display::waitWhileHidden()
{
    while (window_ != nullptr && hidden_ && !closeRequested()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kHiddenWaitMs, QS_ALLINPUT);
        pumpMessages();
        // A window restored without a message of its own is seen here.
        if (window_ != nullptr && !IsIconic(window_))
            hidden_ = false;
    }
    updateActive();
}

// The frame scaled onto the client area, black around it.
void Win32Display::drawFrame(HDC dc)
{
    int clientWidth = 0, clientHeight = 0;
    const FrameLayout layout = currentLayout(clientWidth, clientHeight);
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    if (!holdsFrame_ || layout.width < 1) {
        const RECT all{0, 0, clientWidth, clientHeight};
        FillRect(dc, &all, black);
        return;
    }
    const uint32_t* picture = frame_.data();
    int pictureWidth = width();
    int pictureHeight = height();
    if (layout.width != width() || layout.height != height()) {
        scaled_.resize(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height));
        scaler_.scale(frame_.data(), width(), height(), layout, scaled_.data());
        picture = scaled_.data();
        pictureWidth = layout.width;
        pictureHeight = layout.height;
    }
    frameInfo_.bmiHeader.biWidth = pictureWidth;
    frameInfo_.bmiHeader.biHeight = -pictureHeight;  // top row first
    StretchDIBits(dc, layout.x, layout.y, pictureWidth, pictureHeight, 0, 0, pictureWidth, pictureHeight, picture,
                  &frameInfo_, DIB_RGB_COLORS, SRCCOPY);
    const RECT bars[] = {
        {0, 0, clientWidth, layout.y},
        {0, layout.y + layout.height, clientWidth, clientHeight},
        {0, layout.y, layout.x, layout.y + layout.height},
        {layout.x + layout.width, layout.y, clientWidth, layout.y + layout.height},
    };
    for (const RECT& bar : bars) {
        if (bar.right > bar.left && bar.bottom > bar.top)
            FillRect(dc, &bar, black);
    }
}

int Win32Display::presentFrame(const uint32_t* pixels)
{
    if (window_ == nullptr)
        return 0;
    pumpMessages();
    waitWhileHidden();
    if (window_ != nullptr && active()) {
        const auto w = static_cast<size_t>(width());
        for (int y = 0; y < height(); ++y)
            converter_(pixels + static_cast<size_t>(y) * w, frame_.data() + static_cast<size_t>(y) * w, width());
        holdsFrame_ = true;
        if (const HDC dc = GetDC(window_)) {
            drawFrame(dc);
            ReleaseDC(window_, dc);
        }
    }
    pacer_.waitForNextFrame(clock_);
    return window_ != nullptr ? 1 : 0;
}

bool Win32Display::switchFullScreen(bool fullScreen)
{
    if (window_ == nullptr)
        return false;
    if (fullScreen) {
        windowedPlace_.length = sizeof windowedPlace_;
        haveWindowedPlace_ = GetWindowPlacement(window_, &windowedPlace_) != 0;
    }
    placeWindow(fullScreen);
    updateActive();
    // The last frame again at once, in the new place.
    InvalidateRect(window_, nullptr, FALSE);
    return true;
}

void Win32Display::closeDisplay()
{
    keyboard_.releaseAll();
    if (window_ != nullptr) {
        const HWND window = window_;
        window_ = nullptr;
        DestroyWindow(window);
        SetThreadExecutionState(ES_CONTINUOUS);
    }
    if (classRegistered_)
        UnregisterClassW(kClassName, instance_);
    classRegistered_ = false;
    haveWindowedPlace_ = false;
    holdsFrame_ = false;
    setActive(false);
}

}  // namespace

std::unique_ptr<DisplayWindow> createWin32Display(KeyStates& keys, Clock& clock, const DisplaySettings& settings)
{
    return std::make_unique<Win32Display>(keys, clock, settings);
}

}  // namespace quarnex
