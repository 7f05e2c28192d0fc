// Runs an issue headless through the intro and the reader with a fixed script of keys and
// clicks, and prints the hash of every frame shown, one per line. The Linux and the Windows
// builds must print the same lines.  Usage: frame_log shipped|test
#include "app/headless_magazine.h"
#include "display/headless_display.h"
#include "issue/bundle.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Two tune changes in the intro, then in the reader: scrolling by keys and wheel, both menus,
// an article behind the wipes, the other skin, and the end.
constexpr std::string_view kScript = R"(
200 key-down f3
201 key-up f3
400 key-down f7
402 key-up f7
700 key-down escape
701 key-up escape
950 key-down down
1010 key-up down
1020 key-down page-down
1021 key-up page-down
1040 mouse-move 400 400
1041 wheel -3
1060 wheel 1
1080 mouse-move 79 74
1082 left-down
1084 left-up
1100 mouse-move 79 99
1102 left-down
1104 left-up
1120 mouse-move 200 90
1122 left-down
1124 left-up
1320 key-down f2
1321 key-up f2
1340 key-down end
1341 key-up end
1400 key-down escape
1401 key-up escape
5000 key-down escape
5001 key-up escape
5002 key-down escape
5003 key-up escape
)";

}  // namespace

int main(int argc, char** argv)
{
    using namespace quarnex;
    const std::string_view which = argc == 2 ? argv[1] : "";
    if (which != "shipped" && which != "test") {
        std::fprintf(stderr, "usage: frame_log shipped|test\n");
        return 2;
    }
    std::vector<InputEvent> events;
    std::string error;
    if (!parseInputScript(kScript, events, error)) {
        std::fprintf(stderr, "frame_log: %s\n", error.c_str());
        return 1;
    }
    HeadlessMagazine headless(which == "shipped" ? shippedIssue() : testIssue(), {std::move(events)});
    const int status = headless.magazine.run();
    const HeadlessDisplay& display = headless.display;
    for (int frame = 0; frame < display.frameCount(); ++frame) {
        const auto hash = display.frameHash(frame);
        std::printf("%d %016llx\n", frame, hash ? static_cast<unsigned long long>(*hash) : 0ull);
    }
    std::printf("status %d\n", status);
    return 0;
}
