// quarnex-tool article ARTICLE [--issue DIR]: prints an article in a terminal with 24-bit
// colours as the reader's colour table gives them. ARTICLE is a number 1..20 of the issue
// or the path of an article file.
#include "issue/cp437.h"
#include "issue/issue.h"
#include "issue/issue_sources.h"
#include "issue/manifest.h"
#include "tools/quarnex-tool/commands.h"
#include "tools/quarnex-tool/files.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace quarnex::tool {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

// 64 MiB, passed to readFile as the limit for files on disk; built-in sources are copied without
// it.
constexpr size_t kMaxFileBytes = 64 << 20;

// The files of the issue shown: a folder, or the sources of the built-in issue.
class IssueFiles {
public:
    // The folder of --issue; else the current folder when it holds an issue.txt; else the
    // built-in issue, wherever the command runs.
    explicit IssueFiles(const Invocation& args)
    {
        // The error_code overload reports a failed lookup through ec instead of throwing, and the
        // failure then counts as having no issue.txt.
        std::error_code ec;
        if (args.has("issue"))
            dir_ = args.text("issue");
        else if (fs::is_regular_file("issue.txt", ec))
            dir_ = ".";
    }

    // A file named by the issue's manifest: in a folder it must lie inside it.
    bool read(const std::string& name, std::vector<uint8_t>& bytes, std::string& error) const
    {
        // An empty dir_ selects the built-in sources, where the name must match a source's path
        // exactly.
        if (dir_.empty()) {
            for (const issue::IssueSourceFile& source : issue::builtInIssueSources())
                if (source.path == name) {
                    bytes.assign(source.bytes.begin(), source.bytes.end());
                    return true;
                }
            error = "the built-in issue has no file '" + name + "'";
            return false;
        }
        const fs::path path = dir_ / name;
        std::error_code ec;
        // Only an existing path is checked against the folder; a missing one is left to readFile
        // to report.
        if (fs::exists(path, ec) && !issue::resolvesInside(path, dir_)) {
            error = "'" + path.string() + "' leads outside the issue folder";
            return false;
        }
        return readFile(path, kMaxFileBytes, bytes, error);
    }

    // The file as messages name it.
    std::string where(const std::string& name) const
    {
        // For messages only: the built-in form is a label, not a path that can be opened.
        return dir_.empty() ? "built-in issue:" + name : (dir_ / name).string();
    }

private:
    fs::path dir_;  // empty: the built-in issue
};

std::string_view asText(const std::vector<uint8_t>& bytes)
{
    // The view borrows the bytes, so it holds only until the vector is changed or destroyed; run
    // uses one vector for both the manifest and the article.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

int colourIndex(char code)
{
    // Codes give indices 1 to 31: '9' is 9, 'A' is 10 and 'V' is 31. Any other character gives 1,
    // which tint leaves as the base colour.
    if (code >= '1' && code <= '9')
        return code - '0';
    if (code >= 'A' && code <= 'V')
        return code - 'A' + 10;
    return 1;
}

// Rounds by the current floating-point mode, by default halves to even, so 2.5 gives 2.
int nearest(double v) { return int(std::nearbyint(v)); }

// The reader's colour table entry for a glyph pixel of colour base and colour index c.
Rgb tint(Rgb base, int c)
{
    if (c >= 31)
        return {0, 0, 0};
    // Indices 1 to 30 form ten groups of three: (c - 1) / 3 picks the channel mix and (c - 1) % 3
    // divides the base by 1, 1.5 or 2. With base (196, 194, 196), c = 5 falls in group 1 with
    // divisor 1.5 and gives (130, 0, 0).
    const double f = 1.0 + 0.5 * ((c - 1) % 3);
    const int r = int(std::floor(base.r / f)), g = int(std::floor(base.g / f)), b = int(std::floor(base.b / f));
    switch ((c - 1) / 3) {
    case 0: return {r, g, b};
    case 1: return {r, 0, 0};
    case 2: return {0, g, 0};
    case 3: return {0, 0, b};
    case 4: return {r, g, 0};
    case 5: return {0, g, b};
    case 6: return {r, 0, b};
    case 7: return {r, nearest(g * 0.7), nearest(b * 0.3)};
    case 8: return {nearest(r * 0.3), nearest(g * 0.7), b};
    default: return {nearest(r * 0.7), g, nearest(b * 0.7)};
    }
}

// The colour most of a face's glyph pixels have in the issue's glyph sheet.
std::array<Rgb, 3> faceColours(const issue::PaletteImage& sheet)
{
    // Entry 0 is filler so that a face digit can index the array. The greys stay when a face has
    // no pixels to count or the sheet has another size, as the empty default image does.
    std::array<Rgb, 3> colours = {Rgb{196, 194, 196}, Rgb{196, 194, 196}, Rgb{196, 194, 196}};
    if (sheet.width != 2048 || sheet.height != 28)
        return colours;
    for (int face = 1; face <= 2; ++face) {
        // Face 1 is counted over rows 0 to 11 and face 2 over rows 14 to 25, leaving out the last
        // two rows of each band. Index 0 is not counted.
        std::map<int, int> counts;
        for (int y = (face - 1) * 14; y < (face - 1) * 14 + 12; ++y)
            for (int x = 0; x < sheet.width; ++x)
                if (const int v = sheet.pixels[size_t(y) * sheet.width + x])
                    ++counts[v];
        // The map runs in ascending index order and the comparison is strict, so the lowest index
        // wins a tie.
        int best = 0, bestCount = 0;
        for (const auto& [v, count] : counts)
            if (count > bestCount)
                best = v, bestCount = count;
        if (bestCount)
            colours[face] = {sheet.palette[3 * best], sheet.palette[3 * best + 1], sheet.palette[3 * best + 2]};
    }
    return colours;
}

Rgb ruleColour(char marker, int column)
{
    static const Rgb kSolid[] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                                 {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    // The digit indexes the table directly, so '4' gives blue.
    if (marker >= '1' && marker <= '7')
        return kSolid[marker - '0'];
    // Three sine waves of differing frequency and phase make the colour drift along the line. Each
    // channel stays within 1 to 249; red at column 0 is 0 * 124 + 125 = 125.
    const double t = column * 9.0;
    return {nearest(std::sin(t * 0.01) * 124 + 125), nearest(std::sin(t * 0.012 + 0.96) * 124 + 125),
            nearest(std::sin(t * 0.013 + 2.47) * 124 + 125)};
}

// Appends the escape for a colour and weight unless it is the one already set.
void setStyle(std::string& out, std::string& current, bool bold, Rgb c)
{
    // 48 bytes hold the longest result: 14 fixed characters, three ints of up to 11 characters and
    // the terminating null.
    char escape[48];
    // The leading 0 resets earlier attributes, so bold does not carry over into a style without
    // it.
    std::snprintf(escape, sizeof escape, "\x1b[%s;38;2;%d;%d;%dm", bold ? "0;1" : "0", c.r, c.g, c.b);
    if (current != escape) {
        current = escape;
        out += escape;
    }
}

void printArticle(const issue::Article& article, const std::array<Rgb, 3>& faces)
{
    for (const issue::ArticleRow& row : article.rows) {
        if (row.text == issue::kEndLine)
            break;
        // The remembered style starts empty on each row because the previous row ended with a
        // reset; if it were kept, an equal style would be skipped and the text left uncoloured.
        std::string out, current;
        const bool ruled = row.marker >= '1' && row.marker <= '8';
        // Text past column 80 is cut. A ruled row is filled to 80 columns, so five characters of
        // text are followed by 75 cells of rule, while a plain row ends with its text.
        const size_t shown = std::min(row.text.size(), size_t(issue::kColumns));
        const size_t width = ruled ? size_t(issue::kColumns) : shown;
        for (size_t k = 0; k < width; ++k) {
            // Only ruled rows run past their text, and the space substituted there sends them to
            // the rule branch before the face is looked at.
            const char face = k < shown ? row.font[k] : '1';
            const uint8_t byte = k < shown ? uint8_t(row.text[k]) : ' ';
            if (ruled && byte == ' ') {
                setStyle(out, current, false, ruleColour(row.marker, int(k)));
                issue::appendUtf8(out, U'\u2500');
            } else if (face != '1' && face != '2') {
                // Other faces show nothing, but a space keeps the following characters in their
                // columns.
                out += ' ';
            } else {
                setStyle(out, current, face == '1', tint(faces[face - '0'], colourIndex(row.colour[k])));
                issue::appendUtf8(out, issue::cp437ToUnicode(byte));
            }
        }
        out += "\x1b[0m\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
}

int run(const Invocation& args)
{
    // runCommand checks the operand count before calling run, so operand 0 exists.
    const std::string& which = args.operands()[0];
    const IssueFiles issueFiles(args);

    // The manifest gives the article's file and the glyph sheet whose colours the faces have.
    issue::Diagnostics diagnostics;
    issue::PaletteImage sheet;
    issue::Manifest manifest;
    std::vector<uint8_t> bytes;
    std::string error;
    // A failure is not final yet, since an article given by path needs no manifest. The error is
    // kept for the case where ARTICLE is a number.
    const bool haveManifest = issueFiles.read("issue.txt", bytes, error);
    if (haveManifest) {
        manifest = issue::parseManifest(asText(bytes), issueFiles.where("issue.txt"), diagnostics);
        std::vector<uint8_t> png;
        std::string ignored;
        // A sheet that is missing or cannot be decoded does not stop the command, as it affects
        // only the colours.
        if (manifest.glyphSheet.given() && issueFiles.read(manifest.glyphSheet.value, png, ignored))
            issue::decodePalettePng(png, sheet, ignored);
    }

    fs::path file = which;
    int number = 0;
    // The operand is a number only if all of it parses: "7" is article 7, while "7.txt" and digits
    // too large for an int are taken as paths. A file named "7" can be given as "./7".
    const auto [end, ec] = std::from_chars(which.data(), which.data() + which.size(), number);
    if (ec == std::errc() && end == which.data() + which.size()) {
        if (number < 1 || number > kArticleCount)
            return args.usageError("ARTICLE must be a number from 1 to 20 or an article file, not '" + which + "'");
        if (!haveManifest)
            return args.fail(error);
        if (!manifest.article[number].given()) {
            // The manifest's problems are printed only here, where they may explain why the
            // article has no file.
            for (const issue::Diagnostic& d : diagnostics.all())
                std::fprintf(stderr, "%s\n", issue::formatDiagnostic(d).c_str());
            return args.fail(issueFiles.where("issue.txt") + " names no file for article " + std::to_string(number));
        }
        file = issueFiles.where(manifest.article[number].value);
        if (!issueFiles.read(manifest.article[number].value, bytes, error))
            return args.fail(error);
    } else if (!readFile(file, kMaxFileBytes, bytes, error)) {
        return args.fail(error);
    }
    // Kept apart from the manifest's diagnostics, so that only the article's own errors decide the
    // exit status.
    issue::Diagnostics articleDiagnostics;
    const issue::Article article = issue::parseArticle(asText(bytes), file.string(), articleDiagnostics);
    for (const issue::Diagnostic& d : articleDiagnostics.all())
        std::fprintf(stderr, "%s\n", issue::formatDiagnostic(d).c_str());
    printArticle(article, faceColours(sheet));
    // The article is shown even when it has errors. Flushing first puts its text out before the
    // failure message on stderr.
    std::fflush(stdout);
    if (articleDiagnostics.hasErrors())
        return args.fail("'" + file.string() + "' has errors");
    return kSuccess;
}

constexpr OptionSpec kOptions[] = {
    {0, "issue", "DIR", "the issue folder (default: the current folder when it holds an\n"
                        "issue.txt, otherwise the built-in issue)"},
};

}  // namespace

const CommandSpec kArticleCommand = {
    "article", "ARTICLE", 1, 1, "show an article in the terminal, in its colours",
    "Prints an article with its colours, faces and rules as 24-bit terminal colours.\n"
    "ARTICLE is a number from 1 to 20 of the issue, or the path of an article file.",
    kOptions, run,
};

}  // namespace quarnex::tool
