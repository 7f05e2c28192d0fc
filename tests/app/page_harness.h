// A PageView with every dependency of its own: content from an IssueFixture, a font built
// from a synthetic glyph sheet, and the key states, virtual clock and recording display
// that its input comes from and its wipe frames go to.
#pragma once

#include "app/content_store.h"
#include "app/page_view.h"
#include "platform/clock.h"
#include "tests/app/issue_fixture.h"

#include <memory>
#include <vector>

namespace quarnex::testing {

// Mouse and wheel as the test sets them; every present is counted, advances the clock by
// a 60th of a second and may keep a copy of the frame.
class FakeDisplay final : public DisplayWindow {
public:
    explicit FakeDisplay(VirtualClock& clock) : clock_(clock) {}

    int openDisplay(std::string_view, int, int) override { return 1; }
    int presentFrame(const uint32_t* pixels) override
    {
        if (presents == capturePresent)
            captured.assign(pixels, pixels + kFramePixels);
        ++presents;
        clock_.advance(1.0 / 60);
        return 1;
    }
    void closeDisplay() override {}
    int mouseX() const override { return x; }
    int mouseY() const override { return y; }
    int mouseLeft() const override { return left; }
    int mouseRight() const override { return 0; }
    int wheelCount() const override { return wheel; }

    int x = 0, y = 0, left = 0, wheel = 0;
    int presents = 0;
    int capturePresent = -1;  // index of the present whose frame is kept in captured
    std::vector<uint32_t> captured;

private:
    VirtualClock& clock_;
};

// A glyph sheet in which every cell but the space is a solid block with a one-pixel
// background border (sheet value 0) on its right and bottom; face 1 uses palette entry 15,
// face 2 entry 9.
inline Font fixtureFont()
{
    static std::vector<uint8_t> sheet = [] {
        std::vector<uint8_t> s(size_t(kGlyphSheetWidth) * kGlyphSheetHeight);
        for (int code = 33; code < 256; ++code)
            for (int r = 0; r < 11; ++r)
                for (int j = 0; j < 8; ++j) {
                    const int column = (code - 32) * 9 + 1 + j;
                    s[r * kGlyphSheetWidth + column] = 15;
                    s[(14 + r) * kGlyphSheetWidth + column] = 9;
                }
        return s;
    }();
    static std::vector<uint8_t> palette = [] {
        std::vector<uint8_t> p(768);
        for (int v = 0; v < 256; ++v)
            p[3 * v] = p[3 * v + 1] = p[3 * v + 2] = static_cast<uint8_t>(v * 16 > 255 ? 255 : v * 16);
        return p;
    }();
    Font font;
    buildFont(font, ImageAsset{kGlyphSheetWidth, kGlyphSheetHeight, sheet.data(), palette.data()});
    return font;
}

constexpr uint32_t kSceneColour = 0x00203040;

struct PageHarness {
    PageHarness()
        : content(std::make_unique<ContentStore>()), frame(std::make_unique<FrameBuffer>()), font(fixtureFont()),
          display(clock),
          view(reader, driver, *content, *frame, font)
    {
    }

    // The page's input steps as a reader pass takes them: pollInput from the pointer and
    // paging keys sampled now, the arrow keys and the wheel as queried now.
    void pollInput()
    {
        ReaderInput input;
        samplePointerAndPaging(input, keys, display);
        view.pollInput(input);
    }
    void scrollByKeys()
    {
        ReaderInput input;
        input.down = held(keys.keyState(kKeyDown));
        input.up = held(keys.keyState(kKeyUp));
        view.scrollByKeys(input);
    }
    void scrollByWheel()
    {
        ReaderInput input;
        input.wheel = display.wheelCount();
        view.scrollByWheel(input);
    }

    // One reader pass of a running wipe as the driver makes it: a plain scene, the black
    // columns, the present. True when the page change has ended.
    bool wipePass()
    {
        ++scenes;
        frame->pixels.fill(kSceneColour);
        view.drawWipe();
        display.presentFrame(frame->data());
        return view.advanceWipe();
    }

    // Fills the content from the fixture and loads article n.
    void load(int n)
    {
        fillContent(*content, issue.bundle);
        view.loadArticle(n);
    }

    IssueFixture issue;
    ReaderState reader;
    DriverState driver;
    std::unique_ptr<ContentStore> content;
    std::unique_ptr<FrameBuffer> frame;
    Font font;
    KeyStates keys;
    VirtualClock clock;
    FakeDisplay display;
    int scenes = 0;
    PageView view;
};

}  // namespace quarnex::testing
