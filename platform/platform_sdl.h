// The SDL backend of the platform services: the two wave outputs on SDL audio devices, and
// the error box. Only the magazine program links it.
#pragma once

#include "platform/looping_wave_out.h"
#include "platform/output_gain.h"
#include "platform/queued_wave_out.h"

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace quarnex {

// The queued output on the default SDL device, on a sink of its own; streamName names what
// it plays in the lines that say why there is no sound. The listener's gain, when given, is
// applied to what the device is handed.
std::unique_ptr<QueuedWaveOut> createSdlQueuedWaveOut(std::string_view streamName, const OutputGain* gain = nullptr);

// The looping output on the default SDL device, likewise.
std::unique_ptr<LoopingWaveOut> createSdlLoopingWaveOut(std::string_view streamName, const OutputGain* gain = nullptr);

// Error boxes beside the magazine: each a message box with the caption "Error" in a process of
// its own, so the magazine draws and plays on while one is up. A box ends when it is closed,
// when this object goes, or with the magazine's process however that ends. Where no box can
// be shown, one line on stderr.
class SdlErrorBoxes {
public:
    SdlErrorBoxes() = default;
    ~SdlErrorBoxes();
    SdlErrorBoxes(const SdlErrorBoxes&) = delete;
    SdlErrorBoxes& operator=(const SdlErrorBoxes&) = delete;
    // Returns at once; safe from any thread.
    void show(std::string_view text);

private:
    struct Box {
        int pid;
        int lifeline;  // closing it ends the box
    };
    std::mutex mutex_;
    std::vector<Box> boxes_;
};

// In a box's process started by SdlErrorBoxes: shows the box and returns the exit status. -1
// in any other process.
int runSdlErrorBoxProcess(int argc, char** argv);

}  // namespace quarnex
