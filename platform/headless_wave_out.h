// The two wave outputs on a virtual clock: sound devices without a sound card, for headless
// runs, tests and the browser.
#pragma once

#include "platform/clock.h"
#include "platform/looping_wave_out.h"
#include "platform/played_samples.h"
#include "platform/queued_wave_out.h"

#include <memory>

namespace quarnex {

// The looping output: the play position follows clock (44100 frames per second of virtual
// time since play), and after each advance the ring's bytes up to the new position go to
// played (when given), then the output step runs on that thread.
std::unique_ptr<LoopingWaveOut> createHeadlessLoopingWaveOut(VirtualClock& clock, PlayedSamples played = {});

// The queued output: plays as the virtual clock advances; the samples played go to played
// (when given), notices of played buffers run on the advancing thread inside
// VirtualClock::advance, those of reset and close on their caller.
std::unique_ptr<QueuedWaveOut> createHeadlessQueuedWaveOut(VirtualClock& clock, PlayedSamples played = {});

}  // namespace quarnex
