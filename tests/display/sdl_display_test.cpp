// The SDL backend without a screen: SDL's dummy video driver, and no driver at all.
#include "display/display_sdl.h"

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
    // A null value removes the variable. The old state is recorded before the change, with an
    // empty optional for a variable that was not set.
    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // Copied into a string at once, because the pointer from getenv may become invalid with
        // the next setenv or unsetenv.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment()
    {
        // Goes backwards so that, if a name was set twice, its oldest value is put back last.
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
    Environment environment;
    // Has to be set before the display opens, since SDL reads the variable when it starts its
    // video part.
    environment.set("SDL_VIDEODRIVER", "dummy");
    KeyStates keys;
    SystemClock clock;
    const std::unique_ptr<DisplayWindow> display = createSdlDisplay(keys, clock);
    display->setCloseOnEscape(0);
    // The same object is opened and closed twice, first windowed and then not, so closing must
    // leave it fit to be opened again.
    for (const int windowed : {1, 0}) {
        SCOPED_TRACE(windowed);
        display->setDisplayOptions(0, "", windowed, 1);
        testing::internal::CaptureStderr();
        ASSERT_EQ(display->openDisplay("QUARNEX TEST", 800, 600), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // presentFrame takes a bare pointer, so the buffer must match the 800 x 600 given to
        // openDisplay.
        const std::vector<uint32_t> frame(800 * 600, 0x00FF8040);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(display->presentFrame(frame.data()), 1);
        EXPECT_EQ(display->mouseLeft(), 0);
        display->closeDisplay();
        // After closing, a present is refused with 0.
        EXPECT_EQ(display->presentFrame(frame.data()), 0);
    }
}

TEST(SdlDisplayTest, QuestionThatCannotBeShownOpensAWindow)
{
    Environment environment;
    environment.set("SDL_VIDEODRIVER", "dummy");
    // With both server variables removed, the question cannot reach a real desktop even if the
    // test runs in one.
    environment.set("DISPLAY", nullptr);
    environment.set("WAYLAND_DISPLAY", nullptr);
    KeyStates keys;
    SystemClock clock;
    const std::unique_ptr<DisplayWindow> display = createSdlDisplay(keys, clock);
    // The first argument is 1 here and 0 in the test above: it asks for the full-screen question.
    // When the question fails, opening must still succeed, with a window and a note on stderr.
    display->setDisplayOptions(1, "", 0, 0);
    testing::internal::CaptureStderr();
    ASSERT_EQ(display->openDisplay("QUARNEX TEST", 800, 600), 1);
    const std::string message = testing::internal::GetCapturedStderr();
    // A helper program that SDL tries for the box may add its own complaint.
    EXPECT_NE(message.find("cannot ask for full screen, opening a window: "), std::string::npos) << message;
    display->closeDisplay();
}

TEST(SdlDisplayTest, MissingDisplayFailsWithOneLine)
{
    // A null driver removes SDL_VIDEODRIVER and leaves the choice to SDL; a null display removes
    // DISPLAY.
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
        // Declared inside the loop, so the old variables are back before the next case starts. It
        // comes before the display and is therefore destroyed after it.
        Environment environment;
        environment.set("SDL_VIDEODRIVER", c.driver);
        environment.set("DISPLAY", c.display);
        // A Wayland session could otherwise serve the cases that name no driver, and opening would
        // succeed.
        environment.set("WAYLAND_DISPLAY", nullptr);
        KeyStates keys;
        SystemClock clock;
        const std::unique_ptr<DisplayWindow> display = createSdlDisplay(keys, clock);
        testing::internal::CaptureStderr();
        EXPECT_EQ(display->openDisplay("QUARNEX TEST", 800, 600), 0);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(message.rfind("cannot open the display: ", 0), 0u) << message;
        // Exactly one newline: the reason follows the prefix on the same line, with nothing after
        // it.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        const std::vector<uint32_t> frame(800 * 600);
        // A failed open leaves the display closed, so presenting returns 0 as it does before
        // opening.
        EXPECT_EQ(display->presentFrame(frame.data()), 0);
    }
}

TEST(SdlKeysTest, MagazineKeysAndTheKeypadTwinsWithNumLockOff)
{
    // An expected value of 0 means that the key has no virtual key here. Keypad 8, 2, 9, 3, 7 and
    // 1 stand for up, down, page up, page down, home and end only while NumLock is off; the other
    // mapped keys do not depend on it, as F1 and the down arrow show with NumLock on.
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
        // Names the key in a failure message, where the bare codes would say little.
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_EQ(sdlVirtualKey(c.keycode, c.scancode, c.numLock), c.expected);
    }
}

}  // namespace
}  // namespace quarnex
