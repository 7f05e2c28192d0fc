// One compiled-in magazine issue: every text, picture, tune and module, generated at build
// time from the plain files of an issue folder. Tables counted from 1 leave index 0 empty.
#pragma once

#include "issue/issue_counts.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quarnex {

// An indexed image: width * height palette indices, and 256 (red, green, blue) triples.
struct ImageAsset {
    int width = 0;
    int height = 0;
    const uint8_t* pixels = nullptr;
    const uint8_t* palette = nullptr;  // 768 bytes
};

struct ByteAsset {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// One article line in code page 437 with its 80 colour codes, 80 face digits and rule style.
struct ArticleLineAsset {
    std::string_view text;
    std::string_view colour;
    std::string_view font;
    char marker = '0';
};

// Rows 0..rowCount-1; the last row is the "<END>" line.
struct ArticleAsset {
    const ArticleLineAsset* lines = nullptr;
    int rowCount = 0;
};

struct IssueBundle {
    std::string_view issueTitle;
    ArticleAsset articles[kArticleCount + 1];
    std::string_view menuTitle[kMenuSlots + 1];
    int menuEnabled[kMenuSlots + 1];
    std::string_view tickerText[kTickerTexts + 1];
    std::string_view introScrollText;
    std::string_view introLines[kIntroLines + 1];
    ImageAsset skins[kSkinCount + 1];
    ImageAsset glyphSheet;
    ImageAsset bigFont;
    ByteAsset tunes[kTuneCount + 1];
    ByteAsset modules[kModuleCount + 1];
};

// The shipped issue, compiled from assets/.
const IssueBundle& shippedIssue();
// The small test issue, compiled from tests/fixtures/issue/.
const IssueBundle& testIssue();

}  // namespace quarnex
