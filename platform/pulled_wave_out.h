// The two wave outputs on an AudioSink, which keep the music going when the sink's device
// goes away.
#pragma once

#include "platform/audio_sink.h"
#include "platform/clock.h"
#include "platform/looping_wave_out.h"
#include "platform/queued_wave_out.h"
#include "platform/sound_retry.h"

#include <memory>
#include <string_view>

namespace quarnex {

// The queued wave output (SID stream) on a sink, opened at the first open and kept open until
// the output goes: the sink's thread copies the queued buffers out without a lock, a notifier
// thread of ours delivers the done notices (so a notice may render and queue again), and when
// there is no device (none at the open: kWaveWaitingForDevice, or the sink's device lost) the
// same thread tries the default device every kSoundRetrySeconds and plays on from where the
// sound stopped. A failure gives one line on stderr naming the stream, the device and the
// reason, and the recovery one more; the tries in between are silent. The sink outlives the
// output.
std::unique_ptr<QueuedWaveOut> createPulledQueuedWaveOut(AudioSink& sink, std::string_view streamName);
// The same on a sink of its own.
std::unique_ptr<QueuedWaveOut> createPulledQueuedWaveOut(std::unique_ptr<AudioSink> sink, std::string_view streamName);

// The looping wave output (XM ring) on a sink, opened at the first open and kept open until the
// output goes; the sink's thread reads the ring without a lock. The play position is the count
// of bytes the sink has taken. Without a device (none at the open, or the sink's device lost)
// the position runs on with the clock, in silence, so the player and the note bars keep going,
// and every kSoundRetrySeconds the output tries the system's default device again, which then
// plays on at the position reached. One line on stderr per failure and one per recovery. The
// sink outlives the output.
std::unique_ptr<LoopingWaveOut> createPulledLoopingWaveOut(AudioSink& sink, Clock& clock, std::string_view streamName);
// The same on a sink of its own.
std::unique_ptr<LoopingWaveOut> createPulledLoopingWaveOut(std::unique_ptr<AudioSink> sink, Clock& clock,
                                                           std::string_view streamName);

}  // namespace quarnex
