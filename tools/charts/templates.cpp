/*
 * Turns an article template into markup line by line, and collects problems as diagnostics instead
 * of stopping. renderTemplate hands a line wrapped whole in {{#...}} to renderBlock once fillLine
 * has filled the facts in its arguments; other lines go through fillLine alone. fillLine looks up
 * each placeholder's fact and passes the value through its filters from left to right. Escaping
 * comes last, so the filters work on the plain value.
 */
#include "tools/charts/templates.h"

#include "tools/charts/text.h"

#include <charconv>

namespace quarnex::charts {
namespace {

// Rewrites value in place for one filter, split at its first colon. The checks run before the
// first change, so a false return leaves value as it was and sets only message.
bool applyFilter(std::string_view filter, std::string& value, std::string& message)
{
    std::string_view name = filter, argument;
    const size_t colon = filter.find(':');
    if (colon != std::string_view::npos) {
        name = filter.substr(0, colon);
        argument = filter.substr(colon + 1);
    }
    int number = 0;
    // The number must take up the whole value: "42" passes, while "42 discs" stops at the space
    // and an empty value is ruled out by the last test.
    const bool isNumber = std::from_chars(value.data(), value.data() + value.size(), number).ptr ==
                              value.data() + value.size() && !value.empty();
    int width = 0;
    const bool hasWidth = !argument.empty() &&
                          std::from_chars(argument.data(), argument.data() + argument.size(), width).ptr ==
                              argument.data() + argument.size();
    if ((name == "words" || name == "Words" || name == "ord" || name == "ordwords") && !isNumber) {
        message = "filter '" + std::string(name) + "' needs a number, not '" + value + "'";
        return false;
    }
    // count keeps the figures and adds the noun, with an s unless the number is 1: "12" with
    // count:disc image becomes "12 disc images".
    if (name == "count" && (!isNumber || argument.empty())) {
        message = "filter 'count' needs a number and a noun, as in count:disc image";
        return false;
    }
    if ((name == "pad" || name == "fill") && !hasWidth) {
        message = "filter '" + std::string(name) + "' needs a width, as in " + std::string(name) + ":6";
        return false;
    }
    if (name == "words")
        value = numberWords(number);
    else if (name == "Words")
        value = capitalise(numberWords(number));
    else if (name == "ord")
        value = ordinal(number);
    else if (name == "ordwords")
        value = ordinalWords(number);
    else if (name == "count")
        value += " " + std::string(argument) + (number == 1 ? "" : "s");
    else if (name == "upper")
        value = upper(value);
    else if (name == "pad")
        value = padLeft(value, width);
    else if (name == "fill")
        value = padRight(value, width);
    else {
        message = "unknown filter '" + std::string(name) + "'; filters are words, Words, ord, ordwords, upper, "
                  "count:NOUN, pad:N and fill:N";
        return false;
    }
    return true;
}

// Replaces every {{fact|filter...}} of one line.
std::string fillLine(std::string_view line, const Origin& at, const Facts& facts,
                     issue::Diagnostics& diagnostics)
{
    std::string out;
    size_t i = 0;
    while (i < line.size()) {
        const size_t open = line.find("{{", i);
        if (open == std::string_view::npos) {
            out += line.substr(i);
            break;
        }
        out += line.substr(i, open - i);
        const size_t close = line.find("}}", open + 2);
        // The text before the open braces is already in out; the rest of the line is dropped after
        // the report.
        if (close == std::string_view::npos) {
            report(diagnostics, at, "'{{' is not closed on this line");
            break;
        }
        // The length leaves out both pairs of braces. In "a {{x|upper}}" open is 2 and close is
        // 11, so 7 characters from position 4 give "x|upper": the fact, then one filter.
        const std::vector<std::string_view> parts = split(line.substr(open + 2, close - open - 2), '|');
        const std::string key(trim(parts[0]));
        const std::string* fact = facts.find(key);
        if (!fact) {
            report(diagnostics, at, "unknown fact '" + key + "'; `charts facts` lists them");
        } else {
            std::string value = *fact;
            for (size_t f = 1; f < parts.size(); ++f) {
                std::string message;
                if (!applyFilter(trim(parts[f]), value, message))
                    report(diagnostics, at, message);
            }
            out += escapeMarkup(value);
        }
        i = close + 2;
    }
    return out;
}

}  // namespace

std::string renderTemplate(std::string_view source, const std::string& fileName, const Facts& facts,
                           const Stats& stats, issue::Diagnostics& diagnostics)
{
    std::string out = "% Made by tools/charts from " + fileName + "; edit that, then run `make assets`.\n";
    LineCursor lines(source);
    std::string_view line;
    while (lines.next(line)) {
        const Origin at{fileName, lines.number()};
        const std::string_view trimmed = trim(line);
        // The two ends cannot overlap, so trimmed has at least 5 characters and the subtraction
        // below cannot wrap. {{#}} yields no words and gets the report about the name.
        if (trimmed.starts_with("{{#") && trimmed.ends_with("}}")) {
            // Facts in a block's arguments are filled first: {{#chart {{chart.month}} demo 10}}.
            const std::string arguments = fillLine(trimmed.substr(3, trimmed.size() - 5), at, facts, diagnostics);
            std::vector<std::string> words;
            for (std::string_view w : splitWords(arguments))
                words.emplace_back(w);
            std::string block, message;
            if (words.empty())
                report(diagnostics, at, "a block needs a name, as in {{#members oxbow-collective}}");
            else if (!renderBlock(stats, words, block, message))
                report(diagnostics, at, message);
            // The block goes in as it is, with no newline added, so it has to bring its own line
            // ends.
            out += block;
            continue;
        }
        out += fillLine(line, at, facts, diagnostics);
        out += '\n';
    }
    return out;
}

}  // namespace quarnex::charts
