// The mixer: adds every sounding voice into float frames in segments cut at loop
// boundaries and ramp ends, with linear interpolation and 128-frame volume ramps, four
// frames at a time in vector lanes where the machine has them.
#include "xm/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Steps that carry a position distance before a boundary to or past it (0 when it is
// already there), or limit + 1 when that takes more than limit steps (the common case,
// found without dividing).
int64_t stepsToReach(int64_t distance, int64_t step, int limit)
{
    if (distance <= 0)
        return 0;
    if (distance > step * limit)
        return int64_t(limit) + 1;
    return (distance + step - 1) / step;
}

// Frames whose steps carry the position to or past the boundary, as stepsToReach.
int64_t framesToBoundary(const XmVoice& v, int64_t pos, int64_t step, int limit)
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
    return stepsToReach(distance, step, limit);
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

#if defined(__SSE2__)
// Sample i in the low and sample i + 1 in the high half of a word (little-endian).
inline int32_t samplePair(const int16_t* data, int64_t pos)
{
    int32_t pair;
    std::memcpy(&pair, data + (pos >> 32), sizeof pair);
    return pair;
}

// Four frames at a time in the lanes of 128-bit vectors: the same single-precision
// operations in the same order as interpolate() and the frame loops, so every sum is bit
// for bit the one the scalar code makes. Mixes groups x 4 frames from pos; advance() moves
// pos on by one step, levels(l01, l23) gives each group's (left, right) levels of its first
// two and its last two frames.
template <typename Advance, typename Levels>
void mixFourFrameGroups(const int16_t* data, float* out, int groups, int64_t& pos, int64_t step, Advance&& advance,
                        Levels&& levels)
{
    // The fraction of each lane's position. 32-bit lanes wrap as the low halves of the 32.32
    // positions do, and a loop that takes whole samples off leaves them as they are; the
    // sample indices come from pos itself.
    __m128i fractions = _mm_setr_epi32(int32_t(uint32_t(pos)), int32_t(uint32_t(pos + step)),
                                       int32_t(uint32_t(pos + 2 * step)), int32_t(uint32_t(pos + 3 * step)));
    const __m128i fourSteps = _mm_set1_epi32(int32_t(uint32_t(4 * step)));
    const __m128 scale = _mm_set1_ps(1.0f / 2147483648.0f);
    for (int g = 0; g < groups; ++g, out += 8) {
        const int32_t pair0 = samplePair(data, pos);
        advance();
        const int32_t pair1 = samplePair(data, pos);
        advance();
        const int32_t pair2 = samplePair(data, pos);
        advance();
        const int32_t pair3 = samplePair(data, pos);
        advance();
        const __m128i both = _mm_setr_epi32(pair0, pair1, pair2, pair3);
        const __m128 t = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(fractions, 1)), scale);
        fractions = _mm_add_epi32(fractions, fourSteps);
        const __m128 first = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_slli_epi32(both, 16), 16));
        const __m128 second = _mm_cvtepi32_ps(_mm_srai_epi32(both, 16));
        const __m128 s = _mm_add_ps(first, _mm_mul_ps(t, _mm_sub_ps(second, first)));
        __m128 levels01, levels23;
        levels(levels01, levels23);
        _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_mul_ps(_mm_unpacklo_ps(s, s), levels01)));
        _mm_storeu_ps(out + 4, _mm_add_ps(_mm_loadu_ps(out + 4), _mm_mul_ps(_mm_unpackhi_ps(s, s), levels23)));
    }
}
#endif

// A segment during a volume ramp: the levels move by the increments every frame.
void mixRampSegment(XmVoice& v, float* out, int frames, int64_t& pos, int64_t signedStep)
{
    const int16_t* data = v.sample->data;
    float a = float(v.firstCurrent) / 256.0f * kInverse255;
    float b = float(v.secondCurrent) / 256.0f * kInverse255;
    int k = 0;
#if defined(__SSE2__)
    const int groups = frames / 4;
    mixFourFrameGroups(data, out, groups, pos, signedStep, [&] { pos += signedStep; },
                       [&](__m128& levels01, __m128& levels23) {
        const float a1 = a + v.firstIncrement, b1 = b + v.secondIncrement;
        const float a2 = a1 + v.firstIncrement, b2 = b1 + v.secondIncrement;
        const float a3 = a2 + v.firstIncrement, b3 = b2 + v.secondIncrement;
        levels01 = _mm_setr_ps(a, b, a1, b1);
        levels23 = _mm_setr_ps(a2, b2, a3, b3);
        a = a3 + v.firstIncrement;
        b = b3 + v.secondIncrement;
    });
    k = 4 * groups;
#endif
    for (; k < frames; ++k) {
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
}

// A segment at steady levels, two frames an iteration where vector lanes are missing.
void mixSteadySegment(XmVoice& v, float* out, int frames, int64_t& pos, int64_t signedStep)
{
    if (v.firstTarget == 0 && v.secondTarget == 0) {
        // A faded-out voice adds only zeros; it just moves on.
        pos += signedStep * frames;
        return;
    }
    const int16_t* data = v.sample->data;
    const float a = float(v.firstTarget) * kInverse255;
    const float b = float(v.secondTarget) * kInverse255;
    int k = 0;
#if defined(__SSE2__)
    const __m128 levels = _mm_setr_ps(a, b, a, b);
    const int groups = frames / 4;
    mixFourFrameGroups(data, out, groups, pos, signedStep, [&] { pos += signedStep; },
                       [&](__m128& levels01, __m128& levels23) {
                           levels01 = levels;
                           levels23 = levels;
                       });
    k = 4 * groups;
#endif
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

void mixSegment(XmVoice& v, float* out, int frames, int64_t& pos, int64_t step, bool ramp)
{
    const int64_t signedStep = v.direction == 1 ? step : -step;
    if (ramp)
        mixRampSegment(v, out, frames, pos, signedStep);
    else
        mixSteadySegment(v, out, frames, pos, signedStep);
}

// Whether the voice runs on a forward loop from inside it or before it, so that every
// boundary it meets is the loop end.
bool loopsForwardFrom(const XmVoice& v, int64_t pos)
{
    const XmSample& s = *v.sample;
    return s.loopType == kLoopForward && s.loopLength > 0 && pos < int64_t(s.loopStart + s.loopLength) << 32;
}

// A voice on a forward loop at steady levels: the loop is taken frame by frame while
// mixing, so a short loop does not cut the frames into short segments. The positions and
// sums are those of segments cut at every loop end, since steady levels do not change there.
void mixSteadyForwardLoop(XmVoice& v, float* out, int frames, int64_t& pos, int64_t step)
{
    const XmSample& sample = *v.sample;
    const int64_t end = int64_t(sample.loopStart + sample.loopLength) << 32;
    const int64_t length = int64_t(sample.loopLength) << 32;
    const auto wrap = [&] {
        if (pos >= end)
            pos -= ((pos - end) / length + 1) * length;
    };
    if (v.firstTarget == 0 && v.secondTarget == 0) {
        pos += step * frames;
        wrap();
        return;
    }
    const auto advance = [&] {
        pos += step;
        wrap();
    };
    const int16_t* data = sample.data;
    const float a = float(v.firstTarget) * kInverse255;
    const float b = float(v.secondTarget) * kInverse255;
    int k = 0;
#if defined(__SSE2__)
    const __m128 levels = _mm_setr_ps(a, b, a, b);
    const auto steady = [&](__m128& levels01, __m128& levels23) {
        levels01 = levels;
        levels23 = levels;
    };
    while (frames - k >= 4) {
        // Whole groups before the loop end run without looking for it; the group that
        // reaches it takes the loop frame by frame.
        const int64_t before = stepsToReach(end - pos, step, frames - k);
        const int plainGroups = int(std::min<int64_t>(before, frames - k) / 4);
        if (plainGroups > 0) {
            mixFourFrameGroups(data, out + 2 * k, plainGroups, pos, step, [&] { pos += step; }, steady);
            k += 4 * plainGroups;
            wrap();
        }
        if (frames - k >= 4) {
            mixFourFrameGroups(data, out + 2 * k, 1, pos, step, advance, steady);
            k += 4;
        }
    }
#endif
    for (; k < frames; ++k) {
        const float x = interpolate(data, pos);
        out[2 * k] += x * a;
        out[2 * k + 1] += x * b;
        advance();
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
        startRampIfNeeded(v);
        const bool ramp = v.rampFramesLeft > 0;
        if (!ramp && loopsForwardFrom(v, pos)) {
            mixSteadyForwardLoop(v, out + 2 * done, remaining, pos, step);
            break;
        }
        const int64_t toBoundary = framesToBoundary(v, pos, step, remaining);
        bool boundary = toBoundary <= remaining;
        int segment = boundary ? int(toBoundary) : remaining;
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
    int i = 0;
#if defined(__SSE2__)
    // Eight values at a time: the same limits, then the conversion that rounds as lrint
    // does (to nearest, ties to even, in the default rounding mode).
    const __m128 low = _mm_set1_ps(-32768.0f);
    const __m128 high = _mm_set1_ps(32767.0f);
    for (; i + 8 <= 2 * frames; i += 8) {
        const __m128 x0 = _mm_max_ps(_mm_min_ps(_mm_loadu_ps(src + i), high), low);
        const __m128 x1 = _mm_max_ps(_mm_min_ps(_mm_loadu_ps(src + i + 4), high), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packs_epi32(_mm_cvtps_epi32(x0), _mm_cvtps_epi32(x1)));
    }
#endif
    for (; i < 2 * frames; ++i)
        dst[i] = int16_t(std::lrint(std::clamp(src[i], -32768.0f, 32767.0f)));
}

}  // namespace quarnex
