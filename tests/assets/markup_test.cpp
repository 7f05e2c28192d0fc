/*
 * Pins down how article source becomes rows of text, colour codes, font codes and a rule marker,
 * and which messages bad source gives. Short sources go to parseArticle, which returns an Article
 * and adds its problems to a Diagnostics the caller owns; the rows and formatted messages are then
 * compared literally, so a reworded message or a shifted column has to be changed here too. Later
 * tests hand parsed articles on to the split-word check and its vocabulary, and try the code page
 * 437 and UTF-8 conversions on their own.
 */
#include "issue/cp437.h"
#include "issue/markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnex::issue {
namespace {

// The codes expected for a whole row, since a row's codes run past its text to the page edge:
// fill("141", '1') is 141 and 77 more ones.
std::string fill(std::string head, char filler)
{
    head.resize(kColumns, filler);
    return head;
}

std::vector<std::string> messages(const Diagnostics& diagnostics)
{
    std::vector<std::string> out;
    for (const Diagnostic& d : diagnostics.all())
        out.push_back(formatDiagnostic(d));
    return out;
}

struct StyleCase {
    const char* source;
    const char* text;
    std::string colour;
    std::string font;
    char marker;
};

TEST(Markup, StylesSetColourFaceAndRulePerCharacter)
{
    // A nested style changes just what it names: in {red:a{light:b}c}d, light gives b font 2 but
    // keeps red's colour 4, hence 4441 and 1211. A [[...]] prefix also colours the columns after
    // the text, as D does behind DD4, while a {...} group ends at its brace.
    const StyleCase cases[] = {
        {"plain", "plain", fill("", '1'), fill("", '1'), '0'},
        {"a{red:b}c", "abc", fill("141", '1'), fill("", '1'), '0'},
        {"{dimred:x}{darkred:y}{black:z}", "xyz", fill("56V", '1'), fill("", '1'), '0'},
        {"{palegreen:a}{darkpalegreen:b}{K:c}{9:d}", "abcd", fill("SUK9", '1'), fill("", '1'), '0'},
        {"{light:ab}{bold cyan:c}", "abc", fill("11G", '1'), fill("221", '1'), '0'},
        {"{red:a{light:b}c}d", "abcd", fill("4441", '1'), fill("1211", '1'), '0'},
        {"[[rule4 yellow light]]xy{red:z}", "xyz", fill("DD4", 'D'), fill("222", '2'), '4'},
        {"[[rainbow]]", "", fill("", '1'), fill("", '1'), '8'},
        {"[[rule0, azure]]a", "a", fill("P", 'P'), fill("", '1'), '0'},
        {"\\{x\\}\\\\\\[[y", "{x}\\[[y", fill("", '1'), fill("", '1'), '0'},
        {"%%100 %", "%100 %", fill("", '1'), fill("", '1'), '0'},
        {"caf\xC3\xA9 \xE2\x94\x80\xE2\x95\x90\xE2\x96\x88", "caf\x82 \xC4\xCD\xDB", fill("", '1'), fill("", '1'), '0'},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.source);
        Diagnostics diagnostics;
        const Article article = parseArticle(c.source, "a.txt", diagnostics);
        // The message is built only when the expectation fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(diagnostics.all().empty()) << formatDiagnostic(diagnostics.all().front());
        ASSERT_EQ(article.rows.size(), 2u);
        EXPECT_EQ(article.rows[0].text, c.text);
        EXPECT_EQ(article.rows[0].colour, c.colour);
        EXPECT_EQ(article.rows[0].font, c.font);
        EXPECT_EQ(article.rows[0].marker, c.marker);
    }
}

TEST(Markup, DefaultStyleAppliesToFollowingLinesAndLinePrefixOverridesIt)
{
    Diagnostics diagnostics;
    // Directives and comments give no row: eight source lines make five rows, and the END line is
    // the sixth.
    const Article article = parseArticle("a\n%style green light rule2\nb\n% a comment\n[[red bold]]c\n\n%style white\nd\n",
                                         "a.txt", diagnostics);
    EXPECT_TRUE(diagnostics.all().empty());
    ASSERT_EQ(article.rows.size(), 6u);
    EXPECT_EQ(article.rows[0].colour, fill("", '1'));
    EXPECT_EQ(article.rows[0].marker, '0');
    EXPECT_EQ(article.rows[1].colour, fill("", '7'));
    EXPECT_EQ(article.rows[1].font, fill("", '2'));
    EXPECT_EQ(article.rows[1].marker, '2');
    EXPECT_EQ(article.rows[2].text, "c");
    // The prefix overrides colour and font for its own line but names no rule, so marker 2 still
    // comes from the default.
    EXPECT_EQ(article.rows[2].colour, fill("", '4'));
    EXPECT_EQ(article.rows[2].font, fill("", '1'));
    EXPECT_EQ(article.rows[2].marker, '2');
    EXPECT_EQ(article.rows[3].text, "");
    EXPECT_EQ(article.rows[3].colour, fill("", '7'));
    // "%style white" replaces only the colour; font 2 remains from the earlier light, so a new
    // default builds on the one before.
    EXPECT_EQ(article.rows[4].colour, fill("", '1'));
    EXPECT_EQ(article.rows[4].font, fill("", '2'));
}

TEST(Markup, CompilerAddsTheEndLine)
{
    for (const char* source : {"", "one\n", "one\r\ntwo\r\n", "one\n\n"}) {
        Diagnostics diagnostics;
        const Article article = parseArticle(source, "a.txt", diagnostics);
        const ArticleRow& end = article.rows.back();
        EXPECT_EQ(end.text, "<END>");
        EXPECT_EQ(end.colour, std::string(80, '1'));
        EXPECT_EQ(end.font, std::string(80, '1'));
        EXPECT_EQ(end.marker, '0');
        for (const ArticleRow& row : article.rows) {
            EXPECT_EQ(row.colour.size(), 80u);
            EXPECT_EQ(row.font.size(), 80u);
            EXPECT_EQ(row.text.find('\r'), std::string::npos);
        }
    }
    Diagnostics diagnostics;
    // A final newline closes its line and opens no other: one, two and END make three rows, as do
    // one, a blank row and END.
    EXPECT_EQ(parseArticle("one\r\ntwo\r\n", "a.txt", diagnostics).rows.size(), 3u);
    EXPECT_EQ(parseArticle("one\n\n", "a.txt", diagnostics).rows.size(), 3u);
    // A byte-order mark is dropped, not taken for text.
    const Article marked = parseArticle("\xEF\xBB\xBFone\r\n", "a.txt", diagnostics);
    ASSERT_EQ(marked.rows.size(), 2u);
    EXPECT_EQ(marked.rows[0].text, "one");
    EXPECT_FALSE(diagnostics.hasErrors());
}

TEST(Markup, ErrorsNameFileLineAndColumn)
{
    // Columns count characters, not bytes, and markup counts too. In the last case two box lines
    // and {red: take columns 1 to 7, so the euro sign is at 8 although 11 bytes come before it.
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"ok\nx{purple:y}", "a.txt:2:3: unknown style 'purple'"},
        {"ab{red:c", "a.txt:1:3: '{' is not closed on this line"},
        {"ab{red c}", "a.txt:1:3: '{' needs a style list and ':' before its text, as in {red:text}; write '\\{' for a brace"},
        {"abc}", "a.txt:1:4: '}' without '{'; write '\\}' for a brace"},
        {"a{:b}", "a.txt:1:3: empty style list"},
        {"a{rule4:b}", "a.txt:1:3: a rule belongs to a whole line; put 'rule4' in the line's [[...]]"},
        {"[[rule9]]x", "a.txt:1:3: unknown style 'rule9'"},
        {"[[red x", "a.txt:1:1: '[[' needs a closing ']]'; write '\\[' for a bracket"},
        {"\xC3\xA9\xE2\x82\xAC", "a.txt:1:2: character U+20AC '\xE2\x82\xAC' has no code page 437 equivalent"},
        {"ab\tc", "a.txt:1:3: control character U+0009 cannot be shown; use spaces"},
        {"ab\xC3(", "a.txt:1:3: invalid UTF-8"},
        {"a\\n", "a.txt:1:2: unknown escape; write '\\\\' for a backslash"},
        {"%title x", "a.txt:1:2: unknown directive; '%style' sets the default style, '%wrap' and '%end' enclose paragraphs "
                     "to be wrapped, '%clip' and '%end' lines cut at the page edge on purpose, '% ' starts a comment "
                     "and '%%' a line beginning with '%'"},
        {"%style bright", "a.txt:1:8: unknown style 'bright'"},
        {"[[red]]<END> of it", "a.txt:1:8: a line may not begin with \"<END>\": the compiler adds the END line itself"},
        {"\xE2\x94\x80\xE2\x94\x80{red:\xE2\x82\xAC}", "a.txt:1:8: character U+20AC '\xE2\x82\xAC' has no code page 437 equivalent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Diagnostics diagnostics;
        const Article article = parseArticle(c.source, "a.txt", diagnostics);
        EXPECT_TRUE(diagnostics.hasErrors());
        // Equality with a single message also shows that one error does not bring on others, such
        // as a stray '}' after an unknown style.
        ASSERT_EQ(messages(diagnostics), std::vector<std::string>{c.message});
        for (const ArticleRow& row : article.rows) {
            EXPECT_EQ(row.colour.size(), 80u);
            EXPECT_EQ(row.font.size(), 80u);
        }
    }
}

TEST(Markup, ReportsEveryErrorOfAFile)
{
    Diagnostics diagnostics;
    parseArticle("{x:a}\nfine\n}b\n", "a.txt", diagnostics);
    EXPECT_EQ(messages(diagnostics),
              (std::vector<std::string>{"a.txt:1:2: unknown style 'x'", "a.txt:3:1: '}' without '{'; write '\\}' for a brace"}));
}

TEST(Markup, DiagnosticsStopAtTheirBoundsAndCountTheRest)
{
    // One bad character a line: 1000 errors in one file, then 10 in each of 30 files.
    Diagnostics diagnostics;
    std::string lines;
    for (int i = 0; i < 10; ++i)
        lines += "}\n";
    std::string garbage;
    for (int i = 0; i < 1000; ++i)
        garbage += "}\n";
    // A file gets 20 messages; the other 980 are folded into one line, placed at the first one
    // left out.
    parseArticle(garbage, "a.txt", diagnostics);
    for (int file = 0; file < 30; ++file)
        parseArticle(lines, "b" + std::to_string(file) + ".txt", diagnostics);
    const std::vector<std::string> found = messages(diagnostics);
    // Two summary lines come on top of kPerRun without using it up: the one for a.txt at index 20
    // and the one for the run at the end. The parses share one Diagnostics because the bound for a
    // run adds up over files.
    ASSERT_EQ(found.size(), size_t(Diagnostics::kPerRun) + 2);
    EXPECT_TRUE(diagnostics.hasErrors());
    EXPECT_EQ(found[19], "a.txt:20:1: '}' without '{'; write '\\}' for a brace");
    EXPECT_EQ(found[20], "a.txt:21:1: 980 more problems in this file left unsaid");
    EXPECT_EQ(found[21], "b0.txt:1:1: '}' without '{'; write '\\}' for a brace");
    // 20 from a.txt and 180 from b0..b17; b18..b29 are only counted.
    EXPECT_EQ(found.back(), "b18.txt:1:1: 120 more problems left unsaid");
}

TEST(Markup, LongLineIsAWarningAndKeepsAllItsCharacters)
{
    Diagnostics diagnostics;
    // The prefix fills source columns 1 to 7 and the 80 visible characters 8 to 87, so the warning
    // points at 88, the first one not shown.
    const Article article = parseArticle("[[red]]" + std::string(153, 'x'), "a.txt", diagnostics);
    EXPECT_FALSE(diagnostics.hasErrors());
    EXPECT_EQ(messages(diagnostics),
              std::vector<std::string>{"a.txt:1:88: warning: line is 153 characters long; only the first 80 are shown"});
    // Text keeps its full length while the codes stop at 80, so the text's size is no bound for
    // indexing colour or font.
    EXPECT_EQ(article.rows[0].text.size(), 153u);
    EXPECT_EQ(article.rows[0].colour, std::string(80, '4'));
}

TEST(Markup, ClipBlockCutsLongLinesWithoutAWarning)
{
    Diagnostics diagnostics;
    const Article article =
        parseArticle("%clip\n[[red]]" + std::string(153, 'x') + "\n%end\n" + std::string(81, 'y'), "a.txt", diagnostics);
    EXPECT_EQ(messages(diagnostics),
              std::vector<std::string>{"a.txt:4:81: warning: line is 81 characters long; only the first 80 are shown"});
    ASSERT_EQ(article.rows.size(), 3u);
    EXPECT_EQ(article.rows[0].text, std::string(153, 'x'));
    EXPECT_EQ(article.rows[0].colour, std::string(80, '4'));
}

TEST(Markup, ArticleFitsInFiveThousandRows)
{
    std::string fits;
    for (int i = 0; i < 4999; ++i)
        fits += "x\n";
    Diagnostics ok;
    EXPECT_EQ(parseArticle(fits, "a.txt", ok).rows.size(), 5000u);
    EXPECT_FALSE(ok.hasErrors());

    Diagnostics tooLong;
    // 4999 lines and END fill the 5000 rows. Two lines too many give one error, at the first that
    // does not fit.
    parseArticle(fits + "x\ny\n", "a.txt", tooLong);
    EXPECT_EQ(messages(tooLong),
              std::vector<std::string>{"a.txt:5000:1: article has more than 4999 lines; with its END line it must fit in 5000 rows"});
}

// Leaves out the last row, the END line. Writing i + 1 < size() instead of i < size() - 1 keeps an
// empty list from wrapping around to a huge bound.
std::vector<std::string> texts(const Article& article)
{
    std::vector<std::string> out;
    for (size_t i = 0; i + 1 < article.rows.size(); ++i)
        out.push_back(article.rows[i].text);
    return out;
}

// Words of five letters with a space between: thirteen of them fill 77 columns.
std::string words(int count, const char* word = "abcde")
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += std::string(i ? " " : "") + word;
    return out;
}

TEST(MarkupWrap, JoinsParagraphsAndWrapsThemAtWordBoundaries)
{
    const std::string row13 = words(13);  // 77 characters; one more word would need 83
    // A label hangs its width on the rows after it: "  1.  " takes 6 columns and 12 words 71,
    // which makes 77; a 13th word would need 83, so it moves down behind 6 spaces. "a) " and 13
    // words fill exactly 80 and stay together. A source line break becomes one space, while a
    // blank line or a new label starts another paragraph. 1.1 counts as a label, 2026 and 3.5kg do
    // not.
    const struct {
        std::string source;
        std::vector<std::string> rows;
    } cases[] = {
        {"%wrap\none\ntwo  three\n%end", {"one two  three"}},
        {"%wrap\n" + words(13) + " " + words(2, "wxyz") + "\n%end", {row13, "wxyz wxyz"}},
        {"%wrap\n" + words(13) + " xy\n%end", {row13 + " xy"}},
        {"%wrap\n" + words(7) + "\n" + words(8) + "\n\n" + "next\n%end", {row13, "abcde abcde", "", "next"}},
        {"%wrap\n  " + words(14) + "\n%end", {"  " + words(13), "  abcde"}},
        {"%wrap\n  1.  " + words(13) + "\n%end", {"  1.  " + words(12), "      abcde"}},
        {"%wrap\n  {bold yellow:2)  }" + words(13) + "\n%end", {"  2)  " + words(12), "      abcde"}},
        {"%wrap\na) " + words(14) + "\n%end", {"a) " + words(13), "   abcde"}},
        {"%wrap\n    - " + words(13) + "\n%end", {"    - " + words(12), "      abcde"}},
        {"%wrap\n* one\n* two\ncontinued\n%end", {"* one", "* two continued"}},
        {"%wrap\n\xC2\xB7 " + words(14) + "\n%end", {"\xFA " + words(13), "  abcde"}},
        {"%wrap\n1. one\n2) two\n%end", {"1. one", "2) two"}},
        {"%wrap\n  {bold yellow:4.12    }" + words(13) + "\n%end", {"  4.12    " + words(11), "          " + words(2)}},
        {"%wrap\n1.1 one\n1.2. two\n2026 three\n3.5kg four\n%end", {"1.1 one", "1.2. two 2026 three 3.5kg four"}},
        {"%wrap\n  {bold orange:3. HEAD}\n[[rule4]]\ntext\n%end\nkept  as  is", {"  3. HEAD", "", "text", "kept  as  is"}},
        {"%wrap\n" + std::string(100, 'x') + "\n%end", {std::string(80, 'x'), std::string(20, 'x')}},
        {"%wrap\n%%100 % of\n%end", {"%100 % of"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Diagnostics diagnostics;
        const Article article = parseArticle(c.source, "a.txt", diagnostics);
        EXPECT_TRUE(diagnostics.all().empty()) << formatDiagnostic(diagnostics.all().front());
        EXPECT_EQ(texts(article), c.rows);
        for (const ArticleRow& row : article.rows) {
            // Wrapping leaves no row past the page edge, even for a word of 100 letters, which is
            // cut into 80 and 20.
            EXPECT_LE(row.text.size(), 80u);
            EXPECT_EQ(row.colour.size(), 80u);
            EXPECT_EQ(row.font.size(), 80u);
        }
    }
}

TEST(MarkupWrap, StyleRunsGoOnAcrossTheBreak)
{
    // A red run from word 12 to word 15 is cut by the break after word 13, and a light run is
    // opened on one source line and closed on the next.
    Diagnostics diagnostics;
    // Columns count from 0 here: words 1 to 11 end at 64, the red words 12 and 13 take 66 to 76,
    // and words 14 and 15 take 0 to 10 of the next row.
    const Article article = parseArticle("%style rule2 green\n%wrap\n" + words(11) + " {red:" + words(4) +
                                             "} {light:abcde\nabcde} end\n%end",
                                         "a.txt", diagnostics);
    EXPECT_TRUE(diagnostics.all().empty());
    ASSERT_EQ(texts(article), (std::vector<std::string>{words(13), words(4) + " end"}));
    const ArticleRow& first = article.rows[0];
    const ArticleRow& second = article.rows[1];
    EXPECT_EQ(first.colour.substr(60, 17), std::string(6, '7') + std::string(11, '4'));
    EXPECT_EQ(first.colour.substr(77), std::string(3, '7'));
    EXPECT_EQ(second.colour.substr(0, 12), std::string(11, '4') + "7");
    // The newline inside the light group became a space in the group's font, so the run is 5 + 1 +
    // 5 columns, 12 to 22.
    EXPECT_EQ(second.font.substr(12, 11), std::string(11, '2'));
    EXPECT_EQ(second.font.substr(23), std::string(57, '1'));
    EXPECT_EQ(first.marker, '2');
    EXPECT_EQ(second.marker, '2');
}

TEST(MarkupWrap, ErrorsPointAtTheSourceLine)
{
    // Positions refer to the source, not to the joined paragraph, and a block left open is
    // reported at its opening line. A nested opener is refused without ending the outer block: the
    // %end after it raises no second message. Inside %wrap a brace may stay open over a line
    // break, so its limit is the paragraph.
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"%end", "a.txt:1:1: '%end' without '%wrap' or '%clip'"},
        {"a\n%wrap\nb", "a.txt:2:1: '%wrap' is not closed; end the paragraphs with '%end'"},
        {"a\n%clip\nb", "a.txt:2:1: '%clip' is not closed; end the cut lines with '%end'"},
        {"%wrap\n%wrap\n%end", "a.txt:2:1: '%wrap' inside a '%wrap' block; end the first with '%end'"},
        {"%wrap\n%clip\n%end", "a.txt:2:1: '%clip' inside a '%wrap' block; end the first with '%end'"},
        {"%clip\n%wrap\n%end", "a.txt:2:1: '%wrap' inside a '%clip' block; end the first with '%end'"},
        {"%wrap\none\n  two {purple:x}\n%end", "a.txt:3:8: unknown style 'purple'"},
        {"%wrap\none {red:two\nthree\n%end", "a.txt:2:5: '{' is not closed in this paragraph"},
        {"%wrap\n<END> here\n%end", "a.txt:2:1: a line may not begin with \"<END>\": the compiler adds the END line itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Diagnostics diagnostics;
        parseArticle(c.source, "a.txt", diagnostics);
        EXPECT_EQ(messages(diagnostics), std::vector<std::string>{c.message});
    }
}

TEST(SplitWords, WarnAboutWordsBrokenAcrossRows)
{
    const std::vector<std::string> vocabulary = {"and", "handwriting", "images", "the"};
    // In the first three cases the vocabulary plays no part, as it has no xyz: a full row and a
    // lower-case start are enough, and a leading space or a capital clears the row. In the others,
    // indentation and a full stop do not keep the pieces from being joined.
    const struct {
        std::string source;
        bool warns;
    } cases[] = {
        {std::string(79, ' ') + "x\nyz", true},                     // a letter in column 80, a lower-case letter next
        {std::string(79, ' ') + "x\n yz", false},
        {std::string(79, ' ') + "x\nYz", false},
        {"good the h\n      andwriting.", true},                    // the pieces make a word of the issue
        {"three disc i\n  mages", true},
        {"good the\nhandwriting", false},                           // an ordinary wrap
        {"the hand\nand", false},                                   // "handand" is no word
        {"the handwriting.\nand", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // The parse gets its own Diagnostics, so its messages cannot be counted as split-word
        // warnings.
        Diagnostics parse;
        const Article article = parseArticle(c.source, "a.txt", parse);
        Diagnostics diagnostics;
        checkSplitWords(article, vocabulary, diagnostics);
        EXPECT_EQ(!diagnostics.all().empty(), c.warns);
        for (const Diagnostic& d : diagnostics.all()) {
            EXPECT_TRUE(d.warning);
            EXPECT_EQ(d.line, 2);
        }
    }
}

TEST(SplitWords, VocabularyLeavesOutWordsAtRowBreaks)
{
    Diagnostics diagnostics;
    // A word beside a row break may be half of a split one, so "here", "the", "h" and "andwriting"
    // are left out; otherwise such a piece could pass for a word in the split check. "Some" has no
    // row before it and is kept, in lower case.
    const Article article = parseArticle("Some handwriting here\nthe h\nandwriting", "a.txt", diagnostics);
    EXPECT_EQ(vocabulary({&article}), (std::vector<std::string>{"handwriting", "some"}));
}

TEST(Cp437, EveryCodeFromSpaceUpRoundTripsThroughUnicode)
{
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would not
    // end.
    for (int b = 0x20; b <= 0xFF; ++b) {
        std::string utf8;
        appendUtf8(utf8, cp437ToUnicode(uint8_t(b)));
        char32_t c = 0;
        ASSERT_EQ(decodeUtf8(utf8, 0, c), int(utf8.size()));
        EXPECT_EQ(unicodeToCp437(c), uint8_t(b)) << b;
    }
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);
    EXPECT_EQ(unicodeToCp437(U'\t'), std::nullopt);
    EXPECT_EQ(unicodeToCp437(U'\u263A'), std::nullopt);  // a control picture: not drawable
}

TEST(Cp437, RejectsMalformedUtf8)
{
    // In order: a continuation byte without a lead, a lead without its continuation, an overlong
    // slash, the surrogate U+D800, a value above U+10FFFF, and a three-byte sequence cut after
    // two. The decoder answers 0 for these, so a caller that steps by the result must handle 0 or
    // it would stand still.
    const char* bad[] = {"\x80", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"};
    for (const char* text : bad) {
        char32_t c = 0;
        EXPECT_EQ(decodeUtf8(text, 0, c), 0) << text;
    }
}

}  // namespace
}  // namespace quarnex::issue
