// The two wave outputs on an AudioSink, which keep the music going when the sink's device
// goes away.
#pragma once

#include "platform/audio_sink.h"
#include "platform/clock.h"
#include "platform/looping_wave_out.h"
#include "platform/queued_wave_out.h"

#include <memory>
#include <string_view>

namespace quarnex {

// How often an output whose device was lost tries the system's default device again.
constexpr double kSoundRetrySeconds = 0.25;

// The queued wave output (SID stream) on a sink, opened at the first open and kept open until
// the output goes: the sink's thread copies the queued buffers out without a lock, a notifier
// thread of ours delivers the done notices (so a notice may render and queue again), and when
// the sink's device is lost the same thread opens the new default device and plays on from
// where the sound stopped. Failures give one line on stderr naming the stream, the device and
// the reason. The sink outlives the output.
std::unique_ptr<QueuedWaveOut> createPulledQueuedWaveOut(AudioSink& sink, std::string_view streamName);
// The same on a sink of its own.
std::unique_ptr<QueuedWaveOut> createPulledQueuedWaveOut(std::unique_ptr<AudioSink> sink, std::string_view streamName);

// The looping wave output (XM ring) on a sink, opened at the first open and kept open until the
// output goes; the sink's thread reads the ring without a lock. The play position is the count
// of bytes the sink has taken. When the sink's device is lost the position runs on with the
// clock, in silence, so the player and the note bars keep going, and every kSoundRetrySeconds
// the output tries the system's default device again, which then plays on at the position
// reached. The sink outlives the output.
std::unique_ptr<LoopingWaveOut> createPulledLoopingWaveOut(AudioSink& sink, Clock& clock, std::string_view streamName);
// The same on a sink of its own.
std::unique_ptr<LoopingWaveOut> createPulledLoopingWaveOut(std::unique_ptr<AudioSink> sink, Clock& clock,
                                                           std::string_view streamName);

}  // namespace quarnex
