// The issue manifest (issue.txt): "key = value" lines naming every text and file of an issue.
#pragma once

#include "issue/issue_counts.h"
#include "issue/diagnostics.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarnex::issue {

// A value with the place it was written, for messages about it.
struct Entry {
    std::string value;   // code page 437 for texts, as written for file names
    int line = 0;        // 0: not given
    int column = 1;
    bool given() const { return line > 0; }
};

struct Manifest {
    Entry title;
    Entry release;                    // DD-MM-YYYY
    Entry tickerPrefix;
    Entry menuTitle[kMenuSlots + 1];
    Entry menuEnabled[kMenuSlots + 1];            // "yes" or "no"
    Entry article[kArticleCount + 1];
    Entry songTitle[kModuleCount + 1];
    Entry songComposer[kModuleCount + 1];
    Entry intro[kIntroLines + 1];                  // 2, 5, 6 and 9; the other lines are derived
    std::vector<Entry> scroll;        // scroll.1, scroll.2, ... in order
    Entry skin[kSkinCount + 1];
    Entry glyphSheet;
    Entry bigFont;
    Entry tune[kTuneCount + 1];
    Entry module[kModuleCount + 1];
};

Manifest parseManifest(std::string_view source, const std::string& fileName, Diagnostics& diagnostics);

}  // namespace quarnex::issue
