// The SDL backend of the platform services: the two wave outputs on SDL audio devices, and
// the error box. Only the magazine program links it.
#pragma once

#include "platform/looping_wave_out.h"
#include "platform/queued_wave_out.h"

#include <memory>
#include <string_view>

namespace quarnex {

// The queued output on the default SDL device, on a sink of its own; streamName names what
// it plays in the lines that say why there is no sound.
std::unique_ptr<QueuedWaveOut> createSdlQueuedWaveOut(std::string_view streamName);

// The looping output on the default SDL device, likewise.
std::unique_ptr<LoopingWaveOut> createSdlLoopingWaveOut(std::string_view streamName);

// A task-modal message box with the caption "Error".
void showSdlErrorBox(std::string_view text);

}  // namespace quarnex
