// The error box on SDL: a message box, or one line on stderr where no box can be shown.
#include "platform/platform_sdl.h"
#include "platform/error_box.h"

#include <SDL.h>

#include <string>

namespace quarnex {

void showSdlErrorBox(std::string_view text)
{
    const std::string message(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message.c_str(), nullptr) != 0)
        showStderrErrorBox(text);
}

}  // namespace quarnex
