/*
 * Builds a magazine on a virtual clock and headless devices; members initialise in declaration
 * order, so clock, keys and devices exist before the players and magazine that use them.
 */
#include "app/headless_magazine.h"

#include <utility>

namespace quarnex {

HeadlessMagazine::HeadlessMagazine(const IssueBundle& issue, HeadlessMagazineSetup setup)
    : display(clock, keys, std::move(setup.script)),
      sidDevice(createHeadlessQueuedWaveOut(clock)),
      xmDevice(createHeadlessLoopingWaveOut(clock)),
      sid(*sidDevice, std::move(setup.errorBox)),
      xm(*xmDevice),
      magazine({clock, keys, setup.display ? *setup.display : display, sid, xm}, issue)
{
}

}  // namespace quarnex
