/*
 * Finds the figures in hand-written prose and checks that each is covered by a claim and that each
 * claim agrees with the facts. checkClaims parses the claims first, then goes through the source
 * line by line, marking the spans that claim phrases cover and reporting the figures outside them.
 * Only after the last line does it report claims that matched nothing and compare the others, and
 * those too, with the facts. The scan for figures runs on a copy of the line in which markup is
 * replaced by spaces of the same length, so its byte offsets also fit the original line.
 */
#include "tools/charts/claims.h"

#include "tools/charts/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace quarnex::charts {
namespace {

// The position of a word is its value, so the order can't change: "seven" stands at index 7.
constexpr std::array<std::string_view, 20> kUnits = {
    "zero", "one", "two", "three", "four", "five", "six",
    "seven", "eight", "nine", "ten", "eleven", "twelve", "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// The two empty entries keep the position times ten equal to the value, as "forty" at index 4
// gives 40. valueOf accepts only indices from 2 up, so an empty part of a word never counts as a
// number here.
constexpr std::array<std::string_view, 10> kTens = {"", "", "twenty", "thirty", "forty",
                                                    "fifty", "sixty", "seventy", "eighty", "ninety"};
// Entry 0 is a filler that keeps "first" at index 1; valueOf leaves it out by asking for 1 or
// more.
constexpr std::array<std::string_view, 20> kOrdinals = {
    "", "first", "second", "third", "fourth", "fifth", "sixth",
    "seventh", "eighth", "ninth", "tenth", "eleventh", "twelfth", "thirteenth",
    "fourteenth", "fifteenth", "sixteenth", "seventeenth", "eighteenth", "nineteenth"};
constexpr std::array<std::string_view, 10> kTenths = {"", "", "twentieth", "thirtieth", "fortieth",
                                                      "fiftieth", "sixtieth", "seventieth", "eightieth", "ninetieth"};
// Words that claim a rank or a whole without a number.
constexpr std::array<std::string_view, 19> kSuperlatives = {
    "most", "least", "fewest", "best", "worst", "oldest", "newest",
    "youngest", "biggest", "largest", "highest", "lowest", "longest", "shortest",
    "fastest", "slowest", "earliest", "latest", "every"};
// "one" after these, or before "another" and "by", is a pronoun, not a count.
constexpr std::array<std::string_view, 23> kBeforePronounOne = {
    "the", "this", "that", "which", "no", "any", "every", "each", "some", "a", "good",
    "new", "old", "lit", "only", "other", "right", "next", "favourite", "same", "little", "big", "by"};

// The cast matters because std::tolower is undefined for negative values, which the bytes of
// accented UTF-8 letters have where char is signed.
std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Returns the position of the first equal entry or -1. For the number lists that position gives
// the value, for the other lists only its sign is used.
template <size_t N>
int indexIn(const std::array<std::string_view, N>& words, std::string_view word)
{
    const auto it = std::find(words.begin(), words.end(), word);
    return it == words.end() ? -1 : int(it - words.begin());
}

// The value of a number word, ordinal word or figure ("twenty-four", "third", "1st", "5986").
std::optional<int> valueOf(std::string_view token)
{
    // from_chars stops at the first character that is not a digit, so "1st" gives 1 and "24th"
    // gives 24.
    if (!token.empty() && std::isdigit(static_cast<unsigned char>(token[0]))) {
        int value = 0;
        std::from_chars(token.data(), token.data() + token.size(), value);
        return value;
    }
    const std::string word = lowerCase(token);
    if (word == "once")
        return 1;
    if (word == "twice")
        return 2;
    if (word == "dozen")
        return 12;
    if (word == "hundred" || word == "hundredth")
        return 100;
    if (word == "thousand")
        return 1000;
    // The parts of a hyphenated word are added up: "twenty-four" is 20 + 4 and "twenty-first" is
    // 20 + 1. A single unknown part leaves the whole word without a value, as in "four-channel".
    // The words tested above, such as "dozen", have a value only when they stand alone.
    int total = 0;
    for (std::string_view part : split(word, '-')) {
        if (const int u = indexIn(kUnits, part); u >= 0)
            total += u;
        else if (const int t = indexIn(kTens, part); t >= 2)
            total += 10 * t;
        else if (const int o = indexIn(kOrdinals, part); o >= 1)
            total += o;
        else if (const int h = indexIn(kTenths, part); h >= 2)
            total += 10 * h;
        else
            return std::nullopt;
    }
    return total;
}

// Superlatives and "million" are figures that need a claim although valueOf has no number for
// them, so being a figure doesn't imply having a value.
bool isFigureWord(std::string_view word)
{
    const std::string lower = lowerCase(word);
    return indexIn(kSuperlatives, lower) >= 0 || valueOf(lower).has_value() || lower == "million";
}

// The line with everything that is not prose blanked, byte for byte.
std::string proseOf(std::string_view line)
{
    std::string out(line);
    // Directive lines hold no prose at all. They come back as spaces of the same length, not as an
    // empty string, to keep the promise that offsets match.
    if (trim(line).starts_with("%") || trim(line).starts_with("{{#"))
        return std::string(line.size(), ' ');
    const auto blank = [&](size_t from, size_t to) { std::fill(out.begin() + long(from), out.begin() + long(to), ' '); };
    // A placeholder that is never closed blanks the rest of the line.
    for (size_t open = line.find("{{"); open != std::string_view::npos; open = line.find("{{", open + 2)) {
        const size_t close = line.find("}}", open + 2);
        blank(open, close == std::string_view::npos ? line.size() : close + 2);
        if (close == std::string_view::npos)
            break;
    }
    if (line.starts_with("[["))
        if (const size_t close = line.find("]]"); close != std::string_view::npos)
            blank(0, close + 2);
    // Style markup loses its opening and its closing brace but keeps the text between: "{bold
    // white:24 votes}" becomes twelve spaces, "24 votes" and one more space. A brace without a
    // colon after its letters, digits and spaces stays. A backslash makes the loop step over the
    // next character, so an escaped brace is left alone.
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\\') {
            ++i;
        } else if (out[i] == '}') {
            out[i] = ' ';
        } else if (out[i] == '{') {
            size_t j = i + 1;
            while (j < out.size() && (std::isalnum(static_cast<unsigned char>(out[j])) || out[j] == ' '))
                ++j;
            if (j < out.size() && out[j] == ':')
                blank(i, j + 1);
        }
    }
    return out;
}

// Offset and length count bytes, and apply to the original line as well as to its blanked copy.
struct Token {
    size_t offset = 0, length = 0;
};

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Walks the line once and returns the figures from left to right without overlap. Two things are
// carried along: first stays true until something other than a space or bullet has been met, and
// previousWord helps to tell the pronoun "one" from the count.
std::vector<Token> figureTokens(std::string_view line)
{
    const std::string prose = proseOf(line);
    std::vector<Token> out;
    std::string previousWord;
    bool first = true;
    size_t i = 0;
    while (i < prose.size()) {
        const char c = prose[i];
        if (isDigit(c)) {
            size_t j = i;
            // A point, comma or colon belongs to the number only if a digit follows, so "12:30" is
            // one figure while the full stop in "in 1986." stays outside.
            while (j < prose.size() && (isDigit(prose[j]) || ((prose[j] == '.' || prose[j] == ',' || prose[j] == ':') &&
                                                              j + 1 < prose.size() && isDigit(prose[j + 1]))))
                ++j;
            // "1. " opening a line, a list or a form's place is a marker, not a figure.
            size_t before = i;
            while (before > 0 && prose[before - 1] == ' ')
                --before;
            // A number opens if nothing, or something other than a letter or digit, stands before
            // it. In "1. Title" the 1 is therefore a marker, but in "founded in 1986." the letter
            // n comes before the spaces and the year remains a figure.
            const bool opens = first || before == 0 || !std::isalnum(static_cast<unsigned char>(prose[before - 1]));
            const bool section = std::string_view(prose).substr(i, j - i).find('.') != std::string_view::npos;
            const bool marker = opens && j < prose.size() &&
                                (((prose[j] == '.' || prose[j] == ')') && (j + 1 == prose.size() || prose[j + 1] == ' ')) ||
                                 (section && prose[j] == ' '));
            // Takes in the ending of "1st" or "24th". It has to come after the marker test, which
            // looks at the character right behind the digits.
            while (j < prose.size() && isLetter(prose[j]))
                ++j;
            if (!marker)
                out.push_back({i, j - i});
            first = false;
            previousWord.clear();
            i = j;
        } else if (isLetter(c)) {
            size_t j = i;
            while (j < prose.size() && (isLetter(prose[j]) || (prose[j] == '-' && j + 1 < prose.size() && isLetter(prose[j + 1])) ||
                                        prose[j] == '\''))
                ++j;
            const std::string_view word(prose.data() + i, j - i);
            // One figure word among the parts is enough, so "four-channel" needs a claim even
            // though valueOf gives it no number.
            bool figure = false;
            for (std::string_view part : split(word, '-'))
                figure = figure || isFigureWord(part);
            // "the one" and "one by one" hold no count, while "one vote" does. The next word is
            // looked for across spaces only, so punctuation after "one" leaves it empty.
            if (figure && lowerCase(word) == "one") {
                size_t k = j;
                while (k < prose.size() && prose[k] == ' ')
                    ++k;
                size_t e = k;
                while (e < prose.size() && isLetter(prose[e]))
                    ++e;
                const std::string next = lowerCase(std::string_view(prose.data() + k, e - k));
                if (indexIn(kBeforePronounOne, previousWord) >= 0 || next == "another" || next == "by")
                    figure = false;
            }
            if (figure)
                out.push_back({i, j - i});
            previousWord = lowerCase(word);
            first = false;
            i = j;
        } else {
            // Bullets keep first true, so the number in "- 1. Title" still counts as opening the
            // line.
            if (c != ' ')
                first = first && (c == '-' || c == '*');
            ++i;
        }
    }
    return out;
}

// Counts characters by skipping UTF-8 continuation bytes, whose top two bits are 10. A figure
// after a two-byte letter has offset 2 but column 2 as well, for columns start at 1.
int columnOf(std::string_view line, size_t offset)
{
    int column = 1;
    for (size_t i = 0; i < offset && i < line.size(); ++i)
        column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return column;
}

// A claim that readClaims returns has a phrase that isn't empty and either a key or a reason. The
// line is that in the claims file, and matched is set later by checkClaims.
struct Claim {
    std::string phrase;
    std::string key, expected;  // `= key` or `= key is expected`
    std::string reason;         // `: reason`
    int line = 0;
    bool matched = false;
};

// A malformed line is reported and left out, and reading goes on, so one run shows the problems of
// the whole file.
std::vector<Claim> readClaims(std::string_view text, const std::string& name, issue::Diagnostics& diagnostics)
{
    std::vector<Claim> claims;
    LineCursor lines(text);
    std::string_view raw;
    while (lines.next(raw)) {
        const int number = lines.number();
        const std::string_view line = trim(raw);
        if (line.empty() || line.starts_with('#'))
            continue;
        // Without a closing quote, or with nothing between the quotes, the line is refused. An
        // empty phrase would be found in any source line and so count as matched while covering
        // nothing. As the first following quote ends the phrase, it can't contain one.
        const size_t close = line.size() > 1 && line[0] == '"' ? line.find('"', 1) : std::string_view::npos;
        if (close == std::string_view::npos || close == 1) {
            report(diagnostics, {name, number}, "a claim starts with its phrase in double quotes");
            continue;
        }
        Claim claim;
        claim.phrase = line.substr(1, close - 1);
        claim.line = number;
        const std::string_view rest = trim(line.substr(close + 1));
        if (rest.starts_with('=')) {
            const std::string_view body = trim(rest.substr(1));
            // The first " is " parts the key from the value: "production.north-of-sine.rank is 1"
            // gives that key and "1". Without it the whole body is the key and expected stays
            // empty.
            const size_t is = body.find(" is ");
            claim.key = trim(body.substr(0, is));
            if (is != std::string_view::npos)
                claim.expected = trim(body.substr(is + 4));
        } else if (rest.starts_with(':')) {
            claim.reason = trim(rest.substr(1));
        }
        if (claim.key.empty() && claim.reason.empty()) {
            report(diagnostics, {name, number}, "after the phrase: '= FACT', '= FACT is VALUE' or ': REASON'");
            continue;
        }
        claims.push_back(std::move(claim));
    }
    return claims;
}

// Claims with only a reason have nothing to compare and end here. For the others the tests go from
// the strictest form to the loosest, and each reports at most one problem.
void checkAgainstFacts(const Claim& claim, const std::string& name, const Facts& facts, issue::Diagnostics& diagnostics)
{
    if (claim.key.empty())
        return;
    const std::string* fact = facts.find(claim.key);
    const Origin at{name, claim.line};
    if (!fact) {
        report(diagnostics, at, "unknown fact '" + claim.key + "'; `charts facts` lists them");
        return;
    }
    if (!claim.expected.empty()) {
        // Compared as text, so the claims file must write the value just as the fact does.
        if (*fact != claim.expected)
            report(diagnostics, at,
                   "'" + claim.phrase + "' needs " + claim.key + " to be " + claim.expected + ", but it is " + *fact);
        return;
    }
    int number = 0;
    // The fact is a number only if from_chars consumes all of it; "25 votes" is handled as text.
    // The test for an empty fact is needed because the end pointer would match there too.
    const bool numeric = std::from_chars(fact->data(), fact->data() + fact->size(), number).ptr ==
                             fact->data() + fact->size() &&
                         !fact->empty();
    if (!numeric) {
        if (claim.phrase.find(*fact) == std::string::npos)
            report(diagnostics, at, "'" + claim.phrase + "' does not name " + claim.key + ", which is " + *fact);
        return;
    }
    // The first figure that has a value decides, and later ones are not looked at. In "the most
    // points, 24" the word "most" is passed over and 24 is compared.
    for (const Token& t : figureTokens(claim.phrase)) {
        const std::optional<int> value = valueOf(std::string_view(claim.phrase).substr(t.offset, t.length));
        if (!value)
            continue;
        if (*value != number)
            report(diagnostics, at,
                   "'" + claim.phrase + "' says " + std::to_string(*value) + ", but " + claim.key + " is " + *fact);
        return;
    }
    report(diagnostics, at, "'" + claim.phrase + "' has no figure to compare with " + claim.key);
}

}  // namespace

// The text is cut from the line as written, not from the blanked copy or in lower case.
std::vector<Figure> figuresIn(std::string_view line)
{
    std::vector<Figure> out;
    for (const Token& t : figureTokens(line))
        out.push_back({columnOf(line, t.offset), std::string(line.substr(t.offset, t.length))});
    return out;
}

void checkClaims(std::string_view source, const std::string& sourceName, std::string_view claimsText,
                 const std::string& claimsName, const Facts& facts, issue::Diagnostics& diagnostics)
{
    std::vector<Claim> claims = readClaims(claimsText, claimsName, diagnostics);
    LineCursor lines(source);
    std::string_view line;
    while (lines.next(line)) {
        const int number = lines.number();
        // Holds the start and the end, one past the last byte, of each claim phrase in this line.
        std::vector<std::pair<size_t, size_t>> covered;
        for (Claim& claim : claims)
            for (size_t at = line.find(claim.phrase); at != std::string_view::npos; at = line.find(claim.phrase, at + 1)) {
                covered.emplace_back(at, at + claim.phrase.size());
                claim.matched = true;
            }
        for (const Token& t : figureTokens(line)) {
            // One span has to hold the whole figure. In "24 votes" the claim "4 votes" covers
            // bytes 1 to 8, but the figure begins at 0, so it's still reported.
            const bool claimed = std::any_of(covered.begin(), covered.end(), [&](const auto& span) {
                return span.first <= t.offset && t.offset + t.length <= span.second;
            });
            if (!claimed)
                report(diagnostics, {sourceName, number, columnOf(line, t.offset)},
                       "'" + std::string(line.substr(t.offset, t.length)) +
                           "' is a figure with no fact and no claim; write it as {{fact}} or claim it in " +
                           claimsName);
        }
    }
    // This has to wait for the end of the source, as the last line may be the one that matches a
    // claim. A claim that matched nothing is still compared with its fact and can be reported
    // twice.
    for (const Claim& claim : claims) {
        if (!claim.matched)
            report(diagnostics, {claimsName, claim.line}, "'" + claim.phrase + "' is in no line of " + sourceName);
        checkAgainstFacts(claim, claimsName, facts, diagnostics);
    }
}

}  // namespace quarnex::charts
