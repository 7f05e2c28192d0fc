// What a web page shows beside the canvas: the open article as text, for screen readers, the
// browser's find and copy; and the address that names it (#article=N&line=L), so that a link
// opens the reader there and back and forward move between articles.
#pragma once

namespace quarnex {

class Magazine;

class WebPage {
public:
    // After every frame the magazine presents.
    void afterFrame(Magazine& magazine);

private:
    void open(Magazine& magazine, int article, int line);
    void publish(const Magazine& magazine);

    bool introSeen_ = false;
    bool reached_ = false;  // the reader's first page has been shown
    int article_ = 0;
    int line_ = -1;
};

}  // namespace quarnex
