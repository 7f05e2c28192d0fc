// The textual input script of the headless display.
#include "display/input_script.h"
#include "platform/keys.h"

#include "platform/files.h"

#include <charconv>
#include <cstddef>

namespace quarnex {

namespace {

// Far above any script of key presses, far below what memory allows.
constexpr size_t kMaxInputScriptBytes = size_t(16) << 20;

struct NamedKey {
    std::string_view name;
    int code;
};

constexpr NamedKey kKeyNames[] = {
    {"escape", kKeyEscape}, {"up", kKeyUp},     {"down", kKeyDown}, {"page-up", kKeyPageUp},
    {"page-down", kKeyPageDown}, {"home", kKeyHome}, {"end", kKeyEnd}, {"m", kKeyM},
};

struct NamedEvent {
    std::string_view name;
    InputEventType type;
};

constexpr NamedEvent kEventNames[] = {
    {"key-down", InputEventType::kKeyDown},     {"key-up", InputEventType::kKeyUp},
    {"mouse-move", InputEventType::kMouseMove}, {"left-down", InputEventType::kLeftDown},
    {"left-up", InputEventType::kLeftUp},       {"right-down", InputEventType::kRightDown},
    {"right-up", InputEventType::kRightUp},     {"wheel", InputEventType::kWheel},
    {"close", InputEventType::kClose},          {"activate", InputEventType::kActivate},
    {"deactivate", InputEventType::kDeactivate},   {"alt-enter", InputEventType::kAltEnter},
};

// Splits at spaces, tabs and '\r', so Windows line endings do not stick to the last word; a blank
// line gives no words. The words are views into the text behind line and must not outlive it.
std::vector<std::string_view> splitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos)
            break;
        // After the last word find_first_of gives npos, which min cuts to the line's length.
        const size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The whole word must be a number that fits an int: overflow fails, and so does stopping early, as
// in "12a".
bool parseInteger(std::string_view word, int& value)
{
    int base = 10;
    // A bare "0x" stays in base 10, where from_chars stops at the 'x' and the word is rejected.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    // from_chars accepts a minus sign but no plus.
    if (!word.empty() && word[0] == '+')
        word.remove_prefix(1);
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    return error == std::errc() && end == word.data() + word.size() && !word.empty();
}

// Tries the names, then f1 to f12, then a numeric code. On failure key may already hold an
// out-of-range number, so it counts only when the result is true.
bool parseKey(std::string_view word, int& key)
{
    for (const NamedKey& named : kKeyNames) {
        if (word == named.name) {
            key = named.code;
            return true;
        }
    }
    // "f12" becomes kKeyF1 + 11; "f13" goes on to parseInteger, which refuses the letter.
    if (word.size() >= 2 && word.size() <= 3 && word[0] == 'f' &&
        word.find_first_not_of("0123456789", 1) == std::string_view::npos) {
        int number = 0;
        if (parseInteger(word.substr(1), number) && number >= 1 && number <= 12) {
            key = kKeyF1 + number - 1;
            return true;
        }
    }
    return parseInteger(word, key) && key >= 0 && key <= 255;
}

// Parses one non-empty line; returns an empty message on success.
std::string parseLine(const std::vector<std::string_view>& words, InputEvent& event)
{
    // Only the word gives kAtStart: a written -1 has the same value but is refused as negative.
    if (words[0] == "start")
        event.frame = kAtStart;
    else if (!parseInteger(words[0], event.frame) || event.frame < 0)
        return "frame number or 'start' expected, got '" + std::string(words[0]) + "'";
    if (words.size() < 2)
        return "event expected after the frame number";
    const NamedEvent* named = nullptr;
    for (const NamedEvent& candidate : kEventNames) {
        if (words[1] == candidate.name)
            named = &candidate;
    }
    if (named == nullptr)
        return "unknown event '" + std::string(words[1]) + "'";
    event.type = named->type;

    // Arguments are parsed only when their count is right, so words[2] and words[3] exist when
    // read. Any other count reaches the check after the switch: "5 wheel" yields "wheel takes 1
    // argument, got 0".
    size_t wanted = 0;
    switch (event.type) {
    case InputEventType::kKeyDown:
    case InputEventType::kKeyUp:
        wanted = 1;
        if (words.size() == 3 && !parseKey(words[2], event.key))
            return "unknown key '" + std::string(words[2]) + "'";
        break;
    case InputEventType::kMouseMove:
        wanted = 2;
        if (words.size() == 4 && (!parseInteger(words[2], event.x) || !parseInteger(words[3], event.y)))
            return "mouse-move needs two integer coordinates";
        break;
    case InputEventType::kWheel:
        wanted = 1;
        if (words.size() == 3 && (!parseInteger(words[2], event.notches) || event.notches == 0))
            return "wheel needs a non-zero number of notches, got '" + std::string(words[2]) + "'";
        break;
    default:
        break;
    }
    if (words.size() != 2 + wanted) {
        return std::string(words[1]) + " takes " + std::to_string(wanted) +
               (wanted == 1 ? " argument" : " arguments") + ", got " + std::to_string(words.size() - 2);
    }
    return {};
}

}  // namespace

// Collects into parsed and hands over only after the last line, so a malformed line leaves the
// caller's events untouched. Events keep the order of their lines; nothing here sorts them by
// frame.
bool parseInputScript(std::string_view text, std::vector<InputEvent>& events, std::string& error)
{
    std::vector<InputEvent> parsed;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // Without a final newline end + 1 would pass the end of text, which remove_prefix does not
        // allow.
        text.remove_prefix(std::min(end + 1, text.size()));

        const std::vector<std::string_view> words = splitWords(line);
        // Skipped lines are already counted, so error messages give the line number an editor
        // shows. An indented '#' also starts a comment.
        if (words.empty() || words[0][0] == '#')
            continue;
        InputEvent event;
        const std::string message = parseLine(words, event);
        if (!message.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + message;
            return false;
        }
        parsed.push_back(event);
    }
    events = std::move(parsed);
    return true;
}

bool readInputScript(const std::string& path, std::vector<InputEvent>& events, std::string& error)
{
    std::string text;
    if (!readTextFile(path, kMaxInputScriptBytes, text, error)) {
        error = path + ": cannot read the input script";
        return false;
    }
    // The parsed events hold numbers, not views, so they stay valid when text goes.
    if (!parseInputScript(text, events, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace quarnex
