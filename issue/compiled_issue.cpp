/*
 * Turns an issue folder into the IssueBundle the magazine reads, by loading it and then laying
 * pointers and views over the loaded data. Texts, images and binaries stay in issue_ and the
 * article line tables in lines_; the bundle owns none of them, so those two members must not
 * change once it is built.
 */
#include "issue/compiled_issue.h"

#include <map>
#include <string>

namespace quarnex::issue {

// The two sets of counts must agree, since the constructor copies the tables index by index.
static_assert(kArticleCount == quarnex::kArticleCount && kMenuSlots == quarnex::kMenuSlots &&
              kTickerTexts == quarnex::kTickerTexts && kIntroLines == quarnex::kIntroLines &&
              kTuneCount == quarnex::kTuneCount && kModuleCount == quarnex::kModuleCount);

namespace {

ImageAsset imageAsset(const PaletteImage& image)
{
    return {image.width, image.height, image.pixels.data(), image.palette.data()};
}

}  // namespace

CompiledIssue::CompiledIssue(Issue issue) : issue_(std::move(issue))
{
    bundle_.issueTitle = issue_.issueTitle;
    for (int a = 1; a <= kArticleCount; ++a) {
        std::vector<ArticleLineAsset>& lines = lines_[a];
        for (const ArticleRow& row : issue_.articles[a].rows)
            lines.push_back({row.text, row.colour, row.font, row.marker});
        // The pointer is taken after the last push_back, because growth of the vector would move
        // the lines.
        bundle_.articles[a] = {lines.data(), int(lines.size())};
    }
    for (int i = 1; i <= kMenuSlots; ++i) {
        bundle_.menuTitle[i] = issue_.menuTitle[i];
        bundle_.menuEnabled[i] = issue_.menuEnabled[i];
    }
    for (int i = 1; i <= kTickerTexts; ++i)
        bundle_.tickerText[i] = issue_.tickerText[i];
    bundle_.introScrollText = issue_.introScrollText;
    for (int i = 1; i <= kIntroLines; ++i)
        bundle_.introLines[i] = issue_.introLines[i];
    bundle_.skins[1] = imageAsset(issue_.skins[1]);
    bundle_.skins[2] = imageAsset(issue_.skins[2]);
    bundle_.glyphSheet = imageAsset(issue_.glyphSheet);
    bundle_.bigFont = imageAsset(issue_.bigFont);

    // A file named by several slots is held once, as in the compiled-in issue.
    std::map<std::string, const BinaryFile*> first;
    const auto asset = [&first](const BinaryFile& file) {
        // emplace leaves an earlier entry of the same name in place, so two slots naming one file
        // both get the first slot's bytes.
        const BinaryFile* held = first.emplace(file.name, &file).first->second;
        return ByteAsset{held->bytes.data(), held->bytes.size()};
    };
    for (int i = 1; i <= kTuneCount; ++i)
        bundle_.tunes[i] = asset(issue_.tunes[i]);
    for (int i = 1; i <= kModuleCount; ++i)
        bundle_.modules[i] = asset(issue_.modules[i]);
}

std::unique_ptr<CompiledIssue> compileIssueFolder(const std::filesystem::path& dir, Diagnostics& diagnostics)
{
    Issue issue = loadIssue(dir, diagnostics);
    // Errors recorded in diagnostics before this call count too.
    if (diagnostics.hasErrors())
        return nullptr;
    return std::make_unique<CompiledIssue>(std::move(issue));
}

}  // namespace quarnex::issue
