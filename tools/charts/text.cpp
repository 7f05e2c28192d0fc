/*
 * Measures, pads, wraps, spells out and escapes text for the chart pages. Padding, centring and
 * wrapping measure through displayWidth, which counts characters instead of bytes, so columns line
 * up when a name has accented letters. The number functions fall back on figures outside their
 * word tables. The functions share no state.
 */
#include "tools/charts/text.h"

#include <array>
#include <cctype>

namespace quarnex::charts {

// Counts the bytes that do not have the form 10xxxxxx, which marks a UTF-8 continuation byte. "é"
// is C3 A9: C3 counts, A9 does not, so the width is 1.
int displayWidth(std::string_view text)
{
    int width = 0;
    for (char c : text)
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

// Text wider than width comes back whole: the clamp to 0 keeps a negative difference from turning
// into a huge size_t.
std::string padRight(std::string_view text, int width)
{
    std::string out(text);
    out.append(size_t(std::max(0, width - displayWidth(text))), ' ');
    return out;
}

std::string padLeft(std::string_view text, int width)
{
    return std::string(size_t(std::max(0, width - displayWidth(text))), ' ') + std::string(text);
}

// Adds spaces on the left only, rounded down: 5 characters in a width of 10 get 2.
std::string centre(std::string_view text, int width)
{
    const int left = std::max(0, (width - displayWidth(text)) / 2);
    return std::string(size_t(left), ' ') + std::string(text);
}

std::string joinList(const std::vector<std::string>& items)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

std::string numberWords(int value)
{
    static constexpr std::array<const char*, 20> kSmall = {
        "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
        "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen",
    };
    static constexpr std::array<const char*, 10> kTens = {
        "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety",
    };
    // Keeps both table lookups in range, and sends negative numbers out as figures.
    if (value < 0 || value >= 100)
        return std::to_string(value);
    if (value < 20)
        return kSmall[size_t(value)];
    std::string out = kTens[size_t(value / 10)];
    if (value % 10)
        out += std::string("-") + kSmall[size_t(value % 10)];
    return out;
}

std::string ordinal(int value)
{
    // 11, 12 and 13 take "th" despite their last digit, in every hundred: 111 leaves 11 and gives
    // "111th", while 121 leaves 21 and gives "121st".
    const int lastTwo = value % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (value % 10 == 1)
            suffix = "st";
        else if (value % 10 == 2)
            suffix = "nd";
        else if (value % 10 == 3)
            suffix = "rd";
    }
    return std::to_string(value) + suffix;
}

std::string ordinalWords(int value)
{
    // The empty first entry lets the value itself be the index; 0 does not reach it and becomes
    // "0th".
    static constexpr std::array<const char*, 21> kWords = {
        "", "first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth",
        "eleventh", "twelfth", "thirteenth", "fourteenth", "fifteenth", "sixteenth", "seventeenth",
        "eighteenth", "nineteenth", "twentieth",
    };
    if (value >= 1 && value <= 20)
        return kWords[size_t(value)];
    return ordinal(value);
}

std::string capitalise(std::string text)
{
    if (!text.empty())
        text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string escapeMarkup(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '{' || c == '}' || c == '[' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

std::vector<std::string> wrapWords(std::string_view text, int width)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::string_view word : splitWords(text)) {
        // The 1 is the space before the new word. A word longer than width is not broken: it gets
        // a line of its own that runs over.
        if (!line.empty() && displayWidth(line) + 1 + displayWidth(word) > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty())
            line += ' ';
        line += word;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace quarnex::charts
