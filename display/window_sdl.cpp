// The display window on SDL2: desktop full screen or a resizable window, switched by
// Alt+Enter. With a renderer on graphics hardware the frame is converted row by row into a
// streaming texture and scaled by the card; without one it is scaled once by the FrameScaler
// into the window's own surface. Either way the shared layout (sharp, integer, nearest or
// smooth, 4:3 kept) places it, and it is presented at the frame pacer's rate. While the
// window is minimised, hidden or fully covered by other windows nothing is drawn: the loop
// waits for it to show again (the music plays on).
#include "display/display_sdl.h"
#include "display/system_sdl.h"
#include "display/row_converters.h"
#include "display/frame_pacer.h"
#include "display/frame_scaler.h"
#include "platform/keyboard_tracker.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

namespace quarnex {

namespace {

// How long a hidden or covered window sleeps between looks at its messages.
constexpr int kHiddenWaitMs = 250;
// The window class (X11) and application id (Wayland) that the desktop entry names.
constexpr const char* kWindowClass = "quarnex";

// X11 gets a UTF-8 title (_NET_WM_NAME) only while the character locale is UTF-8, and the
// program runs in the C locale: this switches the character locale to C.UTF-8 for its
// lifetime, where the system has it.
class Utf8CharacterLocale {
public:
    Utf8CharacterLocale()
    {
        const char* now = std::setlocale(LC_CTYPE, nullptr);
        previous_ = now != nullptr ? now : "C";
        switched_ = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    }
    ~Utf8CharacterLocale()
    {
        if (switched_)
            std::setlocale(LC_CTYPE, previous_.c_str());
    }
    Utf8CharacterLocale(const Utf8CharacterLocale&) = delete;
    Utf8CharacterLocale& operator=(const Utf8CharacterLocale&) = delete;

private:
    std::string previous_;
    bool switched_ = false;
};

// The converter for an SDL texture format, or nullptr. Formats with an alpha channel are
// left out: the frame carries no opacity.
RowConverter converterOf(Uint32 format)
{
    int bits = 0;
    Uint32 red = 0, green = 0, blue = 0, alpha = 0;
    if (SDL_ISPIXELFORMAT_FOURCC(format) || !SDL_PixelFormatEnumToMasks(format, &bits, &red, &green, &blue, &alpha) ||
        alpha != 0)
        return nullptr;
    // Keyed by the storage size of a pixel, as 24-bit colour in 32-bit words counts as 32.
    return findRowConverter(SDL_BYTESPERPIXEL(format) * 8, red, green, blue);
}

bool sameLayout(const FrameLayout& a, const FrameLayout& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.prescale == b.prescale &&
           a.smoothStep == b.smoothStep;
}

// The GL_RENDERER text of the renderer's OpenGL context, current while the renderer is new.
std::string glRendererText()
{
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    if (SDL_GL_GetCurrentContext() == nullptr)
        return {};
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

class SdlDisplay final : public DisplayWindow {
public:
    SdlDisplay(KeyStates& keys, Clock& clock, const DisplaySettings& settings)
        : keyboard_(keys), clock_(clock), settings_(settings)
    {
    }
    ~SdlDisplay() override { closeDisplay(); }

    int openDisplay(std::string_view title, int width, int height) override;
    int presentFrame(const uint32_t* pixels) override;
    void closeDisplay() override;

private:
    bool switchFullScreen(bool fullScreen) override;

    bool createRenderer();
    bool openWindowSurface();
    bool createTexture();
    bool uploadFrame(const uint32_t* pixels);
    void drawFrame();
    bool drawOnSurface(const uint32_t* pixels);
    SDL_Texture* prescaledFrame(int factor);
    void destroyTextures();
    int failOpen(const char* step);
    int startVideo();
    int createWindow(const std::string& title, int width, int height, bool fullScreen);
    int preparePresenting();
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    void pumpMessages();
    void waitWhileUnseen();
    void readHeldKeys();
    void updateActive();
    FramePoint frameAt(int x, int y) const;
    void drawableSize(int& width, int& height) const;

    KeyboardTracker keyboard_;
    Clock& clock_;
    DisplaySettings settings_;
    FramePacer pacer_;
    bool videoStarted_ = false;
    bool hidden_ = false;
    bool covered_ = false;  // fully covered by other windows, where the system says so
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool textureHoldsFrame_ = false;
    SDL_Texture* prescaled_ = nullptr;
    int prescaledFactor_ = 0;
    bool prescaleFailed_ = false;
    RowConverter converter_ = nullptr;
    PresentPath path_ = PresentPath::kTexture;
    FrameScaler scaler_;
    std::vector<uint32_t> scaled_;  // the scaled frame, for a surface of another pixel format
    // What the window surface shows around the frame, to draw and send it whole when it changes.
    SDL_Surface* shownSurface_ = nullptr;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    FrameLayout shownLayout_;
    bool surfaceStale_ = true;
    // Whether the window has had a size of its own as a window (it opened as one, or has been
    // one), and where it was before it went full screen where no window manager remembers that.
    bool haveWindowedPlace_ = false;
    SDL_Rect windowedPlace_{};
};

bool isSet(const char* variable)
{
    const char* value = SDL_getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// True when SDL_VIDEODRIVER names driver.
bool requestedDriver(const char* driver)
{
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested != nullptr && driver != nullptr && SDL_strstr(requested, driver) != nullptr;
}

// Unless SDL_VIDEODRIVER chooses, a display needs an X or Wayland server; with only X
// named, only X is tried, so a server that is gone is reported as such.
bool chooseVideoDriver()
{
    if (isSet("SDL_VIDEODRIVER"))
        return true;
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        SDL_SetError("neither DISPLAY nor WAYLAND_DISPLAY is set (SDL_VIDEODRIVER chooses another video driver)");
        return false;
    }
    if (isSet("WAYLAND_DISPLAY"))
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    else
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return true;
}

// Shows the Yes/No question; Yes means full screen. A question that cannot be shown
// counts as No, said in one line: a window is the choice that always works.
bool askForFullScreen(const std::string& title, const std::string& question)
{
    std::string text = question;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            text[i] = '\n';
    }
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int answer = 0;
    if (SDL_ShowMessageBox(&box, &answer) != 0) {
        std::fprintf(stderr, "cannot ask for full screen, opening a window: %s\n", SDL_GetError());
        return false;
    }
    return answer == 1;
}

bool SdlDisplay::createTexture()
{
    // The renderer's own formats first, so the copy to the screen needs no further
    // conversion; every renderer takes XRGB8888.
    Uint32 format = SDL_PIXELFORMAT_RGB888;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            if (converterOf(info.texture_formats[i]) != nullptr) {
                format = info.texture_formats[i];
                break;
            }
        }
    }
    converter_ = nullptr;
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width(), height());
    if (texture_ == nullptr)
        return false;
    Uint32 textureFormat = 0;
    if (SDL_QueryTexture(texture_, &textureFormat, nullptr, nullptr, nullptr) == 0)
        converter_ = converterOf(textureFormat);
    if (converter_ == nullptr) {
        SDL_SetError("no row converter for %s", SDL_GetPixelFormatName(textureFormat));
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return true;
}

void SdlDisplay::destroyTextures()
{
    if (prescaled_ != nullptr)
        SDL_DestroyTexture(prescaled_);
    if (texture_ != nullptr)
        SDL_DestroyTexture(texture_);
    prescaled_ = nullptr;
    prescaledFactor_ = 0;
    texture_ = nullptr;
    textureHoldsFrame_ = false;
}

int SdlDisplay::failOpen(const char* step)
{
    std::fprintf(stderr, "cannot open the display: %s: %s\n", step, SDL_GetError());
    closeDisplay();
    return 0;
}

int SdlDisplay::openDisplay(std::string_view title, int width, int height)
{
    closeDisplay();
    if (!setFrameSize(width, height) || !startVideo())
        return 0;
    const std::string titleText(title);
    // The reader's --window wins over a full screen asked for by the program.
    const bool fullScreen = settings_.fullScreen && (options().ask ? askForFullScreen(titleText, options().question) : !options().windowed);
    if (!createWindow(titleText, width, height, fullScreen) || !preparePresenting())
        return 0;
    setFullScreenNow(fullScreen);
    haveWindowedPlace_ = !fullScreen;
    SDL_GetWindowPosition(window_, &windowedPlace_.x, &windowedPlace_.y);
    SDL_GetWindowSize(window_, &windowedPlace_.w, &windowedPlace_.h);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_DisableScreenSaver();
    // The new window is taken as shown until the system says otherwise.
    hidden_ = false;
    covered_ = false;
    watchCovering(window_);
    updateActive();
    SDL_PumpEvents();
    readHeldKeys();
    return 1;
}

// Starts SDL's video on a driver that shows something; 0, with the reason said, when there is
// none.
int SdlDisplay::startVideo()
{
    // Interrupt signals keep ending the program; as a close request they would be swallowed.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Switching to another program leaves the full-screen magazine where it is.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The class the desktop entry names, whatever this program's file is called (a packed
    // issue carries its own name); one set by the user stays.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    if (!chooseVideoDriver())
        return failOpen("no display");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return failOpen("cannot start SDL video");
    videoStarted_ = true;
    if (!requestedDriver(SDL_GetCurrentVideoDriver()) &&
        (SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0 ||
         SDL_strcmp(SDL_GetCurrentVideoDriver(), "dummy") == 0)) {
        SDL_SetError("only the '%s' video driver, which shows nothing, is available", SDL_GetCurrentVideoDriver());
        return failOpen("no display");
    }
    return 1;
}

// The window, covering the desktop when fullScreen; 0, with the reason said, on failure.
int SdlDisplay::createWindow(const std::string& title, int width, int height, bool fullScreen)
{
    Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int windowWidth = width;
    int windowHeight = height;
    if (fullScreen) {
        windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Created at the desktop's size, so the window covers the screen even where no
        // window manager applies the full-screen state.
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            windowWidth = desktop.w;
            windowHeight = desktop.h;
        }
    } else if (options().windowed && options().borderless) {
        windowFlags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI;
    }
    {
        const Utf8CharacterLocale titleLocale;
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                   windowHeight, windowFlags);
    }
    if (window_ == nullptr)
        return failOpen("cannot create the window");
    return 1;
}

// Chooses how frames reach the window (see choosePresentPath) and makes what that path needs;
// 0, with the reason said, on failure.
int SdlDisplay::preparePresenting()
{
    RendererReport report;
    report.requested = isSet(SDL_HINT_RENDER_DRIVER);
    report.hardwareReachable = graphicsHardwareReachable(window_);
    if (report.requested || report.hardwareReachable)
        report.made = createRenderer();
    SDL_RendererInfo info;
    if (report.made && SDL_GetRendererInfo(renderer_, &info) == 0) {
        report.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        report.name = info.name != nullptr ? info.name : "";
        report.glRenderer = glRendererText();
    }
    path_ = choosePresentPath(report);
    if (path_ == PresentPath::kWindowSurface && !openWindowSurface()) {
        path_ = PresentPath::kTexture;
        if (renderer_ == nullptr && !createRenderer())
            return failOpen("cannot create the renderer");
    }
    if (path_ == PresentPath::kTexture && renderer_ == nullptr)
        return failOpen("cannot create the renderer");
    if (path_ == PresentPath::kTexture && !createTexture())
        return failOpen("cannot create the frame texture");
    return 1;
}

bool SdlDisplay::createRenderer()
{
    // Vertical sync keeps the picture whole; the frame pacer keeps the rate, with or without it.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr)
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    return renderer_ != nullptr;
}

// Gives up the renderer for the window's own surface, kept in system memory (not behind a
// texture of SDL's, unless SDL_FRAMEBUFFER_ACCELERATION asks for one); false when the surface
// cannot be had or has a format without a converter.
bool SdlDisplay::openWindowSurface()
{
    destroyTextures();
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || converterOf(surface->format->format) == nullptr) {
        std::fprintf(stderr, "cannot draw into the window's surface, using a renderer: %s\n",
                     surface == nullptr ? SDL_GetError() : SDL_GetPixelFormatName(surface->format->format));
        return false;
    }
    shownSurface_ = nullptr;
    surfaceStale_ = true;
    return true;
}

// Keys already down when the window opens or gets the focus back count as held.
void SdlDisplay::readHeldKeys()
{
    KeyboardSnapshot(window_).forEachHeld(
        [this](int scancode, int virtualKey) { keyboard_.foundHeld(scancode, virtualKey); });
}

// Frames are drawn while the window can be seen, focused or not: a full-screen magazine on
// one screen keeps running while another program on another screen has the focus.
void SdlDisplay::updateActive()
{
    setActive(!hidden_);
}

void SdlDisplay::drawableSize(int& width, int& height) const
{
    // The window surface's size where frames go there (on some systems it counts points).
    if (renderer_ != nullptr) {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    } else if (shownSurface_ != nullptr) {
        width = shownWidth_;
        height = shownHeight_;
    } else {
        SDL_GetWindowSizeInPixels(window_, &width, &height);
    }
}

FramePoint SdlDisplay::frameAt(int x, int y) const
{
    int drawableWidth = 0, drawableHeight = 0, windowWidth = 0, windowHeight = 0;
    drawableSize(drawableWidth, drawableHeight);
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const FrameLayout layout = layoutFrame(settings_.scale, drawableWidth, drawableHeight, width(), height());
    return framePixelAt(layout, width(), height(), drawableWidth, drawableHeight, windowWidth, windowHeight, x, y);
}

void SdlDisplay::handleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        readHeldKeys();
        updateActive();
        windowProcedure(WindowMessage::activate(active()));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // No key stays held for a window that no longer gets the keys.
        keyboard_.releaseAll();
        updateActive();
        windowProcedure(WindowMessage::activate(active()));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        hidden_ = true;
        updateActive();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        hidden_ = false;
        covered_ = false;
        surfaceStale_ = true;
        updateActive();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        surfaceStale_ = true;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        windowProcedure(WindowMessage::close());
        break;
    default:
        break;
    }
}

void SdlDisplay::handleKey(const SDL_KeyboardEvent& event)
{
    const SDL_Keysym& key = event.keysym;
    if (event.type == SDL_KEYUP) {
        keyboard_.release(key.scancode);
        return;
    }
    if (event.repeat != 0)
        return;
    if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0) {
        windowProcedure(WindowMessage::toggleFullScreen());
        return;
    }
    const int virtualKey = sdlVirtualKey(key.sym, key.scancode, (key.mod & KMOD_NUM) != 0);
    if (virtualKey != 0) {
        keyboard_.press(key.scancode, virtualKey);
        windowProcedure(WindowMessage::keyDown(virtualKey));
    }
}

void SdlDisplay::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        windowProcedure(WindowMessage::close());
        break;
    case SDL_RENDER_DEVICE_RESET:
        // Made again, with the last frame, at the next present.
        destroyTextures();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_SYSWMEVENT:
        switch (coveringIn(event)) {
        case Covering::kFullyCovered:
            covered_ = true;
            break;
        case Covering::kShowing:
            covered_ = false;
            surfaceStale_ = true;
            break;
        case Covering::kNoNews:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key);
        break;
    case SDL_MOUSEMOTION: {
        const FramePoint point = frameAt(event.motion.x, event.motion.y);
        windowProcedure(WindowMessage::mouseMove(static_cast<uint16_t>(point.x), static_cast<uint16_t>(point.y)));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_LEFT)
            windowProcedure(WindowMessage::leftButton(down));
        else if (event.button.button == SDL_BUTTON_RIGHT)
            windowProcedure(WindowMessage::rightButton(down));
        break;
    }
    case SDL_MOUSEWHEEL: {
        // Only the vertical wheel: a sideways tilt is no wheel notch up or down.
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (notches != 0)
            windowProcedure(WindowMessage::wheel(notches < 0 ? -120 : 120));
        break;
    }
    default:
        break;
    }
}

void SdlDisplay::pumpMessages()
{
    beginMessagePump();
    keyboard_.beginPump();
    SDL_Event event;
    while (window_ != nullptr && SDL_PollEvent(&event))
        handleEvent(event);
    // A key found held at the focus may go up without SDL saying so.
    if (window_ != nullptr && keyboard_.holdsFound()) {
        const KeyboardSnapshot now(window_);
        keyboard_.releaseFoundUnless([&now](int scancode) { return now.down(scancode); });
    }
}

void SdlDisplay::waitWhileUnseen()
{
    while (window_ != nullptr && (hidden_ || covered_) && !closeRequested()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, kHiddenWaitMs) != 0)
            handleEvent(event);
        // Some systems hide a window without a message; its flags still tell.
        if (window_ != nullptr && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0)
            hidden_ = false;
    }
    updateActive();
}

bool SdlDisplay::uploadFrame(const uint32_t* pixels)
{
    // A texture lost with the graphics device is made again, like a lost surface.
    if (texture_ == nullptr && !createTexture())
        return false;
    void* destination = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &destination, &pitch) != 0)
        return false;
    auto* row = static_cast<unsigned char*>(destination);
    for (int y = 0; y < height(); ++y) {
        converter_(pixels + static_cast<size_t>(y) * static_cast<size_t>(width()), row, width());
        row += pitch;
    }
    SDL_UnlockTexture(texture_);
    textureHoldsFrame_ = true;
    return true;
}

// The frame enlarged by a whole factor with nearest neighbour, as a render target; nullptr
// where the renderer has no render targets (the frame is then scaled smoothly in one step).
SDL_Texture* SdlDisplay::prescaledFrame(int factor)
{
    if (prescaledFactor_ != factor && !prescaleFailed_) {
        if (prescaled_ != nullptr)
            SDL_DestroyTexture(prescaled_);
        prescaled_ = nullptr;
        if (SDL_RenderTargetSupported(renderer_))
            prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                           width() * factor, height() * factor);
        if (prescaled_ == nullptr) {
            std::fprintf(stderr, "cannot keep the pixels sharp, scaling smoothly: %s\n",
                         SDL_RenderTargetSupported(renderer_) ? SDL_GetError() : "the renderer has no render targets");
            prescaleFailed_ = true;
            return nullptr;
        }
        prescaledFactor_ = factor;
    }
    if (prescaled_ == nullptr)
        return nullptr;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    if (SDL_SetRenderTarget(renderer_, prescaled_) != 0)
        return nullptr;
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    return prescaled_;
}

// Shows the frame texture scaled onto the drawable, black around it.
void SdlDisplay::drawFrame()
{
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &drawableWidth, &drawableHeight);
    const FrameLayout layout = layoutFrame(settings_.scale, drawableWidth, drawableHeight, width(), height());
    SDL_Texture* source = texture_;
    if (layout.prescale > 1 && layout.smoothStep) {
        if (SDL_Texture* prescaled = prescaledFrame(layout.prescale))
            source = prescaled;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (layout.width > 0 && textureHoldsFrame_) {
        SDL_SetTextureScaleMode(source, layout.smoothStep ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        const SDL_Rect target{layout.x, layout.y, layout.width, layout.height};
        SDL_RenderCopy(renderer_, source, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}

// The frame scaled once on the CPU into the window's surface, black around it; only the
// frame's rectangle is sent while the bars stay as they were.
bool SdlDisplay::drawOnSurface(const uint32_t* pixels)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr)
        return false;
    const RowConverter converter = converterOf(surface->format->format);
    if (converter == nullptr)
        return false;
    if (surface != shownSurface_)
        mapSurfacePages(surface);
    const FrameLayout layout = layoutFrame(settings_.scale, surface->w, surface->h, width(), height());
    const bool whole = surfaceStale_ || surface != shownSurface_ || !sameLayout(layout, shownLayout_);
    if (whole) {
        // The bars around the frame; the frame's rectangle is written below.
        const SDL_Rect bars[] = {
            {0, 0, surface->w, layout.y},
            {0, layout.y + layout.height, surface->w, surface->h - layout.y - layout.height},
            {0, layout.y, layout.x, layout.height},
            {layout.x + layout.width, layout.y, surface->w - layout.x - layout.width, layout.height},
        };
        const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        if (layout.width < 1)
            SDL_FillRect(surface, nullptr, black);
        else
            SDL_FillRects(surface, bars, 4, black);
    }
    if (layout.width > 0) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
            return false;
        const auto pitch = static_cast<size_t>(surface->pitch);
        auto* origin = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(layout.y) * pitch +
                       static_cast<size_t>(layout.x) * surface->format->BytesPerPixel;
        if (layout.width == width() && layout.height == height()) {
            for (int y = 0; y < height(); ++y)
                converter(pixels + static_cast<size_t>(y) * static_cast<size_t>(width()), origin + y * pitch, width());
        } else if (converter == copyRow32) {
            scaler_.scale(pixels, width(), height(), layout, reinterpret_cast<uint32_t*>(origin), pitch);
        } else {
            const auto rowPixels = static_cast<size_t>(layout.width);
            scaled_.resize(rowPixels * static_cast<size_t>(layout.height));
            scaler_.scale(pixels, width(), height(), layout, scaled_.data());
            for (int y = 0; y < layout.height; ++y)
                converter(scaled_.data() + static_cast<size_t>(y) * rowPixels, origin + y * pitch, layout.width);
        }
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
    }
    const SDL_Rect frame{layout.x, layout.y, layout.width, layout.height};
    const int sent = whole || layout.width < 1 ? SDL_UpdateWindowSurface(window_)
                                               : SDL_UpdateWindowSurfaceRects(window_, &frame, 1);
    shownSurface_ = surface;
    shownWidth_ = surface->w;
    shownHeight_ = surface->h;
    shownLayout_ = layout;
    surfaceStale_ = false;
    return sent == 0;
}

int SdlDisplay::presentFrame(const uint32_t* pixels)
{
    if (window_ == nullptr)
        return 0;
    pumpMessages();
    waitWhileUnseen();
    int shown = 1;
    if (window_ != nullptr && active()) {
        if (path_ == PresentPath::kWindowSurface) {
            shown = drawOnSurface(pixels) ? 1 : 0;
        } else {
            shown = uploadFrame(pixels) ? 1 : 0;
            if (shown)
                drawFrame();
        }
    }
    pacer_.waitForNextFrame(clock_);
    return window_ != nullptr ? shown : 0;
}

bool SdlDisplay::switchFullScreen(bool fullScreen)
{
    if (window_ == nullptr)
        return false;
    // A window manager places and sizes a window going full screen and back by itself. Without
    // one (a bare X server) the window is moved and sized here, and its place remembered.
    const bool managed = windowManaged(window_);
    if (fullScreen && !managed) {
        SDL_GetWindowPosition(window_, &windowedPlace_.x, &windowedPlace_.y);
        SDL_GetWindowSize(window_, &windowedPlace_.w, &windowedPlace_.h);
        haveWindowedPlace_ = true;
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0) {
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
        }
    }
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "cannot switch to %s: %s\n", fullScreen ? "full screen" : "a window", SDL_GetError());
        return false;
    }
    if (!fullScreen && !haveWindowedPlace_) {
        // Opened full screen, the window has no size of its own yet: the frame's, centred.
        SDL_SetWindowSize(window_, width(), height());
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        haveWindowedPlace_ = managed;
    } else if (!fullScreen && !managed) {
        SDL_SetWindowSize(window_, windowedPlace_.w, windowedPlace_.h);
        SDL_SetWindowPosition(window_, windowedPlace_.x, windowedPlace_.y);
    }
    // The window procedure records the new mode when this returns.
    updateActive();
    // The last frame again at once, in the new place (the window surface shows it at the
    // next present, made anew for the new size).
    surfaceStale_ = true;
    if (active() && texture_ != nullptr)
        drawFrame();
    return true;
}

void SdlDisplay::closeDisplay()
{
    destroyTextures();
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    converter_ = nullptr;
    shownSurface_ = nullptr;
    path_ = PresentPath::kTexture;
    prescaleFailed_ = false;
    haveWindowedPlace_ = false;
    keyboard_.releaseAll();
    if (videoStarted_) {
        SDL_ShowCursor(SDL_ENABLE);
        SDL_EnableScreenSaver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
    setActive(false);
}

}  // namespace

PresentPath choosePresentPath(const RendererReport& report)
{
    if (report.requested && report.made)
        return PresentPath::kTexture;
    if (!report.hardwareReachable || !report.made)
        return PresentPath::kWindowSurface;
    if (!report.accelerated || report.name == "software")
        return PresentPath::kWindowSurface;
    std::string gl = report.glRenderer;
    std::transform(gl.begin(), gl.end(), gl.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software", "gdi generic"}) {
        if (gl.find(rasteriser) != std::string::npos)
            return PresentPath::kWindowSurface;
    }
    return PresentPath::kTexture;
}

std::unique_ptr<DisplayWindow> createSdlDisplay(KeyStates& keys, Clock& clock, const DisplaySettings& settings)
{
    return std::make_unique<SdlDisplay>(keys, clock, settings);
}

}  // namespace quarnex
