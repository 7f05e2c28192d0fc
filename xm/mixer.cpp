#include "xm/mixer.h"

#include <algorithm>
#include <cmath>

namespace quarnex {
namespace {

constexpr float kInverseRampLength = 1.0f / kXmRampFrames;
constexpr float kInverse255 = 1.0f / 255.0f;

// Positions in 32.32 fixed point, signed so that a backward step past sample 0 stays ordered.
int64_t fixedPosition(const XmVoice& v)
{
    return int64_t(v.position) << 32 | v.positionFraction;
}

int64_t fixedStep(const XmVoice& v)
{
    return int64_t(v.stepInteger) << 32 | v.stepFraction;
}

// Frames whose steps carry the position to or past the boundary (0 when already there).
int64_t framesToBoundary(const XmVoice& v, int64_t pos, int64_t step)
{
    const XmSample& s = *v.sample;
    int64_t distance;
    if (v.direction == 1) {
        int64_t end = int64_t(s.loopStart + s.loopLength) << 32;
        if (pos > end)
            end = int64_t(s.length) << 32;
        distance = end - pos;
    } else {
        distance = pos - (int64_t(s.loopStart) << 32);
    }
    if (distance <= 0)
        return 0;
    return (distance + step - 1) / step;
}

void startRampIfNeeded(XmVoice& v)
{
    if (v.rampFramesLeft > 0 && v.firstTarget == v.firstReference && v.secondTarget == v.secondReference)
        return;
    v.firstReference = v.firstTarget;
    v.secondReference = v.secondTarget;
    v.firstIncrement = 0.0f;
    v.secondIncrement = 0.0f;
    v.rampFramesLeft = 0;
    if (v.firstTarget != v.firstCurrent / 256) {
        v.firstIncrement = (float(v.firstTarget) - float(v.firstCurrent) / 256.0f) * kInverse255 * kInverseRampLength;
        v.rampFramesLeft = kXmRampFrames;
    }
    if (v.secondTarget != v.secondCurrent / 256) {
        v.secondIncrement = (float(v.secondTarget) - float(v.secondCurrent) / 256.0f) * kInverse255 * kInverseRampLength;
        v.rampFramesLeft = kXmRampFrames;
    }
}

inline float interpolate(const int16_t* data, int64_t pos)
{
    const int64_t i = pos >> 32;
    const float t = float(uint32_t(pos) >> 1) * (1.0f / 2147483648.0f);
    const float a = data[i];
    return a + t * (float(data[i + 1]) - a);
}

void mixSegment(XmVoice& v, float* out, int frames, int64_t& pos, int64_t step, bool ramp)
{
    const int16_t* data = v.sample->data;
    const int64_t signedStep = v.direction == 1 ? step : -step;
    if (ramp) {
        float a = float(v.firstCurrent) / 256.0f * kInverse255;
        float b = float(v.secondCurrent) / 256.0f * kInverse255;
        for (int k = 0; k < frames; ++k) {
            const float s = interpolate(data, pos);
            out[2 * k] += s * a;
            out[2 * k + 1] += s * b;
            a += v.firstIncrement;
            b += v.secondIncrement;
            pos += signedStep;
        }
        v.firstCurrent = int32_t(std::nearbyint(a * 255.0f * 256.0f));
        v.secondCurrent = int32_t(std::nearbyint(b * 255.0f * 256.0f));
        v.rampFramesLeft -= frames;
        if (v.rampFramesLeft == 0) {
            v.firstIncrement = 0.0f;
            v.secondIncrement = 0.0f;
            v.firstCurrent = v.firstTarget * 256;
            v.secondCurrent = v.secondTarget * 256;
        }
        return;
    }
    if (v.firstTarget == 0 && v.secondTarget == 0) {
        // A faded-out voice adds only zeros; it just moves on.
        pos += signedStep * frames;
        return;
    }
    const float a = float(v.firstTarget) * kInverse255;
    const float b = float(v.secondTarget) * kInverse255;
    int k = 0;
    for (; k + 1 < frames; k += 2) {
        const float s0 = interpolate(data, pos);
        const float s1 = interpolate(data, pos + signedStep);
        out[2 * k] += s0 * a;
        out[2 * k + 1] += s0 * b;
        out[2 * k + 2] += s1 * a;
        out[2 * k + 3] += s1 * b;
        pos += 2 * signedStep;
    }
    if (k < frames) {
        const float s = interpolate(data, pos);
        out[2 * k] += s * a;
        out[2 * k + 1] += s * b;
        pos += signedStep;
    }
}

// Applies the loop at a reached boundary; returns false when the voice has ended.
bool wrapAtBoundary(XmVoice& v, int64_t& pos)
{
    const XmSample& s = *v.sample;
    const int64_t start = int64_t(s.loopStart) << 32;
    const int64_t end = int64_t(s.loopStart + s.loopLength) << 32;
    const int64_t length = end - start;
    if (s.loopType == kLoopForward && length > 0) {
        if (pos >= end)
            pos -= ((pos - end) / length + 1) * length;
        return true;
    }
    if (s.loopType == kLoopPingPong && length > 0) {
        // Whole back-and-forth periods change nothing; drop them before reflecting.
        if (v.direction == 1 && pos - end >= 2 * length)
            pos -= (pos - end) / (2 * length) * (2 * length);
        else if (v.direction == 2 && start - pos >= 2 * length)
            pos += (start - pos) / (2 * length) * (2 * length);
        for (;;) {
            if (v.direction == 1 && pos >= end) {
                pos = 2 * end - pos - 1;
                v.direction = 2;
            } else if (v.direction == 2 && pos <= start) {
                // Reflecting exactly at the loop start would land before it (before the
                // data when the loop starts at 0); stay on the first loop sample.
                pos = std::max(2 * start - pos - 1, start);
                v.direction = 1;
            } else {
                return true;
            }
        }
    }
    return false;
}

void mixVoice(XmVoice& v, float* out, int frames)
{
    int64_t pos = fixedPosition(v);
    const int64_t step = std::max<int64_t>(fixedStep(v), 1);
    int done = 0;
    while (done < frames) {
        const int remaining = frames - done;
        const int64_t toBoundary = framesToBoundary(v, pos, step);
        bool boundary = toBoundary <= remaining;
        int segment = boundary ? int(toBoundary) : remaining;
        startRampIfNeeded(v);
        const bool ramp = v.rampFramesLeft > 0;
        if (ramp && v.rampFramesLeft < segment) {
            segment = v.rampFramesLeft;
            boundary = false;
        }
        if (segment > 0)
            mixSegment(v, out + 2 * done, segment, pos, step, ramp);
        done += segment;
        if (boundary && !wrapAtBoundary(v, pos)) {
            v.sample = nullptr;
            v.position = 0;
            v.positionFraction = 0;
            return;
        }
    }
    v.position = uint32_t(pos >> 32);
    v.positionFraction = uint32_t(pos);
}

}  // namespace

void mixVoices(XmVoice* voices, float* out, int frames)
{
    for (int slot = 0; slot < kXmVoices; ++slot)
        if (voices[slot].sample)
            mixVoice(voices[slot], out, frames);
}

void floatToPcm16(int16_t* dst, const float* src, int frames)
{
    for (int i = 0; i < 2 * frames; ++i)
        dst[i] = int16_t(std::lrint(std::clamp(src[i], -32768.0f, 32767.0f)));
}

}  // namespace quarnex
