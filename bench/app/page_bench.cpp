// A full page frame (skin background, rules, 33 lines of 80 characters) and loading the
// longest article, beside the machine's own limit: a memcpy of one frame.
#include "tests/app/page_harness.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace quarnex {
namespace {

void BM_FrameMemcpy(benchmark::State& state)
{
    auto source = std::make_unique<FrameBuffer>();
    auto target = std::make_unique<FrameBuffer>();
    source->pixels.fill(0x123456);
    for (auto _ : state) {
        std::memcpy(target->pixels.data(), source->pixels.data(), sizeof(source->pixels));
        benchmark::DoNotOptimize(target->pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameMemcpy);

// 835 rows (the longest shipped article's length) of full 80-character lines in mixed
// colours and faces; every eighth line ruled, so most lines take the opaque path.
struct LongArticle {
    LongArticle()
    {
        std::vector<testing::FixtureLine> lines(1);
        for (int i = 1; i < 834; ++i) {
            std::string text, colour, font;
            for (int c = 0; c < 80; ++c) {
                text += static_cast<char>(33 + (i * 7 + c * 13) % 90);
                colour += "123456789ABCDEFGHIJKLMNOPQRSTU"[(i + c / 8) % 30];
                font += c % 16 < 8 ? '1' : '2';
            }
            lines.push_back({text, colour, font, i % 8 == 0 ? char('1' + i / 8 % 8) : '0'});
        }
        page.issue.setArticle(1, lines);
        page.load(1);
        skins->background[1].pixels.fill(0x202830);
    }
    testing::PageHarness page;
    std::unique_ptr<Skins> skins = std::make_unique<Skins>();
};

void BM_PageFrame(benchmark::State& state)
{
    LongArticle article;
    testing::PageHarness& page = article.page;
    page.reader.topLine = 100;
    page.reader.scrollOffset = 6;
    for (auto _ : state) {
        copySkinBackground(*page.frame, *article.skins, 1);
        page.view.drawLineRules(page.reader.topLine);
        page.view.drawPage(page.reader.topLine);
        benchmark::DoNotOptimize(page.frame->pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PageFrame);

void BM_LoadArticle(benchmark::State& state)
{
    LongArticle article;
    for (auto _ : state) {
        article.page.view.loadArticle(1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LoadArticle);

}  // namespace
}  // namespace quarnex
