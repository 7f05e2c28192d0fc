// The SDL backend of the platform services: the two wave outputs on SDL audio devices, and
// the error box. Only the magazine program links it.
#pragma once

#include "platform/looping_wave_out.h"
#include "platform/queued_wave_out.h"

#include <memory>
#include <string_view>

namespace quarnex {

// The SID stream's queued output on the default SDL device.
std::unique_ptr<QueuedWaveOut> createSdlQueuedWaveOut();

// The XM ring's looping output on the default SDL device.
std::unique_ptr<LoopingWaveOut> createSdlLoopingWaveOut();

// A task-modal message box with the caption "Error".
void showSdlErrorBox(std::string_view text);

}  // namespace quarnex
