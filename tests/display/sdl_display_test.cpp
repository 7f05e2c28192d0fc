// The SDL backend without a screen: SDL's dummy video driver, and no driver at all.
#include "display/display_sdl.h"
#include "display/frame_layout.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace quarnex {
namespace {

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    // A null value removes the variable, which is not the same as setting it to an empty text. The
    // old value is saved on every call, even when the same name is set twice.
    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // Copied into a string before the change below, because setenv and unsetenv may invalidate
        // the pointer that getenv returned. nullopt marks a variable that did not exist, so the
        // destructor removes it again.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment()
    {
        // Newest first, so that a name set twice ends on its oldest value: with A at x, then set
        // to 1 and to 2, the saved values are x and 1, and going backwards restores 1 and then x.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SdlDisplayTest, OpensPresentsAndClosesOnTheDummyDriver)
{
    // Declared first and therefore destroyed last: the display is gone before the variables change
    // back.
    Environment environment;
    environment.set("SDL_VIDEODRIVER", "dummy");
    KeyStates keys;
    SystemClock clock;
    const std::unique_ptr<DisplayWindow> display = createSdlDisplay(keys, clock);
    // With the flag clear, a close request cannot end the test process.
    display->setCloseOnEscape(0);
    // One display object is opened twice, first as a window and then full screen, so the second
    // round also checks that it can be reopened after closeDisplay.
    for (const int windowed : {1, 0}) {
        SCOPED_TRACE(windowed);
        display->setDisplayOptions(0, "", windowed, 1);
        // Capturing around the open alone shows that a successful open prints nothing.
        testing::internal::CaptureStderr();
        ASSERT_EQ(display->openDisplay("QUARNEX TEST", 800, 600), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const std::vector<uint32_t> frame(800 * 600, 0x00FF8040);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(display->presentFrame(frame.data()), 1);
        EXPECT_EQ(display->mouseLeft(), 0);
        display->closeDisplay();
        // A closed display refuses the frame with 0.
        EXPECT_EQ(display->presentFrame(frame.data()), 0);
    }
}

// The present path by what the machine reports, forced both ways: a graphics card keeps the
// texture; a software OpenGL, SDL's software renderer, no renderer or no reachable card take
// the window surface; a renderer asked for by name is used.
TEST(SdlDisplayTest, PresentPathFollowsTheRendererReport)
{
    // Turns the positional columns of the table into named fields, in the order requested,
    // reachable, made, accelerated, renderer name, OpenGL name.
    const auto report = [](bool requested, bool reachable, bool made, bool accelerated, const char* name,
                           const char* gl) {
        return RendererReport{.requested = requested, .hardwareReachable = reachable, .made = made,
                              .accelerated = accelerated, .name = name, .glRenderer = gl};
    };
    // The llvmpipe, softpipe and Software Rasterizer rows report acceleration just as a card does,
    // so only the OpenGL name can send them to the window surface. In the last three rows a
    // request outweighs software drawing and an unreachable card, but not a renderer that could
    // not be made.
    const struct {
        RendererReport report;
        PresentPath path;
    } cases[] = {
        {report(false, true, true, true, "opengl", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"),
         PresentPath::kTexture},
        {report(false, true, true, true, "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), PresentPath::kTexture},
        {report(false, true, true, true, "opengles2", "NVIDIA GeForce GTX 1060/PCIe/SSE2"), PresentPath::kTexture},
        {report(false, true, true, true, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"), PresentPath::kWindowSurface},
        {report(false, true, true, true, "opengl", "softpipe"), PresentPath::kWindowSurface},
        {report(false, true, true, true, "opengl", "Software Rasterizer"), PresentPath::kWindowSurface},
        {report(false, true, true, false, "software", ""), PresentPath::kWindowSurface},
        {report(false, true, false, false, "", ""), PresentPath::kWindowSurface},
        {report(false, false, false, false, "", ""), PresentPath::kWindowSurface},
        {report(true, false, true, true, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"), PresentPath::kTexture},
        {report(true, true, true, false, "software", ""), PresentPath::kTexture},
        {report(true, true, false, false, "", ""), PresentPath::kWindowSurface},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.report.name << " / " << c.report.glRenderer << (c.report.requested ? ", asked for" : ""));
        EXPECT_EQ(choosePresentPath(c.report), c.path);
    }
}

// On SDL's dummy driver (a software renderer) the frame is drawn into the window surface:
// full screen on its desktop of 1024 x 768, and in a window made 1000 x 640, the frame scaled by
// the sharp rule (twice, then smoothly down) with black bars around, each channel within one
// step of the reference scaler.
TEST(SdlDisplayTest, WindowSurfaceShowsTheScaledFrame)
{
    Environment environment;
    environment.set("SDL_VIDEODRIVER", "dummy");
    // A renderer named in the caller's environment would count as asked for and lead to the
    // texture path, leaving the window surface undrawn.
    environment.set("SDL_RENDER_DRIVER", nullptr);
    std::vector<uint32_t> frame(800 * 600);
    // Scatters the colours so that neighbours differ strongly and a shift by one pixel shows up:
    // pixel 0 is 0x000000, pixel 1 is 0x3779B1, pixel 2 is 0x6EF362. The mask keeps the top byte
    // zero.
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    for (const int windowed : {0, 1}) {
        SCOPED_TRACE(windowed ? "window" : "full screen");
        KeyStates keys;
        SystemClock clock;
        const std::unique_ptr<DisplayWindow> display = createSdlDisplay(keys, clock);
        display->setDisplayOptions(0, "", windowed, 0);
        ASSERT_EQ(display->openDisplay("QUARNEX TEST", 800, 600), 1);
        SDL_Window* window = nullptr;
        // The window is looked up by its SDL id. The search starts at 1 because 0 is not a valid
        // window id.
        for (Uint32 id = 1; id < 100 && window == nullptr; ++id)
            window = SDL_GetWindowFromID(id);
        ASSERT_NE(window, nullptr);
        if (windowed) {
            // The new surface starts out coloured, so black bars are the display's own.
            SDL_SetWindowSize(window, 1000, 640);
            // A size change invalidates the window's earlier surface, so it has to be fetched
            // again before it is filled.
            SDL_Surface* resized = SDL_GetWindowSurface(window);
            ASSERT_NE(resized, nullptr);
            SDL_FillRect(resized, nullptr, 0xFF00FF);
        }
        ASSERT_EQ(display->presentFrame(frame.data()), 1);
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr);
        // The loop below reads 32-bit pixels with red at bit 16, green at bit 8 and blue at bit 0;
        // another format would make the comparison meaningless.
        ASSERT_EQ(surface->format->format, Uint32(SDL_PIXELFORMAT_RGB888));
        const FrameLayout layout = layoutFrame(ScaleMode::kSharp, surface->w, surface->h, 800, 600);
        ASSERT_TRUE(layout.smoothStep) << surface->w << " x " << surface->h;
        // 1024 x 768 has the 4:3 shape of the frame, so the scale is 1.28 both ways and no bar is
        // left. At 1000 x 640 the height limits the scale to about 1.067, the frame is about 853
        // wide, and some 73 columns stay free on each side.
        EXPECT_EQ(layout.x > 0, windowed == 1) << "bars beside the frame in the window";
        // The reference has the size of the whole surface, so the bars are compared as well as the
        // picture.
        const std::vector<uint32_t> reference = scaleFrame(frame.data(), 800, 600, layout, surface->w, surface->h);
        int worst = 0;
        for (int y = 0; y < surface->h; ++y) {
            // The pitch is in bytes and may be larger than four times the width, so the row is
            // found in bytes before the cast to pixels.
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                const uint32_t want = reference[size_t(y) * size_t(surface->w) + size_t(x)];
                // Compares blue, green and red and leaves out the unused top byte. Keeping only
                // the largest difference gives one failure instead of up to 786432 on the full
                // screen.
                for (int shift = 0; shift <= 16; shift += 8)
                    worst = std::max(worst, std::abs(int((row[x] >> shift) & 0xFF) - int((want >> shift) & 0xFF)));
            }
        }
        EXPECT_LE(worst, 1);
        display->closeDisplay();
    }
}

// Full screen keeps drawing when another window (on another screen) takes the focus.
TEST(SdlDisplayTest, FullScreenKeepsDrawingWithoutTheFocus)
{
    Environment environment;
    environment.set("SDL_VIDEODRIVER", "dummy");
    KeyStates keys;
    SystemClock clock;
    const std::unique_ptr<DisplayWindow> display = createSdlDisplay(keys, clock);
    display->setDisplayOptions(0, "", 0, 0);
    ASSERT_EQ(display->openDisplay("QUARNEX TEST", 800, 600), 1);
    ASSERT_TRUE(display->fullScreenNow());
    const std::vector<uint32_t> frame(800 * 600, 0x00FF8040);
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 100 && window == nullptr; ++id)
        window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    // Zeroed so that the fields not set below have defined values.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    lost.window.windowID = SDL_GetWindowID(window);
    // SDL returns 1 only if the event was really queued; a filtered event gives 0 and would make
    // the checks below pass for nothing.
    ASSERT_EQ(SDL_PushEvent(&lost), 1);
    EXPECT_EQ(display->presentFrame(frame.data()), 1);
    EXPECT_TRUE(display->active());
    display->closeDisplay();
}

TEST(SdlDisplayTest, QuestionThatCannotBeShownOpensAWindow)
{
    Environment environment;
    environment.set("SDL_VIDEODRIVER", "dummy");
    // SDL may try a desktop's message box even under the dummy driver. With no server to reach,
    // the box fails at once instead of waiting for somebody to answer it.
    environment.set("DISPLAY", nullptr);
    environment.set("WAYLAND_DISPLAY", nullptr);
    KeyStates keys;
    SystemClock clock;
    const std::unique_ptr<DisplayWindow> display = createSdlDisplay(keys, clock);
    display->setDisplayOptions(1, "", 0, 0);
    testing::internal::CaptureStderr();
    // The failed question does not fail the open: the result is still 1, and the reason goes to
    // standard error.
    ASSERT_EQ(display->openDisplay("QUARNEX TEST", 800, 600), 1);
    const std::string message = testing::internal::GetCapturedStderr();
    // A helper program that SDL tries for the box may add its own complaint.
    EXPECT_NE(message.find("cannot ask for full screen, opening a window: "), std::string::npos) << message;
    display->closeDisplay();
}

TEST(SdlDisplayTest, MissingDisplayFailsWithOneLine)
{
    // A null entry means that the variable is removed, so a null driver leaves the choice to SDL.
    const struct {
        const char* driver;
        const char* display;
    } cases[] = {
        {nullptr, nullptr},                   // no server named
        {nullptr, ":quarnex-no-server"},      // a server that is not there
        {"x11", nullptr},
        {"quarnex-no-such-driver", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver ? c.driver : "(default)");
        SCOPED_TRACE(c.display ? c.display : "(no DISPLAY)");
        // Made anew for each case, so every case starts from the caller's own variables.
        Environment environment;
        environment.set("SDL_VIDEODRIVER", c.driver);
        environment.set("DISPLAY", c.display);
        // Otherwise SDL could open a window on a running Wayland desktop, and the case would not
        // fail as expected.
        environment.set("WAYLAND_DISPLAY", nullptr);
        KeyStates keys;
        SystemClock clock;
        const std::unique_ptr<DisplayWindow> display = createSdlDisplay(keys, clock);
        testing::internal::CaptureStderr();
        EXPECT_EQ(display->openDisplay("QUARNEX TEST", 800, 600), 0);
        const std::string message = testing::internal::GetCapturedStderr();
        // A search from the back limited to position 0 matches only at the start, so nothing may
        // be printed before this text.
        EXPECT_EQ(message.rfind("cannot open the display: ", 0), 0u) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        const std::vector<uint32_t> frame(800 * 600);
        // A display that never opened refuses frames just as a closed one does.
        EXPECT_EQ(display->presentFrame(frame.data()), 0);
    }
}

TEST(SdlKeysTest, MagazineKeysAndTheKeypadTwinsWithNumLockOff)
{
    // An expected 0 means that the magazine has no use for the key. The function keys have
    // consecutive codes, so F12 is kKeyF1 + 11. Keypad 8 and keypad 1 appear with both NumLock
    // states, because the same key is a direction in one and a digit in the other.
    const struct {
        SDL_Keycode keycode;
        SDL_Scancode scancode;
        bool numLock;
        int expected;
    } cases[] = {
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false, kKeyEscape},
        {SDLK_F1, SDL_SCANCODE_F1, true, kKeyF1},
        {SDLK_F12, SDL_SCANCODE_F12, false, kKeyF1 + 11},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, true, kKeyDown},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, false, kKeyUp},
        {SDLK_KP_2, SDL_SCANCODE_KP_2, false, kKeyDown},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, false, kKeyPageUp},
        {SDLK_KP_3, SDL_SCANCODE_KP_3, false, kKeyPageDown},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, false, kKeyHome},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, false, kKeyEnd},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, true, 0},  // digits with NumLock on
        {SDLK_KP_1, SDL_SCANCODE_KP_1, true, 0},
        {SDLK_KP_4, SDL_SCANCODE_KP_4, false, 0},  // no left or right in the magazine
        {SDLK_RETURN, SDL_SCANCODE_RETURN, false, 0},
        {SDLK_a, SDL_SCANCODE_A, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_EQ(sdlVirtualKey(c.keycode, c.scancode, c.numLock), c.expected);
    }
}

}  // namespace
}  // namespace quarnex
