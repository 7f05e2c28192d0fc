/*
 * Prints errors on stderr, and wraps an error box so that it passes on one text.
 */
#include "platform/error_box.h"

#include <atomic>
#include <cstdio>
#include <memory>

namespace quarnex {

void showStderrErrorBox(std::string_view text)
{
    std::fprintf(stderr, "Error: %.*s\n", int(text.size()), text.data());
}

ErrorBox showAtMostOnce(ErrorBox box)
{
    // Held by pointer, so copies of the returned box share one flag.
    auto shown = std::make_shared<std::atomic<bool>>(false);
    return [box = std::move(box), shown](std::string_view text) {
        if (!shown->exchange(true))
            box(text);
    };
}

}  // namespace quarnex
