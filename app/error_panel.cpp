#include "app/error_panel.h"

#include "gfx/gfx.h"

namespace quarnex {
namespace {

constexpr int kMargin = 8;   // between the frame's edge and the panel
constexpr int kPadding = 6;  // between the panel's edge and its text
constexpr int kLineHeight = 14;
constexpr int kColumns = (kFrameWidth - 2 * kMargin - 2 * kPadding) / kGlyphCellWidth;
constexpr int kIndent = 4;                 // continuation lines of one error
constexpr TextStyle kHeadingStyle{1, 13};  // bold yellow
constexpr TextStyle kErrorStyle{1, 1};     // bold, as the font is drawn
constexpr Rgb kPanelColour{72, 0, 0};
constexpr int kPanelAlpha = 224;

// The text font's code page has no UTF-8; bytes outside ASCII show as '?'.
std::string printable(const std::string& text)
{
    std::string shown = text;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
            c = '?';
    return shown;
}

// text in lines of at most kColumns characters, broken after a space where there is one.
std::vector<std::string> wrapped(const std::string& text)
{
    std::vector<std::string> lines;
    std::string rest = printable(text);
    constexpr size_t kWidth = kColumns;
    while (rest.size() > kWidth) {
        size_t cut = rest.rfind(' ', kWidth);
        if (cut == std::string::npos || cut < kWidth / 2)
            cut = kWidth;
        lines.push_back(rest.substr(0, cut));
        rest = std::string(size_t(kIndent), ' ') + rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(rest);
    return lines;
}

}  // namespace

ErrorPanel::ErrorPanel() : copy_(std::make_unique<FrameBuffer>()) {}

ErrorPanel::~ErrorPanel() = default;

void ErrorPanel::show(const std::string& heading, const std::vector<std::string>& errors)
{
    lines_ = wrapped(heading);
    size_t shownErrors = 0;
    for (const std::string& error : errors) {
        const std::vector<std::string> lines = wrapped(error);
        // The last line is kept for the count of what did not fit.
        const bool last = shownErrors + 1 == errors.size();
        if (lines_.size() + lines.size() > size_t(kMaxLines - (last ? 0 : 1)))
            break;
        lines_.insert(lines_.end(), lines.begin(), lines.end());
        ++shownErrors;
    }
    if (shownErrors < errors.size()) {
        const size_t more = errors.size() - shownErrors;
        lines_.push_back("... and " + std::to_string(more) + (more == 1 ? " more error" : " more errors") +
                         ", all of them on the terminal");
    }
}

const uint32_t* ErrorPanel::over(const FrameBuffer& frame, const Font& font)
{
    if (lines_.empty())
        return frame.data();
    *copy_ = frame;
    const int height = static_cast<int>(lines_.size()) * kLineHeight + 2 * kPadding;
    const int top = kFrameHeight - kMargin - height;
    blendBox(*copy_, kMargin, top, kFrameWidth - 2 * kMargin - 1, height - 1, kPanelAlpha, kPanelColour);
    const ClipRect clip{kMargin, kFrameWidth - kMargin - 1, top, kFrameHeight - kMargin - 1};
    int y = top + kPadding + 1;
    for (size_t i = 0; i < lines_.size(); ++i, y += kLineHeight)
        drawTextClipped(*copy_, font, lines_[i], kMargin + kPadding, y, clip, i == 0 ? kHeadingStyle : kErrorStyle);
    return copy_->data();
}

}  // namespace quarnex
