// The channel modulations and the period model of the replay engine, and updateVoice, which
// turns a channel's musical state into its mixer voice at the end of every tick.
#include "xm/channel.h"

#include "platform/audio_rate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quarnex {
namespace {

// Returns only the size of the wave, 0..255; the callers take the sign from pos, whose halves are
// 0..31 and -32..-1. The ramp gives 0..248 over the first half and 255 down to 7 over the second.
int waveValue(int waveform, int pos)
{
    switch (waveform) {
    case 1: return pos >= 0 ? (8 * pos) & 0xFF : 255 - ((8 * pos) & 0xFF);
    case 2: return 255;
    default: return int(256.0 * std::fabs(std::sin(2.0 * pos * 0.049087375)));
    }
}

int tremoloWave(int waveform)
{
    return waveform == 3 ? 0 : waveform;  // tremolo's waveform 3 is a sine
}

int vibratoWave(int waveform)
{
    return waveform == 3 ? 2 : waveform;  // vibrato's waveform 3 is a square
}

// The change per tick in 16.16 fixed point: from level 64 to 0 over 8 ticks it is -8 * 65536.
// Points that share an x would divide by zero, so they give 0.
int32_t slopeBetween(const XmEnvelopePoint& a, const XmEnvelopePoint& b)
{
    if (a.x == b.x)
        return 0;
    return int32_t((int64_t(b.y) * 65536 - int64_t(a.y) * 65536) / (int(b.x) - int(a.x)));
}

// Envelope values stay within the range of their points (0..64), also on malformed
// envelopes whose x values do not rise.
int32_t clampEnvelopeValue(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, 0, int64_t(64) << 16));
}

// Panning 0 is full left and 255 full right, as trackers save it.
void recomputeTargets(XmVoice& voice)
{
    voice.firstTarget = (255 - voice.panning) * voice.volume / 255;
    voice.secondTarget = voice.panning * voice.volume / 255;
}

}  // namespace

// Outputs of 64 and 32 are the neutral values in updateVoice: full volume and no panning shift, as
// is 65536 for the fadeout.
void resetChannel(XmChannel& channel, const XmSample& sample)
{
    channel.volume = sample.volume;
    channel.panning = sample.panning;
    channel.volumeEnvelope = XmEnvelopeState{.output = 64};
    channel.panningEnvelope = XmEnvelopeState{.output = 32};
    channel.keyReleased = 0;
    channel.fadeoutVolume = 65536;
    channel.autoVibratoPosition = 0;
    channel.autoVibratoSweep = 0;
    // The low nibble belongs to vibrato, the high one to tremolo; a value of 4 or more lets the
    // wave run on across notes.
    if ((channel.waveformControl & 0x0F) < 4)
        channel.vibratoPosition = 0;
    if ((channel.waveformControl >> 4) < 4)
        channel.tremoloPosition = 0;
    channel.tremorCounter = 0;
    channel.updateFlags |= kUpdateVolume | kUpdatePanning;
}

// Advances one envelope by a tick. pointIndex is the next point to reach, and a new segment starts
// when tick equals its x. With points (0,64) and (8,0) the output is 64, 56, 48 and so on, until
// tick 8 gives 0 and sets finished.
void envelopeStep(XmChannel& channel, const XmInstrument& instrument, XmEnvelopeKind kind)
{
    const bool volume = kind == XmEnvelopeKind::Volume;
    const XmEnvelopePoint* p = volume ? instrument.volumeEnvelope : instrument.panningEnvelope;
    const int n = volume ? instrument.volumePoints : instrument.panningPoints;
    const int type = volume ? instrument.volumeType : instrument.panningType;
    const int sustain = volume ? instrument.volumeSustain : instrument.panningSustain;
    const int loopStart = volume ? instrument.volumeLoopStart : instrument.panningLoopStart;
    const int loopEnd = volume ? instrument.volumeLoopEnd : instrument.panningLoopEnd;
    XmEnvelopeState& e = volume ? channel.volumeEnvelope : channel.panningEnvelope;
    const uint8_t request = volume ? kUpdateVolume : kUpdatePanning;

    if (e.pointIndex < n && e.tick == p[e.pointIndex].x) {
        // The loop is tested first, so a loop end on the last point jumps back instead of
        // finishing. It does not look at keyReleased, so looping goes on after a release.
        if ((type & 4) && e.pointIndex == loopEnd && loopStart < n) {
            e.pointIndex = loopStart;
            e.tick = p[e.pointIndex].x;
        }
        const int j = e.pointIndex;
        if (j == n - 1) {
            e.output = p[j].y;
            e.finished = 1;
            channel.updateFlags |= request;
            return;
        }
        // Returning without advancing tick holds the envelope here; the first call after
        // keyReleased is set falls through and starts the next segment.
        if ((type & 2) && j == sustain && !channel.keyReleased) {
            e.output = p[j].y;
            channel.updateFlags |= request;
            return;
        }
        e.slope = slopeBetween(p[j], p[j + 1]);
        e.value = int32_t(p[j].y) * 65536;
        e.pointIndex = j + 1;
    } else if (e.pointIndex < n) {
        e.value = clampEnvelopeValue(int64_t(e.value) + e.slope);
    }
    e.output = e.value >> 16;
    ++e.tick;
    channel.updateFlags |= request;
}

void setEnvelopePosition(XmChannel& channel, const XmInstrument& instrument, int xx)
{
    const XmEnvelopePoint* p = instrument.volumeEnvelope;
    const int n = instrument.volumePoints;
    XmEnvelopeState& e = channel.volumeEnvelope;
    if (n == 0)
        return;
    int j = 0;
    while (xx > p[j + 1].x && j < n)
        ++j;
    if (j >= n - 1) {
        e.output = p[n - 1].y;
        e.finished = 1;
        return;
    }
    // Here p[j] and p[j + 1] enclose xx. With points at 0, 10 and 20, xx = 15 starts 5 ticks into
    // the second segment; xx = 10 stays in the first, and the next envelopeStep then opens the
    // second.
    e.finished = 0;
    e.tick = xx;
    e.slope = slopeBetween(p[j], p[j + 1]);
    e.pointIndex = j + 1;
    e.value = clampEnvelopeValue(int64_t(xx - p[j].x) * e.slope + int64_t(p[j].y) * 65536);
    e.output = e.value >> 16;
}

// The min and max stop the slide exactly on the target: from 100 towards 110 at speed 2 it goes to
// 108, then 110.
void tonePortamento(XmChannel& channel)
{
    const int step = 4 * channel.tonePortaSpeed;
    if (channel.period < channel.tonePortaTarget)
        channel.period = std::min(channel.period + step, channel.tonePortaTarget);
    else if (channel.period > channel.tonePortaTarget)
        channel.period = std::max(channel.period - step, channel.tonePortaTarget);
    channel.updateFlags |= kUpdateFrequency;
}

// Clearing the low two bits makes the shift a multiple of 4: value 255 at depth 15 gives 119, then
// 116. periodDelta is overwritten here but added to by autoVibrato, so this must run first when
// both apply. The position is not advanced here.
void vibrato(XmChannel& channel)
{
    const int pos = channel.vibratoPosition;
    const int value = waveValue(vibratoWave(channel.waveformControl & 3), pos);
    const int d = ((value * channel.vibratoDepth) >> 5) & ~3;
    channel.periodDelta = pos >= 0 ? -d : d;
    channel.updateFlags |= kUpdateFrequency;
}

// The limits keep volume plus delta within 0..64: at volume 60 a swing of 31 adds only 4 but may
// take off the full 31.
void tremolo(XmChannel& channel)
{
    const int pos = channel.tremoloPosition;
    const int value = waveValue(tremoloWave((channel.waveformControl >> 4) & 3), pos);
    const int d = (value * channel.tremoloDepth) >> 6;
    if (pos >= 0)
        channel.volumeDelta = std::min(d, 64 - channel.volume);
    else
        channel.volumeDelta = -std::min(d, channel.volume);
    int next = pos + channel.tremoloSpeed;
    if (next > 31)
        next -= 64;
    channel.tremoloPosition = int8_t(next);
    channel.updateFlags |= kUpdateVolume;
}

// The counter is tested before it advances: with 2 on ticks and 1 off tick, counts 0 and 1 sound,
// 2 is silent and the count returns to 0. Sounding ticks leave volumeDelta as they find it.
void tremor(XmChannel& channel)
{
    if (channel.tremorCounter >= channel.tremorOnTicks)
        channel.volumeDelta = -channel.volume;
    ++channel.tremorCounter;
    if (channel.tremorCounter >= channel.tremorOnTicks + channel.tremorOffTicks)
        channel.tremorCounter = 0;
    channel.updateFlags |= kUpdateVolume;
}

void autoVibrato(XmChannel& channel, const XmInstrument& instrument)
{
    static const float kStep = float(2.0 * 3.141592 / 256.0);
    const int p = channel.autoVibratoPosition;
    int value = 0;
    switch (instrument.vibratoType) {
    case 0: value = int(64.0 * std::sin(p * double(kStep))); break;
    case 1: value = p < 128 ? 64 : -64; break;
    case 2: value = (128 - ((p + 128) % 256)) >> 1; break;
    case 3: value = (128 - ((384 - p) % 256)) >> 1; break;
    default: break;  // no waveform defined: no auto-vibrato
    }
    // The sweep fades the depth in: with a sweep of 10 the first tick adds nothing and the sixth
    // half the swing. A sweep of 0 skips the division and gives full depth at once.
    int d = value * instrument.vibratoDepth;
    if (instrument.vibratoSweep != 0)
        d = d * channel.autoVibratoSweep / instrument.vibratoSweep;
    channel.periodDelta += d >> 6;
    channel.autoVibratoSweep = std::min(channel.autoVibratoSweep + 1, int32_t(instrument.vibratoSweep));
    int next = p + instrument.vibratoRate;
    if (next > 255)
        next -= 256;
    channel.autoVibratoPosition = next;
    channel.updateFlags |= kUpdateFrequency;
}

// Periods fall as notes rise, halving every 12 notes. Finetune moves by 128ths towards the
// neighbouring note: note 48 has period 1712 and note 49 has 1615, so finetune 64 on note 48 gives
// 1664.
int32_t amigaPeriod(int note, int finetune)
{
    static const double kTwelfth = double(1.0f / 12.0f);
    auto a = [](int k) { return int32_t(13.375 * std::pow(2.0, (132 - k) * kTwelfth)); };
    const int32_t base = a(note);
    if (finetune < 0 && note != 0)
        return base + (base - a(note - 1)) * -finetune / -128;
    return base + (base - a(note + 1)) * finetune / -128;
}

// The remainder is below kAudioRate, so shifted by 32 bits it fits in 64 and the quotient fits the
// 32-bit fraction.
void setVoiceStep(XmVoice& voice, int64_t frequency)
{
    const int64_t f = std::clamp<int64_t>(frequency, 100, INT32_MAX);
    voice.stepInteger = uint32_t(f / kAudioRate);
    voice.stepFraction = uint32_t((uint64_t(f % kAudioRate) << 32) / kAudioRate);
}

void updateVoice(XmReplay& replay, XmChannel& channel, const XmSample& sample, const XmModule& module)
{
    // A sum of 0 would be a division by zero in the non-linear branch; dropping the request keeps
    // the voice's previous step.
    if (int64_t(channel.period) + channel.periodDelta == 0)
        channel.updateFlags &= uint8_t(~kUpdateFrequency);
    const uint8_t flags = channel.updateFlags;

    // The trigger goes first because it can move the channel to another voice, which the later
    // steps must then update.
    if (flags & kUpdateTrigger) {
        XmVoice* v = channel.voice;
        if (v->sample) {
            // Slots pair up 32 apart, 5 with 37. The old note stays in its slot with zero targets,
            // while the new one starts in the partner. The copy comes before the zeroing, so the
            // new note inherits volume, panning, step and startOffset.
            const int partnerSlot = v->slotNumber ^ 32;
            XmVoice& partner = replay.voices[partnerSlot];
            partner = *v;
            partner.slotNumber = partnerSlot;
            v->volume = 0;
            v->firstTarget = 0;
            v->secondTarget = 0;
            channel.voice = &partner;
        }
        XmVoice& voice = *channel.voice;
        voice.sample = &sample;
        // An offset at or past the loop end starts at 0 instead; the loader gives unlooped samples
        // a loop range covering all their data, so the test holds for them too.
        voice.position = voice.startOffset < sample.loopStart + sample.loopLength ? voice.startOffset : 0;
        voice.positionFraction = 0;
        voice.direction = 1;
        voice.startOffset = 0;
        voice.firstCurrent = 0;
        voice.secondCurrent = 0;
        voice.rampFramesLeft = 0;
    }
    XmVoice& voice = *channel.voice;

    // With volume 64, envelope 64, fadeout 65536 and global volume 64 the product is 2^34, which
    // scales to 127; it needs 64 bits.
    if (flags & kUpdateVolume) {
        const int64_t product = int64_t(channel.volume + channel.volumeDelta) * channel.volumeEnvelope.output *
                                channel.fadeoutVolume * replay.globalVolume;
        voice.volume = int32_t(std::floor(double(product) * (255.0 / 34359738368.0)));
        recomputeTargets(voice);
    }
    if (flags & kUpdatePanning) {
        const int pan = channel.panning;
        // The envelope's reach shrinks towards the edges: at panning 128 the factor is 4, so
        // outputs 0..64 span the whole range, while below 32 it is 0.
        const int64_t p = pan + int64_t((128 - std::abs(pan - 128)) / 32) * (channel.panningEnvelope.output - 32);
        voice.panning = int32_t(std::clamp<int64_t>(p, 0, 255));
        recomputeTargets(voice);
    }
    if (flags & kUpdateFrequency) {
        int64_t frequency;
        if (module.linearFrequencies()) {
            // An octave is 768 period units: without a delta, 4608 gives 8363 Hz and 3840 twice
            // that. The cap comes before the conversion, as a double too large for int64_t has no
            // defined result.
            const double exponent = double(4608 - int64_t(channel.period) + channel.periodDelta) * double(0.0013020834f);
            frequency = int64_t(std::min(8363.0 * std::pow(2.0, exponent), double(INT32_MAX)));
        } else {
            frequency = int64_t(14317056) / (int64_t(channel.period) + channel.periodDelta);
        }
        setVoiceStep(voice, frequency);
    }
    // Coming after the trigger, a rewind overrides any start offset applied there.
    if (flags & kUpdateRewind) {
        voice.position = 0;
        voice.positionFraction = 0;
        voice.startOffset = 0;
    }
}

}  // namespace quarnex
