// How many of each thing one magazine issue holds. The issue compiler, its manifest parser
// and the magazine all count with these; tables counted from 1 have count + 1 entries.
#pragma once

namespace quarnex {

inline constexpr int kArticleCount = 20;
inline constexpr int kMenuSlots = 21;  // the articles, and one slot for each menu's switch
inline constexpr int kTickerTexts = 5;
inline constexpr int kIntroLines = 9;
inline constexpr int kSkinCount = 2;
inline constexpr int kTuneCount = 12;
inline constexpr int kModuleCount = 4;

}  // namespace quarnex
