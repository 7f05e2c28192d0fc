// A whole issue compiled from its folder: the values the magazine's content tables hold.
#pragma once

#include "issue/issue_counts.h"
#include "issue/diagnostics.h"
#include "issue/markup.h"
#include "issue/png_io.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quarnex::issue {

constexpr int kScrollTextLength = 920;
constexpr int kScrollLead = 66;     // spaces before the scroll text
constexpr int kTickerLead = 65;     // spaces before each ticker text

// Bytes of a tune or module with the issue-relative file name they came from.
struct BinaryFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct Issue {
    std::string issueTitle;
    Article articles[kArticleCount + 1];
    std::string menuTitle[kMenuSlots + 1];
    int menuEnabled[kMenuSlots + 1] = {};
    std::string tickerText[kTickerTexts + 1];
    std::string introScrollText;
    std::string introLines[kIntroLines + 1];
    PaletteImage skins[kSkinCount + 1];
    PaletteImage glyphSheet;
    PaletteImage bigFont;
    BinaryFile tunes[kTuneCount + 1];
    BinaryFile modules[kModuleCount + 1];
    std::vector<std::filesystem::path> inputs;   // every file read, for build dependencies
};

// Reads and checks the issue in folder dir (its manifest is dir/issue.txt). Every problem is
// reported to diagnostics; the result is complete only when no error was reported.
Issue loadIssue(const std::filesystem::path& dir, Diagnostics& diagnostics);

// Whether the existing file path, with every link in it followed, lies inside the folder dir.
// An issue carries nothing from outside its folder.
bool resolvesInside(const std::filesystem::path& path, const std::filesystem::path& dir);

}  // namespace quarnex::issue
