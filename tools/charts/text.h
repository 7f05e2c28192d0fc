// The text helpers of the chart tables, the facts and the articles, beside the common ones
// (trim, split, lines) they use.
#pragma once

#include "platform/text.h"

#include <string>
#include <string_view>
#include <vector>

namespace quarnex::charts {

// Characters as the reader shows them (UTF-8 sequences count once).
int displayWidth(std::string_view text);
std::string padRight(std::string_view text, int width);
std::string padLeft(std::string_view text, int width);
std::string centre(std::string_view text, int width);

// "Ferrule", "Ferrule and Tallow", "Ferrule, Tallow and Brume".
std::string joinList(const std::vector<std::string>& items);

// 7 -> "seven", 42 -> "forty-two", 1200 -> "1200" (numbers from a hundred up stay figures).
std::string numberWords(int value);
// 1 -> "1st", 22 -> "22nd".
std::string ordinal(int value);
// 1 -> "first", 3 -> "third"; from twenty-one up the figure with its suffix.
std::string ordinalWords(int value);
std::string capitalise(std::string text);
std::string upper(std::string text);

// The characters that have a meaning in article markup, escaped.
std::string escapeMarkup(std::string_view text);

// Greedy word wrap: lines of at most `width` characters.
std::vector<std::string> wrapWords(std::string_view text, int width);

}  // namespace quarnex::charts
