// The issue manifest (issue.txt): "key = value" lines naming every text and file of an issue.
#pragma once

#include "tools/issue/diagnostics.h"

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
    Entry menuTitle[22];
    Entry menuEnabled[22];            // "yes" or "no"
    Entry article[21];
    Entry songTitle[5];
    Entry songComposer[5];
    Entry intro[10];                  // 2, 5, 6 and 9; the other lines are derived
    std::vector<Entry> scroll;        // scroll.1, scroll.2, ... in order
    Entry skin[3];
    Entry glyphSheet;
    Entry bigFont;
    Entry tune[13];
    Entry module[5];
};

Manifest parseManifest(std::string_view source, const std::string& fileName, Diagnostics& diagnostics);

}  // namespace quarnex::issue
