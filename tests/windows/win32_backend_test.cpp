// The Win32 backend under Wine: key messages, the byte counter, the window's message handling
// on a real window, and both waveOut outputs on the sound device the test is given (ALSA
// writing to /dev/null, see tests/windows/alsa).
#include "display/display_win32.h"
#include "platform/platform_win32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quarnex {
namespace {

// lParam of a key message: scan code, extended flag, context (Alt) and previous-state bits.
intptr_t keyFlags(int scanCode, bool extended, bool alt, bool repeat)
{
    // The lowest bit is a repeat count of 1. The extended Up key, keyFlags(0x48, true, false,
    // false), gives 0x01480001. Bit 31, which marks a release, is left clear; tests that post a
    // key-up add it themselves.
    return static_cast<intptr_t>(1u | static_cast<uint32_t>(scanCode) << 16 | (extended ? 1u << 24 : 0u) |
                                 (alt ? 1u << 29 : 0u) | (repeat ? 1u << 30 : 0u));
}

// Feeds win32KeyOf directly, without a window, one table row per kind of key message.
TEST(Win32KeyTest, MessagesGiveTheMagazinesKeysAndTheirPhysicalPlace)
{
    // The last four fields are the expected result. physicalKey is the scan code plus 0x100 for
    // extended keys, so the Up key (0x148) and keypad 8 (0x48) stay apart although both can send
    // VK_UP. It is expected even where virtualKey is 0.
    struct Case {
        const char* what;
        bool systemKey;
        uintptr_t wParam;
        intptr_t lParam;
        int virtualKey;
        int physicalKey;
        bool repeat;
        bool altEnter;
    };
    // Both Enter keys share scan code 0x1C and differ only by the extended flag, 0x1C against
    // 0x11C. Either one with Alt counts as altEnter; Enter alone does not.
    const Case cases[] = {
        {"Escape", false, VK_ESCAPE, keyFlags(0x01, false, false, false), kKeyEscape, 0x01, false, false},
        {"the Up key", false, VK_UP, keyFlags(0x48, true, false, false), kKeyUp, 0x148, false, false},
        {"keypad 8 with NumLock off", false, VK_UP, keyFlags(0x48, false, false, false), kKeyUp, 0x48, false, false},
        {"keypad 8 with NumLock on", false, VK_NUMPAD8, keyFlags(0x48, false, false, false), 0, 0x48, false, false},
        {"keypad 3 with NumLock off", false, VK_NEXT, keyFlags(0x51, false, false, false), kKeyPageDown, 0x51, false, false},
        {"F10 comes as a system key", true, VK_F10, keyFlags(0x44, false, false, false), kKeyF1 + 9, 0x44, false, false},
        {"F12", false, VK_F12, keyFlags(0x58, false, false, false), kKeyF1 + 11, 0x58, false, false},
        {"auto-repeat of Down", false, VK_DOWN, keyFlags(0x50, true, false, true), kKeyDown, 0x150, true, false},
        {"a letter", false, 'A', keyFlags(0x1E, false, false, false), 0, 0x1E, false, false},
        {"Alt+Enter", true, VK_RETURN, keyFlags(0x1C, false, true, false), 0, 0x1C, false, true},
        {"Alt+keypad Enter", true, VK_RETURN, keyFlags(0x1C, true, true, false), 0, 0x11C, false, true},
        {"Enter alone", false, VK_RETURN, keyFlags(0x1C, false, false, false), 0, 0x1C, false, false},
    };
    for (const Case& c : cases) {
        const Win32Key key = win32KeyOf(c.systemKey, c.wParam, c.lParam);
        EXPECT_EQ(key.virtualKey, c.virtualKey) << c.what;
        EXPECT_EQ(key.physicalKey, c.physicalKey) << c.what;
        EXPECT_EQ(key.repeat, c.repeat) << c.what;
        EXPECT_EQ(key.altEnter, c.altEnter) << c.what;
    }
}

TEST(WrappingCounterTest, CarriesTheDevicesByteCountPastFourGigabytes)
{
    WrappingCounter counter;
    // A reading lower than the one before means the 32-bit count has wrapped. From 0xFFFFF000 to
    // 0x10 the total becomes 0x100000010, and the later drop from 0xFFFFFFFF to 5 adds a second 4
    // GiB. Readings must come often enough that no more than one wrap lies between two of them.
    const uint32_t readings[] = {0, 1000, 0xFFFFF000u, 0x10u, 0x80000000u, 0xFFFFFFFFu, 5};
    const uint64_t totals[] = {0, 1000, 0xFFFFF000ull, 0x100000010ull, 0x180000000ull, 0x1FFFFFFFFull, 0x200000005ull};
    for (size_t i = 0; i < std::size(readings); ++i)
        EXPECT_EQ(counter.extend(readings[i]), totals[i]) << "reading " << i;
    // Forgets the wraps seen so far; otherwise the reading 7 would give 0x200000007.
    counter.restart();
    EXPECT_EQ(counter.extend(7), 7u);
}

// A real window: the messages the system sends arrive as the magazine's keys and mouse.
class Win32WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip here keeps the test body from running, but TearDown still runs.
        if (GetSystemMetrics(SM_CXSCREEN) == 0)
            GTEST_SKIP() << "no screen";
        display = createWin32Display(keys, clock, DisplaySettings{.fullScreen = false});
        display->setCloseOnEscape(0);
        // A title in UTF-8 reaches the window whole, dash included.
        ASSERT_EQ(display->openDisplay("QUARNEX \xE2\x80\x94 WINDOW TEST", 800, 600), 1);
        // The bytes E2 80 94 are U+2014 in UTF-8, so the window is found only if the title was
        // converted and not passed on byte by byte.
        window = FindWindowW(L"QUARNEX", L"QUARNEX \u2014 WINDOW TEST");
        ASSERT_NE(window, nullptr);
        present();
    }
    void TearDown() override
    {
        // display is still null when SetUp skipped before creating it.
        if (display)
            display->closeDisplay();
    }
    void present() { display->presentFrame(frame.data()); }
    // PostMessageA only puts the message in the queue. The present that follows is where the
    // display gets to handle it, so a test can check the outcome as soon as post returns.
    void post(UINT message, WPARAM wParam, LPARAM lParam)
    {
        PostMessageA(window, message, wParam, lParam);
        present();
    }

    // clock and keys are declared before display, and members are destroyed in reverse order, so
    // both still exist while the display is destroyed.
    Win32Clock clock;
    KeyStates keys;
    std::unique_ptr<DisplayWindow> display;
    HWND window = nullptr;
    // presentFrame receives only a pointer, so the pixel count must match the 800 by 600 given to
    // openDisplay.
    std::vector<uint32_t> frame = std::vector<uint32_t>(800 * 600, 0x123456);
};

TEST_F(Win32WindowTest, KeysArePressedOnceAndHeldUntilReleased)
{
    // The result is dropped; the checks below start from a key that has already been asked for.
    keys.keyState(kKeyF1 + 2);
    post(WM_KEYDOWN, VK_F3, keyFlags(0x3D, false, false, false));
    // 0x8000 says the key is down and the lowest bit that it was pressed since the last read. This
    // read uses up the lowest bit, so the next one gives 0x8000 alone.
    EXPECT_EQ(keys.keyState(kKeyF1 + 2), 0x8001);
    post(WM_KEYDOWN, VK_F3, keyFlags(0x3D, false, false, true));
    EXPECT_EQ(keys.keyState(kKeyF1 + 2), 0x8000) << "an auto-repeat is no new press";
    // A release carries the previous-state bit and bit 31 as well, as the system sends it.
    post(WM_KEYUP, VK_F3, keyFlags(0x3D, false, false, true) | static_cast<LPARAM>(1u << 31));
    EXPECT_EQ(keys.keyState(kKeyF1 + 2), 0);
    // F10 is a system key: it reaches the magazine and opens no menu that would stop the loop.
    post(WM_SYSKEYDOWN, VK_F10, keyFlags(0x44, false, false, false));
    EXPECT_EQ(keys.keyState(kKeyF1 + 9), 0x8001);
    post(WM_SYSKEYUP, VK_F10, keyFlags(0x44, false, false, true) | static_cast<LPARAM>(1u << 31));
    EXPECT_EQ(keys.keyState(kKeyF1 + 9), 0);
}

TEST_F(Win32WindowTest, MouseAndWheelReachTheFrame)
{
    // The client area leaves out the title bar and borders. Its left and top are 0, so right and
    // bottom are its width and height.
    RECT client{};
    GetClientRect(window, &client);
    ASSERT_EQ(client.right, 800) << "the window opens with a client area of the frame's size";
    ASSERT_EQ(client.bottom, 600);
    post(WM_MOUSEMOVE, 0, MAKELPARAM(123, 456));
    EXPECT_EQ(display->mouseX(), 123);
    EXPECT_EQ(display->mouseY(), 456);
    post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(123, 456));
    EXPECT_EQ(display->mouseLeft(), 1);
    post(WM_LBUTTONUP, 0, MAKELPARAM(123, 456));
    EXPECT_EQ(display->mouseLeft(), 0);
    // A fine-grained wheel: four quarter notches make one step.
    for (int i = 0; i < 4; ++i)
        post(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-30)), MAKELPARAM(400, 300));
    // 4 * -30 = -120, one full wheel step towards the user. A single notch of 30 is less than a
    // step, so the display has to add up the remainders.
    EXPECT_EQ(display->wheelCount(), -1);
    post(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(240)), MAKELPARAM(400, 300));
    // The count is a running total that reading does not clear: 240 is two steps up, and -1 + 2 =
    // 1.
    EXPECT_EQ(display->wheelCount(), 1);
}

TEST_F(Win32WindowTest, AltEnterSwitchesAndTheCloseButtonEndsOnlyAWindow)
{
    EXPECT_FALSE(display->fullScreenNow());
    post(WM_SYSKEYDOWN, VK_RETURN, keyFlags(0x1C, false, true, false));
    EXPECT_TRUE(display->fullScreenNow());
    // Only the previous-state bit differs from the message before, which is what marks it as a
    // held key.
    post(WM_SYSKEYDOWN, VK_RETURN, keyFlags(0x1C, false, true, true));
    EXPECT_TRUE(display->fullScreenNow()) << "a held Alt+Enter switches once";
    // The ignored request has to come before the accepted one, as closeRequested is expected to be
    // true from the last close on.
    post(WM_CLOSE, 0, 0);
    EXPECT_FALSE(display->closeRequested()) << "full screen ignores close requests";
    // No key-up was posted in between; the clear previous-state bit alone makes this a new press.
    post(WM_SYSKEYDOWN, VK_RETURN, keyFlags(0x1C, false, true, false));
    EXPECT_FALSE(display->fullScreenNow());
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 800) << "back in a window of the frame's size";
    post(WM_CLOSE, 0, 0);
    EXPECT_TRUE(display->closeRequested());
}

// No key-up is posted here: a window without the focus does not get one, and the key would
// otherwise stay down.
TEST_F(Win32WindowTest, FocusLossReleasesHeldKeys)
{
    post(WM_KEYDOWN, VK_DOWN, keyFlags(0x50, true, false, false));
    EXPECT_NE(keys.keyState(kKeyDown), 0);
    // Unlike a posted message, this one has been handled by the window procedure when the call
    // returns.
    SendMessageA(window, WM_KILLFOCUS, 0, 0);
    present();
    EXPECT_EQ(keys.keyState(kKeyDown), 0);
}

// The error box stands beside the window: the window stays enabled and presents on while the
// box is up, and the box goes when its owner does.
TEST_F(Win32WindowTest, TheErrorBoxLeavesTheWindowRunningAndEndsWithItsOwner)
{
    // Held by pointer so that the owner can be destroyed in the middle of the test.
    auto boxes = std::make_unique<Win32ErrorBoxes>();
    testing::internal::CaptureStderr();
    // show must return while the box is still open, or the loop below would never be reached.
    boxes->show("No audio output device is available.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: No audio output device is available.\n");
    HWND box = nullptr;
    // The box may take a while to appear, so it is looked for up to 300 times, 10 ms apart, about
    // 3 seconds. Presenting in each round keeps the window handling its messages. #32770 is the
    // system's window class for dialogs.
    for (int i = 0; i < 300 && box == nullptr; ++i) {
        present();
        box = FindWindowA("#32770", "Error");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 10; ++i)
        present();
    EXPECT_TRUE(IsWindowEnabled(window)) << "the box disables nothing";
    // Destroying the owner must take the box down before it returns, since the next line looks at
    // once.
    boxes.reset();
    EXPECT_FALSE(IsWindow(box));
}

// The sound device is there when tests/windows/alsa gives Wine one.
bool haveSoundDevice()
{
    return waveOutGetNumDevs() > 0;
}

TEST(Win32WaveOutTest, QueuedBuffersComeBackInOrderAndAllOnClose)
{
    if (!haveSoundDevice())
        GTEST_SKIP() << "no sound device";
    const std::unique_ptr<QueuedWaveOut> device = createWin32QueuedWaveOut();
    std::vector<int16_t> samples(2205, 1000);
    WaveHeader headers[3];
    std::vector<int> returned;
    // Guards returned, as the callback may come from a thread other than the test's.
    std::mutex mutex;
    ASSERT_EQ(device->open([&](WaveHeader& header) {
        std::lock_guard lock(mutex);
        // The device hands back the very header it was given, so its distance from the array's
        // start is its number.
        returned.push_back(static_cast<int>(&header - headers));
    }), kWaveOk);
    // All three headers share one sample buffer. Headers and samples must stay in place until the
    // device has handed them back.
    for (WaveHeader& header : headers) {
        header.samples = samples.data();
        header.sampleCount = samples.size();
        ASSERT_EQ(device->write(header), kWaveOk);
    }
    // Waits at most about 2 seconds. The inner block releases the lock before the sleep, so the
    // callback can record a buffer meanwhile.
    for (int i = 0; i < 200; ++i) {
        {
            std::lock_guard lock(mutex);
            if (returned.size() == 3)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(returned, (std::vector<int>{0, 1, 2})) << "played buffers come back in writing order";
    }
    // Paused first, so that the next two buffers are still queued when close is called. Headers 0
    // and 1 may be written again because they have come back.
    ASSERT_EQ(device->pause(), kWaveOk);
    ASSERT_EQ(device->write(headers[0]), kWaveOk);
    ASSERT_EQ(device->write(headers[1]), kWaveOk);
    EXPECT_EQ(device->close(), kWaveOk);
    // Read without the lock, which relies on close making its last callback before it returns.
    EXPECT_EQ(returned, (std::vector<int>{0, 1, 2, 0, 1})) << "close hands back what is still queued";
    EXPECT_EQ(device->write(headers[2]), kWaveInvalidHandle);
}

TEST(Win32WaveOutTest, TheLoopingRingPlaysOnPastItsEnd)
{
    if (!haveSoundDevice())
        GTEST_SKIP() << "no sound device";
    const std::unique_ptr<LoopingWaveOut> device = createWin32LoopingWaveOut();
    ASSERT_TRUE(device->open());
    // Two channels of 4410 samples each, 17640 bytes in all; play takes the length in bytes.
    std::vector<int16_t> ring(2 * 4410, 0);  // 0.1 s
    device->play(ring.data(), static_cast<uint32_t>(ring.size() * sizeof(int16_t)));
    uint64_t position = 0;
    // Goes on until three rings, 52920 bytes, have been passed, or gives up after about 3 seconds.
    // The position must count on over the ring's end; an offset within the ring would never get
    // there.
    for (int i = 0; i < 300 && position <= 3 * ring.size() * sizeof(int16_t); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const uint64_t now = device->position();
        EXPECT_GE(now, position) << "the position never goes back";
        position = now;
    }
    EXPECT_GT(position, 3 * ring.size() * sizeof(int16_t)) << "the ring plays round and round";
    // ring is declared after device and so destroyed before it; playing has to stop here, while
    // the samples still exist.
    device->reset();
    device->close();
}

// Without a device the SID stream is open all the same: what it is given waits and comes back
// at close; the ring's position runs on with the clock.
TEST(Win32WaveOutTest, WithoutADeviceTheStreamsWaitAndKeepTime)
{
    // The reverse of the condition in the two tests above, so a given machine runs either those or
    // this one.
    if (haveSoundDevice())
        GTEST_SKIP() << "a sound device is there";
    const std::unique_ptr<QueuedWaveOut> queued = createWin32QueuedWaveOut();
    int returned = 0;
    // Waiting for a device is not a failure: the stream accepts pause and write in this state, as
    // the next calls check.
    EXPECT_EQ(queued->open([&](WaveHeader&) { ++returned; }), kWaveWaitingForDevice);
    std::vector<int16_t> samples(100, 1000);
    WaveHeader header{samples.data(), samples.size(), nullptr};
    EXPECT_EQ(queued->pause(), kWaveOk);
    EXPECT_EQ(queued->write(header), kWaveOk);
    // Far longer than 100 samples would take to play, so a buffer that was going to come back
    // early would have done so.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(returned, 0) << "nothing plays the buffer";
    EXPECT_EQ(queued->close(), kWaveOk);
    EXPECT_EQ(returned, 1) << "close hands it back";
    EXPECT_EQ(queued->write(header), kWaveInvalidHandle);

    const std::unique_ptr<LoopingWaveOut> looping = createWin32LoopingWaveOut();
    EXPECT_TRUE(looping->open());
    std::vector<int16_t> ring(2 * 4410, 0);
    looping->play(ring.data(), static_cast<uint32_t>(ring.size() * sizeof(int16_t)));
    const uint64_t first = looping->position();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // 4410 frames of 4 bytes are 17640 bytes, 0.1 s of sound. The sleep lasts 0.2 s, so half of it
    // is left as slack for timing.
    EXPECT_GT(looping->position(), first + 4410u * 4) << "at least 0.1 s of the clock";
    looping->reset();
    // After reset the position reads 0 and no longer follows the clock.
    EXPECT_EQ(looping->position(), 0u);
}

}  // namespace
}  // namespace quarnex
