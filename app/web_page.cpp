#include "app/web_page.h"

#include "app/content_store.h"
#include "app/magazine.h"
#include "app/page_text.h"
#include "app/page_view.h"

#include <emscripten.h>

#include <string>

namespace quarnex {
namespace {

// The article and line the page's address names at the start; 0 when it names none.
EM_JS(int, qxAddressArticle, (int* line), { return Module.qx.addressArticle(line); });
// The article and line back or forward asks for since the last frame; 0 for none.
EM_JS(int, qxWantedArticle, (int* line), { return Module.qx.wantedArticle(line); });
EM_JS(void, qxArticleShown, (int article, int line, const char* title, const char* text),
      { Module.qx.articleShown(article, line, UTF8ToString(title), UTF8ToString(text)); });
EM_JS(void, qxLineShown, (int line), { Module.qx.lineShown(line); });
// The intro is on screen: the page may leave it at once for a link that asks to.
EM_JS(void, qxIntroShown, (), { Module.qx.introShown(); });

std::string titleOf(const ContentStore& content, int article)
{
    std::string_view title = content.menuTitle[article];
    if (title.starts_with("> "))
        title.remove_prefix(2);
    return std::string(title);
}

bool canOpen(const ContentStore& content, int article)
{
    return article >= 1 && article <= kArticleCount &&
           (content.menuEnabled[article] != 0 || article == kHelpArticle || article == kRulesArticle);
}

}  // namespace

void WebPage::afterFrame(Magazine& magazine)
{
    if (magazine.introRunning() && !introSeen_) {
        introSeen_ = true;
        qxIntroShown();
    }
    if (!magazine.reading())
        return;
    int line = 0;
    if (!reached_) {
        reached_ = true;
        if (const int article = qxAddressArticle(&line))
            open(magazine, article, line);
    }
    if (const int article = qxWantedArticle(&line))
        open(magazine, article, line);
    if (magazine.pageView().article() != article_) {
        publish(magazine);
    } else if (magazine.readerState().topLine != line_) {
        line_ = magazine.readerState().topLine;
        qxLineShown(line_);
    }
}

void WebPage::open(Magazine& magazine, int article, int line)
{
    if (canOpen(magazine.content(), article))
        magazine.showArticle(article, line, magazine.readerState().skin);
}

void WebPage::publish(const Magazine& magazine)
{
    article_ = magazine.pageView().article();
    line_ = magazine.readerState().topLine;
    std::string text;
    for (int row = 0; row < magazine.readerState().lineCount; ++row)
        text += viewLineText(magazine.pageView(), row) + "\n";
    qxArticleShown(article_, line_, titleOf(magazine.content(), article_).c_str(), text.c_str());
}

}  // namespace quarnex
