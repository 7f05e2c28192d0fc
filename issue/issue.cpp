/*
 * Reads an issue folder into an Issue: issue.txt is parsed into a Manifest, then the texts,
 * articles and binary files its entries name are loaded and checked. One Loader carries the
 * manifest, the growing issue and the diagnostics through these steps, so the manifest must be in
 * place before a load method runs. A problem is reported and loading goes on, except when
 * issue.txt itself cannot be read. The returned issue may therefore be partly filled, and the
 * diagnostics tell whether it is usable.
 */
#include "issue/issue.h"

#include "issue/skin_geometry.h"
#include "platform/files.h"
#include "sid/psid.h"
#include "issue/manifest.h"
#include "xm/loader.h"

#include <algorithm>
#include <cctype>

namespace quarnex::issue {
namespace {

// No file of an issue comes near this; a larger one is refused before it is read.
constexpr size_t kMaxFileBytes = size_t(64) << 20;
// Five thousand rows of marked-up text stay far below this; a larger article is refused with
// one line, so a save of garbage never stalls a live reload.
constexpr size_t kMaxArticleBytes = size_t(1) << 20;

// Reads a file of the issue folder dir: a regular file inside the folder (links followed)
// of at most kMaxFileBytes. Returns an empty string, or what is wrong.
std::string readFile(const std::filesystem::path& path, const std::filesystem::path& dir, std::vector<uint8_t>& bytes,
                     size_t maxBytes = kMaxFileBytes)
{
    // This check comes first because resolvesInside also fails for a path that does not exist,
    // which would then be reported as leading outside. The comparison relies on the exact wording
    // that unreadableReason returns.
    if (std::string reason = unreadableReason(path); !reason.empty())
        return reason == "no such file" ? "file '" + path.string() + "' does not exist"
                                        : "cannot read '" + path.string() + "': " + reason;
    // A link may not lead out of the folder: what an issue names is all it may carry.
    if (!resolvesInside(path, dir))
        return "'" + path.string() + "' leads outside the issue folder";
    std::string error;
    // The qualified name picks the platform's reader; unqualified, the name would mean this
    // function.
    quarnex::readFile(path, maxBytes, bytes, error);
    return error;
}

// Holds the state of one load. The load methods return nothing and report through diagnostics_, so
// a bad entry costs its own slot while the others are still checked in the same run.
class Loader {
public:
    Loader(const std::filesystem::path& dir, Diagnostics& diagnostics)
        : dir_(dir), manifestName_((dir / "issue.txt").string()), diagnostics_(diagnostics)
    {
    }

    void error(const Entry& at, std::string message)
    {
        diagnostics_.error(manifestName_, at.given() ? at.line : 1, at.given() ? at.column : 1, std::move(message));
    }
    void warning(const Entry& at, std::string message)
    {
        // There is no such fallback here: warnings are meant for entries that are present in the
        // manifest.
        diagnostics_.warning(manifestName_, at.line, at.column, std::move(message));
    }

    bool require(const Entry& entry, const std::string& key)
    {
        if (!entry.given())
            error(entry, "missing '" + key + "'");
        return entry.given();
    }

    // Reads a file named by the manifest; names must stay inside the issue folder.
    bool readNamed(const Entry& entry, const std::string& key, std::vector<uint8_t>& bytes,
                   size_t maxBytes = kMaxFileBytes)
    {
        // On failure the problem has already been reported, so callers just return or move on to
        // the next slot.
        if (!require(entry, key))
            return false;
        const std::filesystem::path name(entry.value);
        // No root of any kind: on Windows "/x" and "C:x" are relative yet leave the folder.
        bool inside = !name.empty() && !name.has_root_path();
        // A ".." is refused wherever it stands, so "a/../b.png" fails too although it would end up
        // inside. This looks at the name alone; links are followed later, in readFile.
        for (const auto& part : name)
            if (part == "..")
                inside = false;
        if (!inside) {
            error(entry, "'" + entry.value + "' must be a path inside the issue folder");
            return false;
        }
        const std::filesystem::path path = dir_ / name;
        // Recorded before the read, so a file that cannot be read is still listed among the
        // issue's inputs.
        issue.inputs.push_back(path);
        if (std::string problem = readFile(path, dir_, bytes, maxBytes); !problem.empty()) {
            error(entry, std::move(problem));
            return false;
        }
        return true;
    }

    // Fills image only with a picture of exactly width x height. One that decodes to another size
    // is reported and replaced by an empty image, so later steps can tell from the size whether
    // the slot holds a usable picture.
    void loadImage(const Entry& entry, const std::string& key, int width, int height, PaletteImage& image)
    {
        std::vector<uint8_t> bytes;
        if (!readNamed(entry, key, bytes))
            return;
        const auto wrongSize = [&](uint32_t w, uint32_t h) {
            error(entry, entry.value + ": image is " + std::to_string(w) + "x" + std::to_string(h) + "; " + key +
                             " must be " + std::to_string(width) + "x" + std::to_string(height));
        };
        // A picture larger than its slot is refused from its header: a small file may declare
        // one of gigabytes.
        uint32_t declaredWidth = 0, declaredHeight = 0;
        // A header that cannot be read falls through to decodePalettePng, which then gives the
        // reason. A picture that is too small also passes here and is caught by the comparison
        // after decoding.
        if (pngHeaderSize(bytes, declaredWidth, declaredHeight) &&
            (declaredWidth > uint32_t(width) || declaredHeight > uint32_t(height))) {
            wrongSize(declaredWidth, declaredHeight);
            return;
        }
        std::string problem;
        if (!decodePalettePng(bytes, image, problem)) {
            error(entry, entry.value + ": " + problem);
            return;
        }
        if (image.width != width || image.height != height) {
            wrongSize(uint32_t(image.width), uint32_t(image.height));
            image = PaletteImage{};
        }
    }

    // The reader draws the page and the menus on these regions and expects them in the skin's
    // darkest colour; another colour there shows as boxes behind the text.
    void checkSkinLayout(int skin)
    {
        const SkinGeometry& geometry = skinGeometry(skin);
        const struct {
            const char* name;
            SkinArea area;
        } regions[] = {{"page area", geometry.page}, {"menu panel", geometry.panel}};
        const SkinColour fill = geometry.fill;
        const PaletteImage& image = issue.skins[skin];
        // A skin that failed to load was reported by loadImage. Leaving here also keeps the pixel
        // index below within the image, since it assumes kSkinWidth pixels to a row.
        if (image.width != kSkinWidth || image.height != kSkinHeight)
            return;
        for (const auto& [name, r] : regions) {
            int differing = 0;
            // Both corners belong to the region, so x0 = 10 and x1 = 12 cover three columns.
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x) {
                    // A palette entry takes three bytes: index 5 starts at byte 15. Comparing
                    // colours rather than indices accepts a different index that has the same
                    // colour.
                    const uint8_t* c = &image.palette[3 * size_t(image.pixels[size_t(y) * kSkinWidth + size_t(x)])];
                    differing += c[0] != fill.red || c[1] != fill.green || c[2] != fill.blue;
                }
            if (differing)
                warning(manifest.skin[skin],
                        manifest.skin[skin].value + ": " + std::to_string(differing) + " pixels of the " + name + " (" +
                            std::to_string(r.x0) + ".." + std::to_string(r.x1) + ", " + std::to_string(r.y0) + ".." +
                            std::to_string(r.y1) + ") are not (" + std::to_string(fill.red) + ", " +
                            std::to_string(fill.green) + ", " + std::to_string(fill.blue) + ")");
        }
    }

    // A module is checked by the player's own loader, so what validates plays.
    void loadModuleFile(const Entry& entry, const std::string& key, BinaryFile& file)
    {
        if (!readNamed(entry, key, file.bytes))
            return;
        // The name is kept as the manifest spells it. CompiledIssue shares the bytes of slots with
        // equal names, so two spellings of one path are held twice.
        file.name = entry.value;
        if (std::string problem; !loadModule(file.bytes, problem))
            error(entry, entry.value + ": " + problem);
    }

    void loadTune(const Entry& entry, const std::string& key, BinaryFile& file)
    {
        if (!readNamed(entry, key, file.bytes))
            return;
        file.name = entry.value;
        // readPsid is run here just for its verdict; the file's bytes are what the issue keeps.
        if (const PsidProblem problem = readPsid(file.bytes).problem; problem != PsidProblem::None)
            error(entry, entry.value + ": " + std::string(psidProblemText(problem)));
    }

    std::string text(const Entry& entry, const std::string& key)
    {
        // The result of require is ignored on purpose: the error is recorded, and the caller goes
        // on building its text from whatever value the entry holds.
        require(entry, key);
        return entry.value;
    }

    void checkBigFontText(const Entry& entry, const std::string& text, const std::string& what)
    {
        for (char c : text) {
            // The cast keeps bytes above 127 from reaching toupper as negative values, which it
            // does not accept. Lower-case letters pass because they are tested as capitals, while
            // '[' at code 91 is already outside. The first bad character ends the check, so a text
            // gives one warning at most.
            const int code = std::toupper(uint8_t(c));
            if (code < 32 || code > 90) {
                warning(entry, what + " has '" + std::string(1, c) + "', which the big font cannot draw");
                return;
            }
        }
    }

    void loadTexts()
    {
        issue.issueTitle = text(manifest.title, "title");
        loadMenuTitles();
        loadTickerTexts();
        loadIntroLines();
        loadScrollText();
    }

    void loadMenuTitles()
    {
        for (int i = 1; i <= kMenuSlots; ++i) {
            issue.menuTitle[i] = manifest.menuTitle[i].value;
            const Entry& flag = manifest.menuEnabled[i];
            // Without a flag, an article slot is enabled exactly when it has a title, and a slot
            // above kArticleCount stays off. An explicit "yes" can enable either kind.
            if (!flag.given())
                issue.menuEnabled[i] = i <= kArticleCount && manifest.menuTitle[i].given() ? 1 : 0;
            else if (flag.value == "yes" || flag.value == "no")
                issue.menuEnabled[i] = flag.value == "yes";
            else
                error(flag, "expected 'yes' or 'no'");
            // This can apply only after an explicit "yes", since the default above does not enable
            // an untitled slot. Slots beyond the articles may be enabled without a title.
            if (i <= kArticleCount && issue.menuEnabled[i] == 1 && !manifest.menuTitle[i].given())
                error(manifest.menuTitle[i], "missing 'menu." + std::to_string(i) + "' for an enabled entry");
            if (issue.menuTitle[i].size() > 27)
                warning(manifest.menuTitle[i], "menu title is longer than 27 characters and runs into the next column");
        }
    }

    void loadTickerTexts()
    {
        const std::string prefix = text(manifest.tickerPrefix, "ticker.prefix");
        const std::string lead(kTickerLead, ' ');
        for (int i = 1; i <= kModuleCount; ++i) {
            const std::string key = "song." + std::to_string(i);
            const std::string title = text(manifest.songTitle[i], key + ".title");
            const std::string composer = text(manifest.songComposer[i], key + ".composer");
            // With prefix "Now: ", title "X" and composer "Y", the text after the leading blanks
            // is "Now: X composed by Y.....".
            issue.tickerText[i] = lead + prefix + title + " composed by " + composer + ".....";
        }
        // The last slot carries the prefix without a song.
        issue.tickerText[kTickerTexts] = lead + prefix;
    }

    void loadIntroLines()
    {
        const std::string name = text(manifest.intro[2], "intro.2");
        // As long as the name, so that centring puts both rows of stars exactly above and below
        // it: a name of 7 characters gets 7 stars.
        const std::string stars(name.size(), '*');
        const std::string date = text(manifest.release, "release");
        // An absent date was already reported by text, so the format is checked only when one was
        // given.
        if (manifest.release.given() && !validDate(date))
            error(manifest.release, "release date must be a real date written DD-MM-YYYY");
        issue.introLines[1] = stars;
        issue.introLines[2] = name;
        issue.introLines[3] = stars;
        issue.introLines[5] = text(manifest.intro[5], "intro.5");
        issue.introLines[6] = text(manifest.intro[6], "intro.6");
        issue.introLines[7] = date;
        issue.introLines[9] = text(manifest.intro[9], "intro.9");
        for (int i : {2, 5, 6, 9}) {
            checkBigFontText(manifest.intro[i], issue.introLines[i], "intro line");
            // drawCentredLine starts at 400 - 16 * size: 25 characters start at column 0, while 26
            // would start at -16.
            if (issue.introLines[i].size() > 25)
                warning(manifest.intro[i], "intro line is wider than the screen (25 characters)");
        }
    }

    void loadScrollText()
    {
        std::string scroll(kScrollLead, ' ');
        if (manifest.scroll.empty())
            error(Entry{}, "missing 'scroll.1'");
        for (const Entry& segment : manifest.scroll) {
            for (size_t i = 0; i < segment.value.size(); ++i) {
                const char c = segment.value[i];
                if (c >= 'b' && c <= 'z') {
                    // The error goes to a copy of the entry, moved along to the offending letter:
                    // the third character of a segment adds 2 to the column. Only the first such
                    // letter of a segment is reported.
                    Entry at = segment;
                    at.column += int(i);
                    error(at, std::string("lower-case '") + c +
                                  "' in the scroll text: write it in upper case ('a' is the pause marker)");
                    break;
                }
            }
            checkBigFontText(segment, segment.value, "scroll text");
            // Appended even after an error, so the length check below still measures the full
            // text.
            scroll += segment.value;
        }
        // The length must be tested before the resize, which would hide an overrun. The message
        // leaves out the leading blanks, so its numbers match what was typed in the manifest.
        if (scroll.size() > size_t(kScrollTextLength))
            error(manifest.scroll.empty() ? Entry{} : manifest.scroll.back(),
                  "scroll text is " + std::to_string(scroll.size() - kScrollLead) + " characters; at most " +
                      std::to_string(kScrollTextLength - kScrollLead) + " fit");
        // Pads a short text with blanks and cuts a long one, so the stored text has exactly
        // kScrollTextLength characters in either case.
        scroll.resize(kScrollTextLength, ' ');
        issue.introScrollText = scroll;
    }

    static bool validDate(const std::string& date)
    {
        // The size test comes first, as it makes the fixed positions read here and below valid.
        if (date.size() != 10 || date[2] != '-' || date[5] != '-')
            return false;
        // With digits at these places, the stoi calls below cannot throw.
        for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
            if (!std::isdigit(uint8_t(date[i])))
                return false;
        const int day = std::stoi(date.substr(0, 2));
        const int month = std::stoi(date.substr(3, 2));
        const int year = std::stoi(date.substr(6, 4));
        // February allows 29 here; the leap-year test below then refuses that day in ordinary
        // years. 29-02-2000 passes, as 2000 divides by 400, and 29-02-1900 does not.
        static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
            return false;
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return !(month == 2 && day == 29 && !leap);
    }

    void loadArticles()
    {
        for (int i = 1; i <= kArticleCount; ++i) {
            std::vector<uint8_t> bytes;
            if (!readNamed(manifest.article[i], "article." + std::to_string(i), bytes, kMaxArticleBytes))
                continue;
            // Problems within an article are reported against the article's own file, not against
            // the manifest.
            const std::string name = (dir_ / manifest.article[i].value).string();
            const std::string_view source(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            // No text holds a NUL byte: a picture or a module named as an article gets one line,
            // not one per byte.
            if (const size_t nul = source.find('\0'); nul != std::string_view::npos) {
                const size_t lineStart = source.rfind('\n', nul);
                const size_t column = nul - (lineStart == std::string_view::npos ? 0 : lineStart + 1);
                diagnostics_.error(name, 1 + int(std::count(source.begin(), source.begin() + long(nul), '\n')),
                                   1 + int(column), "a NUL byte: this is not a text file");
                continue;
            }
            issue.articles[i] = parseArticle(source, name, diagnostics_);
        }
        // A second pass, because the word list is built from the articles together and so needs
        // them parsed first. A slot that failed takes part with the article it was created with.
        std::vector<const Article*> all;
        for (int i = 1; i <= kArticleCount; ++i)
            all.push_back(&issue.articles[i]);
        const std::vector<std::string> words = vocabulary(all);
        for (const Article* article : all)
            checkSplitWords(*article, words, diagnostics_);
    }

    void loadFiles()
    {
        loadImage(manifest.skin[1], "skin.1", kSkinWidth, kSkinHeight, issue.skins[1]);
        loadImage(manifest.skin[2], "skin.2", kSkinWidth, kSkinHeight, issue.skins[2]);
        // Must follow the two loads above, as it reads the decoded pixels and skips a skin that
        // has none.
        checkSkinLayout(1);
        checkSkinLayout(2);
        loadImage(manifest.glyphSheet, "font.glyphs", 2048, 28, issue.glyphSheet);
        loadImage(manifest.bigFont, "font.big", 1888, 32, issue.bigFont);
        for (int i = 1; i <= kTuneCount; ++i)
            loadTune(manifest.tune[i], "tune." + std::to_string(i), issue.tunes[i]);
        for (int i = 1; i <= kModuleCount; ++i)
            loadModuleFile(manifest.module[i], "module." + std::to_string(i), issue.modules[i]);
    }

    // Left public because loadIssue sets the manifest and moves the finished issue out.
    Issue issue;
    Manifest manifest;

    std::filesystem::path dir_;
    std::string manifestName_;
    Diagnostics& diagnostics_;
};

}  // namespace

// Compares real locations: canonical follows links and needs both paths to exist, so a path that
// cannot be resolved counts as outside.
bool resolvesInside(const std::filesystem::path& path, const std::filesystem::path& dir)
{
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    // The second call is skipped after a failure, since its success would clear ec and lose the
    // first error.
    const std::filesystem::path base = ec ? std::filesystem::path() : std::filesystem::canonical(dir, ec);
    if (ec)
        return false;
    const std::filesystem::path relative = real.lexically_relative(base);
    // The comparison goes by path parts, not by text: from /a/issue, the path /a/issue2/x becomes
    // ../issue2/x and is refused. The folder itself gives "." and is refused as well.
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

Issue loadIssue(const std::filesystem::path& dir, Diagnostics& diagnostics)
{
    Loader loader(dir, diagnostics);
    const std::filesystem::path manifestPath = dir / "issue.txt";
    // The manifest heads the list of inputs even when reading it fails.
    loader.issue.inputs.push_back(manifestPath);
    std::vector<uint8_t> bytes;
    if (std::string problem = readFile(manifestPath, dir, bytes); !problem.empty()) {
        diagnostics.error(manifestPath.string(), 1, 1, std::move(problem));
        // The explicit move is needed because a member of a local object is not moved implicitly
        // on return.
        return std::move(loader.issue);
    }
    loader.manifest = parseManifest(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                    manifestPath.string(), diagnostics);
    // These calls need the manifest set above. Their order also sets the order in which problems
    // appear in diagnostics.
    loader.loadTexts();
    loader.loadArticles();
    loader.loadFiles();
    return std::move(loader.issue);
}

}  // namespace quarnex::issue
