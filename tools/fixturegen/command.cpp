// quarnex-gen fixtures: writes the test issue's tiny tune and module.
#include "platform/files.h"
#include "tools/art/fixture_music.h"
#include "tools/gen/commands.h"

#include <cstdio>

namespace quarnex::gen {
namespace {

int run(const Invocation& invocation)
{
    // The operands are indexed unchecked, so the two counts in kFixturesCommand must agree with
    // the indexes used here.
    const std::vector<std::string>& files = invocation.operands();
    std::string error;
    // The first failure ends the test, so error belongs to the file that failed. A tune written
    // before the module fails stays on disk.
    if (!writeFile(files[0], art::makeFixtureTune(), error) || !writeFile(files[1], art::makeFixtureModule(), error))
        return invocation.fail(error);
    return kSuccess;
}

}  // namespace

const CommandSpec kFixturesCommand = {
    "fixtures",
    "TUNE.sid MODULE.xm",
    2,
    2,
    "write the test issue's tune and module",
    "Writes the test issue's tiny tune and module.",
    {},
    run,
};

}  // namespace quarnex::gen
