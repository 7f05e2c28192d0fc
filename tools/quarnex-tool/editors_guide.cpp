/*
 * Builds the README text for a new issue folder in two parts. The fixed guide is copied first,
 * with the folder's name put in at each placeholder, and then one stretch of the built-in issue's
 * README, cut out between two headings, is appended. The guide refers to markup described "below",
 * so the appended stretch is what completes it. Nothing here touches the disk: the caller supplies
 * both inputs and writes the result.
 */
#include "tools/quarnex-tool/editors_guide.h"

namespace quarnex::tool {
namespace {

// {DIR} stands for the folder's name.
constexpr std::string_view kGuide = R"(# The next issue of QUARNEX

This folder is a whole issue of the magazine, made from the one built into your copy of
QUARNEX. Everything a reader sees and hears is in here as plain files: change them, watch
the magazine change as you save, and send the finished issue out as one file.

## Keep it open while you write

    quarnex --window --issue {DIR}

The magazine shows this folder and follows every save: an article stays at the page and
line you were reading, texts, skins and fonts change at once, a tune or module you replaced
starts again. When a save has a mistake, the magazine keeps the last good version on screen
and lists the first errors in a red panel at the foot of the picture (all of them in the
terminal), each as `file:line:column: what is wrong`. Fix it, save, and the panel goes.

## What to change first

1. `issue.txt`, the manifest: the issue title (`title`), the release date (`release`,
   DD-MM-YYYY), the issue number and date in the intro (`intro.5`, `intro.6`), and the
   scroll text (`scroll.1` and on). The comments in the file explain every key.
2. `articles/11-editorial.txt`: this issue's editorial. Every article is one text file;
   `issue.txt` says which file is which article (`article.1` .. `article.20`) and what its
   menu entry reads (`menu.1` .. `menu.20`).
3. Articles you have nothing for this time: hide their menu entries with
   `menu.N.enabled = no` rather than leave last issue's text in place.
4. The charts (articles 1 to 9) are plain articles here: write this month's figures into
   them directly.
5. The credits: who wrote, drew and composed this issue, in the credits article, the scroll
   text and the song titles and composers (`song.1.title`, `song.1.composer`, ...).
6. Pictures and music, if you have new ones: a skin (`skins/`), a font (`fonts/`), an intro
   tune (`tunes/`, PSID) or a reader module (`modules/`, XM) is replaced by a file of the
   same kind and size (see Files below). Keep the file name, or change it in `issue.txt`.

## Check it

    quarnex-tool validate {DIR}             every error and warning, then a count
    quarnex-tool article 11 --issue {DIR}   an article in the terminal, in its colours
    quarnex-tool page 11 --issue {DIR} -o page.png
                                            the reader screen with that article, as a picture

Before you ship, read every enabled article once in the magazine, in both skins (F1, F2),
and listen to each module from the music buttons. `validate` must end with 0 errors; read
its warnings too (a line longer than the page, a word broken at the edge).

## Ship it

    quarnex-tool pack {DIR} --issue-file -o {DIR}.qnx
                                    one issue file for readers who have QUARNEX installed:
                                    they open it with a double-click or `quarnex {DIR}.qnx`
    quarnex-tool pack {DIR} -o quarnex-{DIR}
                                    one program that carries the issue, for readers who
                                    have nothing installed (on Windows, name it .exe)
    quarnex-tool pack {DIR} --web -o {DIR}.html
                                    one web page that carries the issue, for an archive
    quarnex-tool export {DIR} --html edition/ --text text/
                                    the words of the issue for archives and screen readers

Nothing is written while the issue has errors. A copy that was damaged on its way to the
reader says so and does not start, so readers never see the wrong issue. Keep this folder:
it is the start of the issue after this one.

## Files

    issue.txt          the manifest: titles, menus, ticker, intro texts and every file below
    articles/*.txt     one file per article, UTF-8 text with the markup below
    skins/*.png        the two reader skins, 800 x 600, 8-bit palette (indexed colour)
    fonts/glyphs.png   the text font, 2048 x 28, 8-bit palette
    fonts/bigfont.png  the intro font, 1888 x 32, 8-bit palette (black and white)
    tunes/*.sid        twelve PSID tunes for the intro
    modules/*.xm       four XM modules for the reader

A skin must leave the page area and the menu panel in its darkest colour and draw the
buttons where they are now.

If you write music as scores rather than in a tracker, `quarnex-gen` (installed with the
magazine; `man quarnex-gen`) compiles them: `quarnex-gen modules SCORE modules/NAME.xm`
for a reader module, `quarnex-gen tunes SCORE.txt -o tunes/NAME.sid` for an intro tune
(with the cc65 package installed).

)";

// Where the kept part of the reference starts, and the first section after it that is about
// the source tree rather than the folder's files.
constexpr std::string_view kReferenceStart = "## The manifest";
// The leading newline ties the match to the start of a line, so the same words inside a sentence
// or a ### heading do not end the copy early. The cut falls before that newline, so a blank line
// ahead of the heading is dropped too.
constexpr std::string_view kReferenceEnd = "\n## Module scores";

}  // namespace

// Pass a bare name, not a path: the guide joins it to other text, so issue51 gives quarnex-issue51
// and issue51.qnx, and a slash would change where those commands write. Placeholders inside
// reference are not replaced. The result owns its characters, so neither view has to outlive the
// call.
std::string editorsGuide(std::string_view folder, std::string_view reference)
{
    std::string guide;
    // Here at is the first character of kGuide not yet copied. In "pack {DIR} -o" the mark is 5,
    // so five characters are copied, the name follows, and at becomes 10.
    for (size_t at = 0; at < kGuide.size();) {
        const size_t mark = kGuide.find("{DIR}", at);
        // After the last placeholder mark is npos, and substr cuts the huge count to what is left,
        // so the tail is copied before the loop ends.
        guide += kGuide.substr(at, mark - at);
        if (mark == std::string_view::npos)
            break;
        guide += folder;
        // 5 is the length of {DIR} and must change with it. The search goes on in kGuide, not in
        // the result, so a folder name containing the placeholder is not expanded again.
        at = mark + 5;
    }
    const size_t start = reference.find(kReferenceStart);
    if (start != std::string_view::npos) {
        // Searching from start keeps end - start from wrapping below zero. Without an end heading,
        // everything from start on is kept.
        const size_t end = reference.find(kReferenceEnd, start);
        guide += reference.substr(start, end == std::string_view::npos ? end : end - start);
    }
    return guide;
}

}  // namespace quarnex::tool
