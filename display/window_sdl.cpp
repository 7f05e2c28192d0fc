// The display window on SDL2. Full screen is the desktop's own mode with the frame scaled
// to fit (aspect kept, letterboxed); windowed is a centred window of the frame's size.
// The frame is converted row by row into a streaming texture in a format that has a
// row converter, then copied to the window.
#include "display/display_sdl.h"
#include "display/row_converters.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <thread>

namespace quarnex {

namespace {

int virtualKeyOf(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_UP: return kKeyUp;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_PAGEUP: return kKeyPageUp;
    case SDLK_PAGEDOWN: return kKeyPageDown;
    case SDLK_HOME: return kKeyHome;
    case SDLK_END: return kKeyEnd;
    default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return kKeyF1 + (key - SDLK_F1);
    return 0;
}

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

class SdlDisplay final : public DisplayWindow {
public:
    explicit SdlDisplay(KeyStates& keys) : keys_(keys) {}
    ~SdlDisplay() override { closeDisplay(); }

    int openDisplay(std::string_view title, int width, int height) override;
    int presentFrame(const uint32_t* pixels) override;
    void closeDisplay() override;

private:
    bool createTexture();
    int failOpen(const char* step);
    void handleEvent(const SDL_Event& event);

    KeyStates& keys_;
    bool videoStarted_ = false;
    bool fullScreen_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    RowConverter converter_ = nullptr;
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

int SdlDisplay::failOpen(const char* step)
{
    std::fprintf(stderr, "cannot open the display: %s: %s\n", step, SDL_GetError());
    closeDisplay();
    return 0;
}

int SdlDisplay::openDisplay(std::string_view title, int width, int height)
{
    closeDisplay();
    if (!setFrameSize(width, height))
        return 0;
    const std::string titleText(title);

    // Interrupt signals keep ending the program; as a close request they would be swallowed.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
    fullScreen_ = askFlag() ? askForFullScreen(titleText, question()) : !windowedFlag();

    Uint32 windowFlags = 0;
    int windowWidth = width;
    int windowHeight = height;
    if (fullScreen_) {
        windowFlags = SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Created at the desktop's size, so the window covers the screen even where no
        // window manager applies the full-screen state.
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            windowWidth = desktop.w;
            windowHeight = desktop.h;
        }
    } else if (borderlessFlag()) {
        windowFlags = SDL_WINDOW_BORDERLESS;
    }
    window_ = SDL_CreateWindow(titleText.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                               windowHeight, windowFlags);
    if (window_ == nullptr)
        return failOpen("cannot create the window");

    // Full screen paces by the vertical sync; a window by the 1 ms sleep of presentFrame.
    if (fullScreen_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr)
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr)
        return failOpen("cannot create the renderer");
    if (SDL_RenderSetLogicalSize(renderer_, width, height) != 0)
        return failOpen("cannot scale the frame to the window");

    if (!createTexture())
        return failOpen("cannot create the frame texture");

    SDL_ShowCursor(SDL_DISABLE);
    SDL_DisableScreenSaver();
    // The system reports the new window as the active one.
    setActive(true);
    return 1;
}

void SdlDisplay::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        windowProcedure(WindowMessage::close());
        break;
    case SDL_RENDER_DEVICE_RESET:
        if (texture_ != nullptr)
            SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            windowProcedure(WindowMessage::activate(true));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            windowProcedure(WindowMessage::activate(false));
            break;
        case SDL_WINDOWEVENT_CLOSE:
            windowProcedure(WindowMessage::close());
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        if (const int key = virtualKeyOf(event.key.keysym.sym); key != 0 && event.key.repeat == 0) {
            keys_.keyDown(key);
            windowProcedure(WindowMessage::keyDown(key));
        }
        break;
    case SDL_KEYUP:
        if (const int key = virtualKeyOf(event.key.keysym.sym); key != 0)
            keys_.keyUp(key);
        break;
    case SDL_MOUSEMOTION:
        windowProcedure(mouseMoveInFrame(event.motion.x, event.motion.y));
        break;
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

int SdlDisplay::presentFrame(const uint32_t* pixels)
{
    if (renderer_ == nullptr)
        return 0;
    SDL_Event event;
    while (renderer_ != nullptr && SDL_PollEvent(&event))
        handleEvent(event);

    if (active()) {
        // A texture lost with the graphics device is made again, like a lost surface.
        if (texture_ == nullptr && !createTexture())
            return 0;
        void* destination = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &destination, &pitch) != 0)
            return 0;
        auto* row = static_cast<unsigned char*>(destination);
        for (int y = 0; y < height(); ++y) {
            converter_(pixels + static_cast<size_t>(y) * static_cast<size_t>(width()), row, width());
            row += pitch;
        }
        SDL_UnlockTexture(texture_);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        if (fullScreen_)
            std::this_thread::yield();
    }
    if (!fullScreen_)
        SDL_Delay(1);
    return 1;
}

void SdlDisplay::closeDisplay()
{
    if (texture_ != nullptr)
        SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    converter_ = nullptr;
    if (videoStarted_) {
        SDL_ShowCursor(SDL_ENABLE);
        SDL_EnableScreenSaver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
    setActive(false);
}

}  // namespace

std::unique_ptr<DisplayWindow> createSdlDisplay(KeyStates& keys)
{
    return std::make_unique<SdlDisplay>(keys);
}

}  // namespace quarnex
