/*
 * Cuts a score line into parts and reads the values in them. stripComment drops the comment, and
 * tokens then returns views into the caller's text, so that text must outlive them. The parse
 * functions report nothing and answer a bad value with an empty optional. In contrast, textValue
 * and number report the error themselves and still return something usable, so reading goes on and
 * one run can list several mistakes.
 */
#include "tools/xmscore/fields.h"

#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace quarnex::xmscore {

std::string_view stripComment(std::string_view line)
{
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // Each double quote flips the state, so after an unclosed one a later '#' stays in the
        // line.
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == '#' && !quoted && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    }
    return line;
}

std::vector<std::string_view> tokens(std::string_view s)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
            continue;
        }
        size_t j = i;
        // A quote opens a run at the start of a token, not inside one; without a closing quote the
        // run reaches the end of the text.
        if (s[i] == '"') {
            j = s.find('"', i + 1);
            j = j == std::string_view::npos ? s.size() : j + 1;
        } else {
            while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])))
                ++j;
        }
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string quote(std::string_view s)
{
    return "'" + std::string(s) + "'";
}

std::optional<int> parseInt(std::string_view s)
{
    int value = 0;
    // from_chars skips no blanks and takes no '+', and the end check refuses leftovers: "01" gives
    // 1, while "4x" and "" give nothing.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

std::optional<double> parseNumber(std::string_view s)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars also reads "inf" and "nan". The range check in number relies on their refusal
    // here, since a NaN is neither below low nor above high.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {

bool endsWithHz(std::string_view s)
{
    return s.size() > 2 && std::tolower(static_cast<unsigned char>(s[s.size() - 2])) == 'h' &&
           std::tolower(static_cast<unsigned char>(s[s.size() - 1])) == 'z';
}

}  // namespace

std::optional<Frequency> parseFrequency(std::string_view s)
{
    if (s.size() > 1 && s[0] == 'x') {
        const auto v = parseNumber(s.substr(1));
        if (v && *v > 0)
            return Frequency{*v, false};
        return std::nullopt;
    }
    if (endsWithHz(s)) {
        const auto v = parseNumber(s.substr(0, s.size() - 2));
        if (v && *v > 0)
            return Frequency{*v, true};
    }
    return std::nullopt;
}

bool isFrequencyToken(std::string_view s)
{
    // Looser than parseFrequency: "x0" passes here but has no valid value, so readLayer can report
    // a bad frequency instead of an unknown option.
    return (s.size() > 1 && s[0] == 'x' && std::isdigit(static_cast<unsigned char>(s[1]))) || endsWithHz(s);
}

bool isName(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string textValue(issue::FileDiagnostics& d, int line, std::string_view rest, size_t limit,
                      const char* what)
{
    // Works on the raw rest of the line, not on tokens, so a text with inner blanks needs no
    // quotes.
    rest = trim(rest);
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
        rest = rest.substr(1, rest.size() - 2);
    else if (!rest.empty() && rest.front() == '"')
        d.error(line, std::string(what) + " has no closing quote");
    if (rest.size() > limit)
        d.error(line, std::string(what) + " is longer than " + std::to_string(limit) + " characters");
    if (std::any_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        d.error(line, std::string(what) + " must be plain ASCII");
    return std::string(rest.substr(0, limit));
}

double number(issue::FileDiagnostics& d, int line, std::string_view token, double low, double high,
              const std::string& what)
{
    const auto v = parseNumber(token);
    if (!v || *v < low || *v > high) {
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", low, high);
        d.error(line, what + " must be a number from " + range + ", not " + quote(token));
        return low;
    }
    return *v;
}

}  // namespace quarnex::xmscore
