/*
 * Turns the text of a manifest into a Manifest whose entries hold a value and the position it came
 * from. For each line, parseManifest has splitLine separate key and value, refuses a key seen
 * before, has splitKey cut the key at its dots and entryOf pick the entry, then stores the value.
 * An error is reported with its line and column and parsing goes on with the next line, so one run
 * can report many. Files named in the manifest are not opened here.
 */
#include "issue/manifest.h"

#include "issue/cp437.h"
#include "platform/text.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace quarnex::issue {
namespace {

// The views point into the key, and so into the manifest text, and must not outlive it.
struct KeyParts {
    std::string_view name;
    int index = 0;             // 0 when the key has no number
    std::string_view suffix;
};

// Cuts a key at its first two dots: "menu.3.enabled" gives menu, 3 and enabled. When the second
// part is not a number, index is -1 and suffix is everything after the first dot: "font.big" gives
// font, -1 and big.
KeyParts splitKey(std::string_view key)
{
    KeyParts parts;
    const size_t dot = key.find('.');
    parts.name = key.substr(0, dot);
    if (dot == std::string_view::npos)
        return parts;
    std::string_view rest = key.substr(dot + 1);
    const size_t next = rest.find('.');
    const std::string_view number = rest.substr(0, next);
    int value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Comparing end catches trailing characters, as in "3x". A leading zero is refused because
    // "tune.03" and "tune.3" would name one entry, while the duplicate test compares keys as text
    // and would miss it.
    if (ec != std::errc() || end != number.data() + number.size() || number.empty() || number[0] == '0') {
        parts.index = -1;
        parts.suffix = rest;
        return parts;
    }
    parts.index = value;
    if (next != std::string_view::npos)
        parts.suffix = rest.substr(next + 1);
    return parts;
}

// Values of these keys are file names and keep the manifest's own bytes; other values are
// converted to code page 437.
bool isFileKey(std::string_view name)
{
    return name == "article" || name == "skin" || name == "tune" || name == "module" || name == "font";
}

// The column (counted in characters, from 1) of the byte at byteColumn of line.
int columnAt(std::string_view line, size_t byteColumn)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. In "é = x" the
    // '=' is at byte 3, counted from 0, but in column 3, counted from 1, because é takes two
    // bytes.
    int column = 1;
    for (size_t i = 0; i < byteColumn && i < line.size(); ++i)
        if ((uint8_t(line[i]) & 0xC0) != 0x80)
            ++column;
    return column;
}

using LineError = std::function<void(size_t byteColumn, std::string message)>;

// One "key = value" line, taken apart: the key and the value without the spaces around them
// and without the value's quotes, with the byte columns where each starts.
struct KeyValue {
    std::string_view key;
    std::string_view value;
    size_t keyStart = 0;
    size_t valueStart = 0;
};

// Nothing for a blank line, a comment or a line in error (reported).
std::optional<KeyValue> splitLine(std::string_view line, const LineError& error)
{
    // A '#' starts a comment only as the first character after leading spaces; further on it is
    // part of the key or value.
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line[first] == '#')
        return std::nullopt;
    // The first '=' divides the line, so a value may contain more: "title = a=b" gives a=b.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        error(first, "expected 'key = value'");
        return std::nullopt;
    }
    std::string_view key = line.substr(first, equals - first);
    while (key.ends_with(' '))
        key.remove_suffix(1);
    size_t valueStart = line.find_first_not_of(' ', equals + 1);
    // An empty value is placed at the end of the line, because substr throws when given npos as
    // its start.
    if (valueStart == std::string_view::npos)
        valueStart = line.size();
    std::string_view value = line.substr(valueStart);
    while (value.ends_with(' '))
        value.remove_suffix(1);
    // Quotes keep spaces at the ends of a value. Only the outer pair is removed, and quotes inside
    // stay as they are. The size test refuses a lone quote, which would otherwise count as both
    // opening and closing.
    if (value.starts_with('"')) {
        if (value.size() < 2 || !value.ends_with('"')) {
            error(valueStart, "quoted value needs a closing '\"' at the end of the line");
            return std::nullopt;
        }
        value = value.substr(1, value.size() - 2);
        ++valueStart;
    }
    return KeyValue{key, value, first, valueStart};
}

// The manifest's entry a key names; none for a key in error (reported).
Entry* entryOf(Manifest& manifest, const KeyValue& line, const KeyParts& parts, const LineError& error)
{
    const std::string_view key = line.key;
    // The suffix must match exactly, so "menu.3.title" finds nothing, and the index of -1 from a
    // malformed number fails the range test.
    const auto indexed = [&](Entry* table, int last, std::string_view suffix) -> Entry* {
        if (parts.index < 1 || parts.index > last || parts.suffix != suffix)
            return nullptr;
        return &table[parts.index];
    };
    Entry* entry = nullptr;
    if (parts.name == "title" && parts.index == 0)
        entry = &manifest.title;
    else if (parts.name == "release" && parts.index == 0)
        entry = &manifest.release;
    else if (key == "ticker.prefix")
        entry = &manifest.tickerPrefix;
    else if (key == "font.glyphs")
        entry = &manifest.glyphSheet;
    else if (key == "font.big")
        entry = &manifest.bigFont;
    else if (parts.name == "menu")
        entry = parts.suffix == "enabled" ? indexed(manifest.menuEnabled, kMenuSlots, "enabled")
                                          : indexed(manifest.menuTitle, kMenuSlots, "");
    else if (parts.name == "article")
        entry = indexed(manifest.article, kArticleCount, "");
    else if (parts.name == "song")
        entry = parts.suffix == "title" ? indexed(manifest.songTitle, kModuleCount, "title")
                                        : indexed(manifest.songComposer, kModuleCount, "composer");
    else if (parts.name == "intro" && (parts.index == 2 || parts.index == 5 || parts.index == 6 || parts.index == 9))
        entry = indexed(manifest.intro, kIntroLines, "");
    else if (parts.name == "skin")
        entry = indexed(manifest.skin, kSkinCount, "");
    else if (parts.name == "tune")
        entry = indexed(manifest.tune, kTuneCount, "");
    else if (parts.name == "module")
        entry = indexed(manifest.module, kModuleCount, "");
    else if (parts.name == "scroll" && parts.index >= 1 && parts.suffix.empty()) {
        // With two segments stored, only "scroll.3" is accepted. The return inside this branch
        // keeps the unknown-key message below from being reported as well.
        if (size_t(parts.index) != manifest.scroll.size() + 1) {
            error(line.keyStart, "expected 'scroll." + std::to_string(manifest.scroll.size() + 1) +
                                     "': scroll segments are numbered 1, 2, 3 ... in order");
            return nullptr;
        }
        // The caller is done with this pointer before the next line can add another segment.
        manifest.scroll.emplace_back();
        entry = &manifest.scroll.back();
    }
    if (!entry) {
        if (parts.name == "intro")
            error(line.keyStart, "unknown key '" + std::string(key) +
                                     "': intro.2, intro.5, intro.6 and intro.9 are set here; "
                                     "the other intro lines are made from them and from 'release'");
        else
            error(line.keyStart, "unknown key '" + std::string(key) + "'");
    }
    return entry;
}

// Texts are stored in code page 437; a character it lacks ends the text there (reported).
void storeText(Entry& entry, const KeyValue& line, const LineError& error)
{
    // The characters converted before the bad one stay in the entry. A length of 0 from decodeUtf8
    // is taken as invalid UTF-8, and leaving the loop then also keeps i from standing still.
    const std::string_view value = line.value;
    for (size_t i = 0; i < value.size();) {
        char32_t c = 0;
        const int length = decodeUtf8(value, i, c);
        const auto code = length ? unicodeToCp437(c) : std::nullopt;
        if (!code) {
            error(line.valueStart + i, length ? "character has no code page 437 equivalent" : "invalid UTF-8");
            break;
        }
        entry.value += char(*code);
        i += size_t(length);
    }
}

}  // namespace

Manifest parseManifest(std::string_view source, const std::string& fileName, Diagnostics& diagnostics)
{
    Manifest manifest;
    // Maps each key to the line that first set it. std::less<> lets find take a string_view
    // without building a string.
    std::map<std::string, int, std::less<>> seen;
    LineCursor lines(withoutByteOrderMark(source));
    std::string_view line;
    while (lines.next(line)) {
        const int lineNumber = lines.number();
        const LineError error = [&](size_t byteColumn, std::string message) {
            diagnostics.error(fileName, lineNumber, columnAt(line, byteColumn), std::move(message));
        };
        const std::optional<KeyValue> keyValue = splitLine(line, error);
        if (!keyValue)
            continue;
        const std::string_view key = keyValue->key;
        if (const auto it = seen.find(key); it != seen.end()) {
            error(keyValue->keyStart, "'" + std::string(key) + "' is already set on line " + std::to_string(it->second));
            continue;
        }
        // Recorded before the key is checked, so an unknown key is reported as unknown once and as
        // already set when repeated.
        seen.emplace(std::string(key), lineNumber);

        const KeyParts parts = splitKey(key);
        Entry* entry = entryOf(manifest, *keyValue, parts, error);
        if (!entry)
            continue;
        // The column is that of the value, after any opening quote, and not that of the key.
        entry->line = lineNumber;
        entry->column = columnAt(line, keyValue->valueStart);
        if (isFileKey(parts.name))
            entry->value = std::string(keyValue->value);
        else
            storeText(*entry, *keyValue, error);
    }
    return manifest;
}

}  // namespace quarnex::issue
