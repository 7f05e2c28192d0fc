// The panel an editor sees over the live preview while the issue folder does not compile:
// a heading and the first errors, drawn over a copy of the presented frame.
#pragma once

#include "app/frame_overlay.h"

#include <memory>
#include <string>
#include <vector>

namespace quarnex {

class ErrorPanel : public FrameOverlay {
public:
    ErrorPanel();
    ~ErrorPanel() override;

    // From the next frame on, shows heading and the first of errors (file:line:col: message),
    // each wrapped to the panel's width; the rest are counted in one line.
    void show(const std::string& heading, const std::vector<std::string>& errors);
    void hide() { lines_.clear(); }
    bool shown() const { return !lines_.empty(); }

    const uint32_t* over(const FrameBuffer& frame, const Font& font) override;

    // Text lines of the panel at most, heading included.
    static constexpr int kMaxLines = 9;

private:
    std::vector<std::string> lines_;  // the heading first; empty while hidden
    std::unique_ptr<FrameBuffer> copy_;
};

}  // namespace quarnex
