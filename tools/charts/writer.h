// Writes article markup in the magazine's house style: a rainbow head, coloured headings with a
// rule under them, box tables that connect, and paragraphs within the page's 80 columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarnex::charts {

constexpr int kPageColumns = 80;
constexpr int kIndent = 2;

// One cell of a box table: its text and its style words (as in {bold yellow:...}).
struct Cell {
    std::string text;
    std::string style = "light white";
    bool right = false;  // figures align right
};

struct Column {
    std::string head;
    int width = 0;       // characters between the borders, the padding space on each side included
    bool right = false;
};

class ArticleWriter {
public:
    // A fragment of markup, for blocks inside a template.
    ArticleWriter() = default;
    // A whole article: the header comment names the source to edit instead of the generated file.
    explicit ArticleWriter(std::string_view madeFrom);

    // The rainbow head with the title and a line under it.
    void head(std::string_view title, std::string_view subtitle);
    // A heading in bold with a rule under it: colour "orange" takes rule4, "cyan" rule2.
    void heading(std::string_view text, std::string_view colour = "orange");
    // A paragraph wrapped within the page, two spaces in.
    void paragraph(std::string_view text, std::string_view style = "");
    void blank(int count = 1);
    // A line of markup as it stands.
    void line(std::string_view markup);
    // A centred closing mark.
    void closing();
    // The writer's name under a page, as the Rules ask of every chart.
    void signature(std::string_view who);

    // A box table: the widths fit the longest cell of each column.
    void table(std::vector<Column> columns, const std::vector<std::vector<Cell>>& rows,
               const std::vector<size_t>& rulesBefore = {});

    const std::string& text() const { return out_; }
    int lineCount() const { return lines_; }

private:
    std::string out_;
    int lines_ = 0;
};

// "{style:text}" with the text escaped; the plain text when the style is empty.
std::string styled(std::string_view style, std::string_view text);

}  // namespace quarnex::charts
