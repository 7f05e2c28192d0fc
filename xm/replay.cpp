// The sequencer and the effect dispatcher: reads a row's cells on its first tick, starts
// notes and instruments, and runs the effect and volume-column commands on every tick. The
// module is only read; the song position, the timing and what the effects change live in
// the replay state.
#include "xm/replay.h"

#include "platform/audio_rate.h"

#include <algorithm>

namespace quarnex {
namespace {

// Advances the song by one tick for each call of playerTick. Tick 0 takes up the pending position
// and sends every channel through processCell; later ticks go through processTick, which looks at
// the same row again. Both choose the sample, step envelopes and fadeout, apply the volume column
// and call the handler from kEffects, and end with updateVoice, so that it sees the period,
// volume, deltas and update flags the earlier steps left. Effects that move the song write nextRow
// and nextOrderPosition, not the current position, so all channels finish the row first.
// resetPlayback has to run before the first tick, since it sets the timing and links channels to
// voices.
constexpr int kDefaultBpm = 125;
// One blank cell per possible channel, so the channel loops can index it like a real row.
const PatternCell kEmptyRow[kXmMaxChannels] = {};

// The XM effect types: 0..9, then A = 10 ... Z = 35.
enum XmEffect : uint8_t {
    kArpeggio = 0, kPortaUp, kPortaDown, kTonePorta, kVibrato, kTonePortaVolumeSlide,
    kVibratoVolumeSlide, kTremolo, kPanning, kSampleOffset, kVolumeSlide, kPositionJump,
    kSetVolume, kPatternBreak, kExtended, kSpeed, kGlobalVolume, kGlobalVolumeSlide,
    kKeyOffEffect = 20, kEnvelopePosition = 21, kPanningSlide = 25, kMultiRetrig = 27,
    kTremor = 29, kExtraFinePorta = 33, kEffectCount = 36,
};

// The sub-commands of effect E, its parameter's high nibble.
enum XmExtendedEffect : uint8_t {
    kFinePortaUp = 0x1,
    kFinePortaDown = 0x2,
    kVibratoWaveform = 0x4,
    kSetFinetune = 0x5,
    kPatternLoop = 0x6,
    kTremoloWaveform = 0x7,
    kCoarsePanning = 0x8,
    kRetrigger = 0x9,
    kFineVolumeUp = 0xA,
    kFineVolumeDown = 0xB,
    kNoteCut = 0xC,
    kNoteDelay = 0xD,
    kPatternDelay = 0xE,
};

// The instrument and sample a channel plays, and where the replay keeps that sample's
// finetune (null for emptySample, whose finetune stays 0).
struct SampleChoice {
    const XmInstrument* instrument;
    const XmSample* sample;
    // Points into the replay's finetunes, which are kept per sample and not per channel: a value
    // written through it is seen by every channel that later looks up the same sample.
    int8_t* finetune;

    int finetuneValue() const { return finetune ? *finetune : 0; }
};

// One channel's cell on the row being played, with everything its effect reads or changes.
struct EffectCell {
    const XmModule& module;
    XmReplay& replay;
    XmChannel& channel;
    const PatternCell& cell;
    SampleChoice choice;
    // The whole parameter byte, then its high and low nibble: 0x3A gives xy 58, x 3 and y 10.
    int xy;
    int x;
    int y;
};

// What the first tick of a row keeps for its effects: the channel before the row (for
// EDy) and whether a position jump came earlier in the row (for D).
struct RowStart {
    int32_t period;
    int32_t volume;
    int32_t panning;
    // Refers to one flag in processRow shared by all channels of the row, so a jump in channel 2
    // is visible to a break in channel 5.
    bool& jumpSeen;
};

void raiseVolume(XmChannel& channel, int amount)
{
    channel.volume = std::min(channel.volume + amount, 64);
    channel.updateFlags |= kUpdateVolume;
}

void lowerVolume(XmChannel& channel, int amount)
{
    channel.volume = std::max(channel.volume - amount, 0);
    channel.updateFlags |= kUpdateVolume;
}

void slidePanning(XmChannel& channel, int delta)
{
    channel.panning += delta;
    channel.updateFlags |= kUpdatePanning;
}

// A parameter of 0 means "as last time" for the effects that use this: the stored value stays and
// the handler works from the memory, not from the cell.
void remember(uint8_t& memory, int value)
{
    if (value)
        memory = uint8_t(value);
}

// Goes from the channel's instrument and note through the keymap to a sample. The instrument and
// sample pointers it returns are not null, which lets callers dereference them unchecked; every
// failed step falls back to emptySample with a null finetune, so E5x has nothing to write to.
SampleChoice lookupSample(const XmModule& module, XmReplay& replay, const XmChannel& channel)
{
    if (channel.instrument >= module.numberOfInstruments)
        return {&emptyInstrument, &emptySample, nullptr};
    const XmInstrument& instrument = module.instruments[channel.instrument];
    // A note beyond the keymap gets a slot that is one too high on purpose, so the next line
    // rejects it along with bad keymap entries.
    const int slot = channel.note < kXmKeymapNotes ? instrument.keymap[channel.note] : kXmSamplesPerInstrument;
    const XmSample* sample = slot < kXmSamplesPerInstrument ? instrument.samples[slot] : nullptr;
    if (!sample || sample == &emptySample)
        return {&instrument, &emptySample, nullptr};
    return {&instrument, sample, &replay.finetunes[channel.instrument][slot]};
}

// An order entry that names no stored pattern counts as 0 rows. playerTick then stays on row 0 for
// a single row and moves on, because the next row, 1, is already past the end.
int patternRows(const XmModule& module, int orderPosition)
{
    const int number = module.orderTable[orderPosition];
    return number < module.patternSlots ? module.patterns[size_t(number)].rows : 0;
}

const PatternCell* currentRow(const XmModule& module, const XmReplay& replay)
{
    const PatternCell* cells = rowCells(module, replay.orderPosition, replay.row);
    return cells ? cells : kEmptyRow;
}

void volumeSlide(XmChannel& channel)
{
    // The high nibble wins when both are set: 0x52 raises the volume by 5 and ignores the 2. With
    // a high nibble of 0 the low one is subtracted.
    const int m = channel.volumeSlideMemory;
    if (m >> 4)
        channel.volume = std::min(channel.volume + (m >> 4), 64);
    else
        channel.volume = std::max(channel.volume - (m & 15), 0);
    channel.updateFlags |= kUpdateVolume;
}

void advanceVibrato(XmChannel& channel)
{
    // Keeps the position within -32..31 by wrapping over 64 steps: 30 with speed 4 gives 34, which
    // becomes -30. The speed comes from a nibble, so the sum is at most 46 before the wrap and the
    // result fits int8_t.
    int next = channel.vibratoPosition + channel.vibratoSpeed;
    if (next > 31)
        next -= 64;
    channel.vibratoPosition = int8_t(next);
}

// Changes the volume on each retrigger by the type in the high nibble of Rxy. Types 1 to 5
// subtract and 9 to 13 add 1, 2, 4, 8 or 16; the others scale, so type 6 takes 64 to 42 and type
// 14 takes 42 to 63. The result is clamped to 0..64 only at the end, so doubling 40 yields 64.
void retrigVolume(XmChannel& channel)
{
    int v = channel.volume;
    switch (channel.retrigVolumeType) {
    // Type 0 leaves without raising the volume flag; type 8 also keeps the volume but still passes
    // through the clamp and sets the flag.
    case 0: return;
    case 1: v -= 1; break;
    case 2: v -= 2; break;
    case 3: v -= 4; break;
    case 4: v -= 8; break;
    case 5: v -= 16; break;
    case 6: v = v * 2 / 3; break;
    case 7: v >>= 1; break;
    case 9: v += 1; break;
    case 10: v += 2; break;
    case 11: v += 4; break;
    case 12: v += 8; break;
    case 13: v += 16; break;
    case 14: v = v * 3 / 2; break;
    case 15: v *= 2; break;
    default: break;
    }
    channel.volume = std::clamp(v, 0, 64);
    channel.updateFlags |= kUpdateVolume;
}

// ---- effects on the first tick of a row ------------------------------------------

void extendedTickZero(EffectCell& e, RowStart& start)
{
    XmChannel& channel = e.channel;
    const int y = e.y;
    switch (e.x) {
    case kFinePortaUp:
        remember(channel.finePortaUpMemory, y);
        // Fine slides use the same step of 4 period units as the normal ones: E12 lowers the
        // period by 8, once.
        channel.period -= 4 * channel.finePortaUpMemory;
        break;
    case kFinePortaDown:
        remember(channel.finePortaDownMemory, y);
        channel.period += 4 * channel.finePortaDownMemory;
        break;
    // The two waveforms share one byte: vibrato has the low nibble, tremolo the high one, and each
    // command must leave the other's half alone.
    case kVibratoWaveform: channel.waveformControl = uint8_t((channel.waveformControl & 0xF0) | y); break;
    case kSetFinetune:
        if (e.choice.finetune)
            *e.choice.finetune = int8_t(y);
        break;
    case kPatternLoop:
        if (y == 0) {
            channel.patternLoopRow = e.replay.row;
        } else {
            // The count is 0 when no loop is running, so the first pass loads it and later passes
            // count down. E63 goes 3, 2, 1 and jumps back each time, then reaches 0 and lets the
            // song go on: the section plays four times in all. Row and count belong to the
            // channel, and the loop row is 0 until an E60 sets it.
            channel.patternLoopCount = channel.patternLoopCount == 0 ? y : channel.patternLoopCount - 1;
            if (channel.patternLoopCount != 0)
                e.replay.nextRow = channel.patternLoopRow;
        }
        break;
    case kTremoloWaveform: channel.waveformControl = uint8_t((channel.waveformControl & 0x0F) | y << 4); break;
    case kCoarsePanning:
        channel.panning = 16 * y;
        channel.updateFlags |= kUpdatePanning;
        break;
    case kFineVolumeUp:
        remember(channel.fineVolumeSlideMemory, y);
        raiseVolume(channel, channel.fineVolumeSlideMemory);
        break;
    case kFineVolumeDown:
        remember(channel.fineVolumeSlideMemory, y);
        lowerVolume(channel, channel.fineVolumeSlideMemory);
        break;
    case kNoteDelay:
        // Holds the new note back: clearing the low four flags withdraws its trigger and updates,
        // and the values from before the row return, so the old note keeps sounding. The note's
        // targetPeriod is kept, and extendedOtherTick uses it when the delay is over.
        channel.updateFlags &= 0xF0;
        channel.volume = start.volume;
        channel.period = start.period;
        channel.panning = start.panning;
        break;
    // Added to the row's length in playerTick: EE2 at speed 6 makes the row 6 + 12 = 18 ticks. The
    // extra ticks go on counting up, so the row's note is not started again.
    case kPatternDelay: e.replay.patternDelayTicks = y * e.replay.speed; break;
    default: break;
    }
}

void rememberPortaUp(EffectCell& e, RowStart&) { remember(e.channel.portaUpMemory, e.xy); }
void rememberPortaDown(EffectCell& e, RowStart&) { remember(e.channel.portaDownMemory, e.xy); }
void rememberVolumeSlide(EffectCell& e, RowStart&) { remember(e.channel.volumeSlideMemory, e.xy); }
void rememberGlobalVolumeSlide(EffectCell& e, RowStart&) { remember(e.replay.globalVolumeSlideMemory, e.xy); }

// Turns the row's note into the goal of a slide. startNote has already set the trigger and the new
// targetPeriod, so the trigger is withdrawn here to keep the voice playing, and the period moves
// on the later ticks. A row without a note keeps the former targetPeriod as its goal.
void aimTonePorta(XmChannel& channel)
{
    channel.tonePortaTarget = channel.targetPeriod;
    channel.updateFlags &= uint8_t(~(kUpdateTrigger | kUpdateFrequency));
}

void startTonePorta(EffectCell& e, RowStart&)
{
    remember(e.channel.tonePortaSpeed, e.xy);
    aimTonePorta(e.channel);
}

void startTonePortaVolumeSlide(EffectCell& e, RowStart&)
{
    // The parameter feeds the volume slide only; the tone portamento goes on with the speed
    // already stored in the channel.
    remember(e.channel.volumeSlideMemory, e.xy);
    aimTonePorta(e.channel);
}

void startVibrato(EffectCell& e, RowStart&)
{
    remember(e.channel.vibratoSpeed, e.x);
    remember(e.channel.vibratoDepth, e.y);
    // Applies the vibrato without advanceVibrato, so tick 1 starts from the same position as tick
    // 0 and the position moves from then on.
    vibrato(e.channel);
}

void startVibratoVolumeSlide(EffectCell& e, RowStart&)
{
    remember(e.channel.volumeSlideMemory, e.xy);
    vibrato(e.channel);
}

void startTremolo(EffectCell& e, RowStart&)
{
    remember(e.channel.tremoloSpeed, e.x);
    remember(e.channel.tremoloDepth, e.y);
}

void setPanning(EffectCell& e, RowStart&)
{
    e.channel.panning = e.xy;
    e.channel.updateFlags |= kUpdatePanning;
}

void setSampleOffset(EffectCell& e, RowStart&)
{
    XmChannel& channel = e.channel;
    // Stored before the voice is tested, so a later 900 can reuse the offset even if the channel
    // had no voice on this row.
    if (e.xy)
        channel.sampleOffsetMemory = e.xy;
    if (!channel.voice)
        return;
    // The parameter counts blocks of 256: 0x10 gives an offset of 4096. An offset at or past
    // loopStart + loopLength cannot start there, so the trigger is dropped and a rewind requested
    // instead.
    const uint32_t offset = 256u * uint32_t(channel.sampleOffsetMemory);
    if (offset >= e.choice.sample->loopStart + e.choice.sample->loopLength) {
        channel.updateFlags &= uint8_t(~kUpdateTrigger);
        channel.updateFlags |= kUpdateRewind;
    } else {
        channel.voice->startOffset = offset;
    }
}

void positionJump(EffectCell& e, RowStart& start)
{
    e.replay.nextRow = 0;
    // A target past the end of the song goes to order 0. nextRow is set to 0 as well, so a B in a
    // later channel discards the row an earlier D chose.
    e.replay.nextOrderPosition = e.xy >= e.module.songLength ? 0 : e.xy;
    start.jumpSeen = true;
}

void setVolume(EffectCell& e, RowStart&)
{
    e.channel.volume = e.xy;
    e.channel.updateFlags |= kUpdateVolume;
}

void patternBreak(EffectCell& e, RowStart& start)
{
    XmReplay& replay = e.replay;
    // The parameter is read as two decimal digits: 0x12 means row 12, not 18. Anything above 63
    // becomes row 0, and playerTick checks the row again against the length of the pattern it
    // lands in.
    replay.nextRow = 10 * e.x + e.y;
    if (replay.nextRow > 63)
        replay.nextRow = 0;
    // After a B earlier in the row the order it chose stands and D supplies just the row, so B05
    // followed by D16 goes to order 5, row 16. Without one, D moves to the next order.
    if (!start.jumpSeen)
        replay.nextOrderPosition = replay.orderPosition + 1;
    // Running off the end by a break goes to order 0, whereas playerTick's normal advance goes to
    // the module's restart position.
    if (replay.nextOrderPosition >= e.module.songLength)
        replay.nextOrderPosition = 0;
}

void setSpeedOrBpm(EffectCell& e, RowStart&)
{
    // One command serves both: 0x06 sets 6 ticks per row and 0x7D sets 125 BPM. The split also
    // keeps 0 away from setBpm, which divides by its argument.
    if (e.xy < 32)
        e.replay.speed = e.xy;
    else
        setBpm(e.replay, e.xy);
}

void setGlobalVolume(EffectCell& e, RowStart&)
{
    e.replay.globalVolume = std::min(e.xy, 64);
    e.channel.updateFlags |= kUpdateVolume;
}

void envelopePosition(EffectCell& e, RowStart&)
{
    if (e.choice.instrument->volumeType & 1)
        setEnvelopePosition(e.channel, *e.choice.instrument, e.xy);
}

void rememberPanningSlide(EffectCell& e, RowStart&)
{
    remember(e.channel.panningSlideMemory, e.xy);
    e.channel.updateFlags |= kUpdatePanning;
}

void rememberMultiRetrig(EffectCell& e, RowStart&)
{
    // Both nibbles are taken together or not at all: R03 sets the interval to 3 and also resets
    // the volume type to 0, while R00 keeps both.
    if (e.xy) {
        e.channel.retrigVolumeType = uint8_t(e.x);
        e.channel.retrigInterval = uint8_t(e.y);
    }
}

void startTremor(EffectCell& e, RowStart&)
{
    if (e.xy) {
        // Each nibble is stored plus one, so neither phase can be empty: T21 stores 3 and 2. T00
        // keeps the stored pair.
        e.channel.tremorOnTicks = uint8_t(e.x + 1);
        e.channel.tremorOffTicks = uint8_t(e.y + 1);
    }
    tremor(e.channel);
}

void extraFinePorta(EffectCell& e, RowStart&)
{
    XmChannel& channel = e.channel;
    if (e.x == 1) {
        remember(channel.extraFineUpMemory, e.y);
        // Steps here are single period units, a quarter of what E1y and E2y use: X12 lowers the
        // period by 2 where E12 lowers it by 8.
        channel.period -= channel.extraFineUpMemory;
    } else if (e.x == 2) {
        remember(channel.extraFineDownMemory, e.y);
        channel.period += channel.extraFineDownMemory;
    }
}

// ---- effects on the other ticks of a row -------------------------------------------

void arpeggio(EffectCell& e)
{
    // Effect 0 is also what a cell without an effect holds, so a zero parameter has to leave the
    // channel untouched.
    if (!e.xy)
        return;
    XmChannel& channel = e.channel;
    // The note cycles through base, x and y by tick. At speed 6, tick 0 plays the base because
    // processCell clears periodDelta, and ticks 1 to 5 use x, y, base, x, y. The period itself is
    // not changed, so nothing has to be undone afterwards.
    const int phase = e.replay.tick % 3;
    const int n = phase == 1 ? e.x : phase == 2 ? e.y : 0;
    if (e.module.linearFrequencies()) {
        channel.periodDelta = 64 * n;
    } else {
        const int finetune = e.choice.finetuneValue();
        channel.periodDelta = amigaPeriod(channel.realNote + n, finetune) - amigaPeriod(channel.realNote, finetune);
    }
    channel.updateFlags |= kUpdateFrequency;
}

void portaUp(EffectCell& e)
{
    // Slides by 4 period units per unit of the parameter on each tick after the first: 103 at
    // speed 6 takes 5 × 12 = 60 off the period. The floor of 56 stops the slide.
    e.channel.period = std::max(e.channel.period - 4 * e.channel.portaUpMemory, 56);
    e.channel.periodDelta = 0;
    e.channel.updateFlags |= kUpdateFrequency;
}

void portaDown(EffectCell& e)
{
    e.channel.period += 4 * e.channel.portaDownMemory;
    e.channel.periodDelta = 0;
    e.channel.updateFlags |= kUpdateFrequency;
}

void slideTonePorta(EffectCell& e)
{
    e.channel.periodDelta = 0;
    tonePortamento(e.channel);
}

void runVibrato(EffectCell& e)
{
    vibrato(e.channel);
    advanceVibrato(e.channel);
}

void slideTonePortaAndVolume(EffectCell& e)
{
    slideTonePorta(e);
    volumeSlide(e.channel);
}

void runVibratoAndVolumeSlide(EffectCell& e)
{
    runVibrato(e);
    volumeSlide(e.channel);
}

void runTremolo(EffectCell& e) { tremolo(e.channel); }
void slideVolume(EffectCell& e) { volumeSlide(e.channel); }
void runTremor(EffectCell& e) { tremor(e.channel); }

void extendedOtherTick(EffectCell& e)
{
    XmChannel& channel = e.channel;
    const int tick = e.replay.tick;
    const int y = e.y;
    if (e.x == kRetrigger) {
        // Testing y first avoids a division by zero. E93 at speed 7 retriggers on ticks 3 and 6;
        // the count restarts with each row.
        if (y && tick % y == 0)
            channel.updateFlags |= kUpdateTrigger | kUpdateFrequency | kUpdateVolume;
    } else if (e.x == kNoteCut) {
        if (tick == y) {
            channel.volume = 0;
            channel.updateFlags |= kUpdateVolume;
        }
    } else if (e.x == kNoteDelay) {
        // The delayed start, on tick y. A y the row's ticks do not reach means the note is not
        // started at all; a pattern delay makes the row longer and so can bring it within reach.
        if (tick == y) {
            resetChannel(channel, *e.choice.sample);
            channel.period = channel.targetPeriod;
            channel.updateFlags |= kUpdateFrequency;
            if (e.cell.volume)
                applyVolumeColumn(channel, e.cell.volume);
            // Set after the volume column because its tone portamento command clears the trigger.
            channel.updateFlags |= kUpdateTrigger;
        } else {
            // On ticks other than y the low four flags are cleared again, since the envelopes and
            // the volume column have run by now and may have set some.
            channel.updateFlags &= 0xF0;
        }
    }
}

void slideGlobalVolume(EffectCell& e)
{
    XmReplay& replay = e.replay;
    const int m = replay.globalVolumeSlideMemory;
    if (m >> 4)
        replay.globalVolume = std::min(replay.globalVolume + (m >> 4), 64);
    else if (m & 15)
        replay.globalVolume = std::max(replay.globalVolume - (m & 15), 0);
}

void slidePanningEffect(EffectCell& e)
{
    XmChannel& channel = e.channel;
    const int m = channel.panningSlideMemory;
    if (m >> 4)
        channel.panning = std::min(channel.panning + (m >> 4), 255);
    else if (m & 15)
        channel.panning = std::max(channel.panning - (m & 15), 0);
    channel.updateFlags |= kUpdatePanning;
}

void multiRetrig(EffectCell& e)
{
    XmChannel& channel = e.channel;
    // An interval of 0 means no retrigger, and the test guards the division. With interval 3 and
    // speed 8 the note restarts on ticks 3 and 6.
    if (channel.retrigInterval != 0 && e.replay.tick % channel.retrigInterval == 0) {
        retrigVolume(channel);
        channel.updateFlags |= kUpdateTrigger;
    }
}

// ---- the effect table ----------------------------------------------------------------

// What each effect does on the first tick of its row and on the other ticks; null: nothing.
struct EffectHandlers {
    void (*tickZero)(EffectCell&, RowStart&);
    void (*otherTicks)(EffectCell&);
};

// Indexed directly by the cell's effect number, so the order must match XmEffect and unused
// letters need their empty entries; callers check the number against kEffectCount first.
constexpr EffectHandlers kEffects[kEffectCount] = {
    {nullptr, arpeggio},                                       // 0xy arpeggio
    {rememberPortaUp, portaUp},                                // 1xx portamento up
    {rememberPortaDown, portaDown},                            // 2xx portamento down
    {startTonePorta, slideTonePorta},                          // 3xx tone portamento
    {startVibrato, runVibrato},                                // 4xy vibrato
    {startTonePortaVolumeSlide, slideTonePortaAndVolume},      // 5xy tone portamento + volume slide
    {startVibratoVolumeSlide, runVibratoAndVolumeSlide},       // 6xy vibrato + volume slide
    {startTremolo, runTremolo},                                // 7xy tremolo
    {setPanning, nullptr},                                     // 8xx panning
    {setSampleOffset, nullptr},                                // 9xx sample offset
    {rememberVolumeSlide, slideVolume},                        // Axy volume slide
    {positionJump, nullptr},                                   // Bxx position jump
    {setVolume, nullptr},                                      // Cxx volume
    {patternBreak, nullptr},                                   // Dxy pattern break
    {extendedTickZero, extendedOtherTick},                     // Exy extended commands
    {setSpeedOrBpm, nullptr},                                  // Fxx speed or BPM
    {setGlobalVolume, nullptr},                                // Gxx global volume
    {rememberGlobalVolumeSlide, slideGlobalVolume},            // Hxy global volume slide
    {nullptr, nullptr},                                        // I
    {nullptr, nullptr},                                        // J
    {nullptr, nullptr},                                        // Kxx key off (on the row start)
    {envelopePosition, nullptr},                               // Lxx envelope position
    {nullptr, nullptr},                                        // M
    {nullptr, nullptr},                                        // N
    {nullptr, nullptr},                                        // O
    {rememberPanningSlide, slidePanningEffect},                // Pxy panning slide
    {nullptr, nullptr},                                        // Q
    {rememberMultiRetrig, multiRetrig},                        // Rxy multi retrig
    {nullptr, nullptr},                                        // S
    {startTremor, runTremor},                                  // Txy tremor
    {nullptr, nullptr},                                        // U
    {nullptr, nullptr},                                        // V
    {nullptr, nullptr},                                        // W
    {extraFinePorta, nullptr},                                 // X1y / X2y extra fine portamento
    {nullptr, nullptr},                                        // Y
    {nullptr, nullptr},                                        // Z
};

// The entries named here follow gaps in the list or come just before one, where a row too many or
// too few would silently shift every later effect. A shift breaks the build instead.
static_assert(kEffects[kGlobalVolumeSlide].tickZero == rememberGlobalVolumeSlide);
static_assert(kEffects[kEnvelopePosition].tickZero == envelopePosition);
static_assert(kEffects[kPanningSlide].tickZero == rememberPanningSlide);
static_assert(kEffects[kMultiRetrig].tickZero == rememberMultiRetrig);
static_assert(kEffects[kTremor].tickZero == startTremor);
static_assert(kEffects[kExtraFinePorta].tickZero == extraFinePorta);

EffectCell effectCell(const XmModule& module, XmReplay& replay, XmChannel& channel, const PatternCell& cell,
                      SampleChoice choice)
{
    return EffectCell{module, replay, channel, cell, choice, cell.parameter, cell.parameter >> 4, cell.parameter & 15};
}

// The part of the volume column that repeats. Slides 6y and 7y, and panning slides Dy and Ey, run
// here as well as in applyVolumeColumn, so 0x62 at speed 6 lowers the volume by 12 over the row.
// The fine slides 8y and 9y are absent because they act once, on tick 0.
void volumeColumnOtherTick(XmChannel& channel, uint8_t v)
{
    const int y = v & 15;
    switch (v >> 4) {
    case 0x6:
        lowerVolume(channel, y);
        break;
    case 0x7:
        raiseVolume(channel, y);
        break;
    case 0xB:
        channel.vibratoDepth = uint8_t(y);
        vibrato(channel);
        advanceVibrato(channel);
        break;
    case 0xD:
        slidePanning(channel, -y);
        break;
    case 0xE:
        slidePanning(channel, y);
        break;
    case 0xF: tonePortamento(channel); break;
    default: break;
    }
}

void runEnvelopes(XmChannel& channel, const XmInstrument& instrument)
{
    if ((instrument.volumeType & 1) && !channel.volumeEnvelope.finished)
        envelopeStep(channel, instrument, XmEnvelopeKind::Volume);
}

void runPanningEnvelope(XmChannel& channel, const XmInstrument& instrument)
{
    if ((instrument.panningType & 1) && !channel.panningEnvelope.finished)
        envelopeStep(channel, instrument, XmEnvelopeKind::Panning);
}

void fadeOut(XmChannel& channel, const XmInstrument& instrument)
{
    // Fading starts once the key is released and goes on with every tick, whatever the row holds.
    // The clamp matters for the last step: 40 left with a fadeout of 60 gives 0.
    if (channel.keyReleased) {
        channel.fadeoutVolume = std::max(0, channel.fadeoutVolume - instrument.volumeFadeout);
        channel.updateFlags |= kUpdateVolume;
    }
}

// The row's note: its real note and target period, and the trigger unless it slides there.
void startNote(const XmModule& module, XmChannel& channel, const PatternCell& cell, SampleChoice choice, bool porta)
{
    const int finetune = choice.finetuneValue();
    // Cell notes count from 1, hence the minus one; the sample's relative note shifts the pitch
    // without touching channel.note, which still selects the keymap entry.
    channel.realNote = uint8_t(cell.note + choice.sample->relativeNote - 1);
    if (module.linearFrequencies())
        channel.targetPeriod = 7680 - 64 * channel.realNote - finetune / 2;
    else
        channel.targetPeriod = amigaPeriod(channel.realNote, finetune);
    if (!porta)
        channel.period = channel.targetPeriod;
    // Overwrites the flags, so processCell must add its frequency and volume flags after this
    // call. The trigger is set even for a slide, and aimTonePorta removes it when the effect runs.
    channel.updateFlags = kUpdateTrigger;
}

// The first tick of a row for one channel.
void processCell(const XmModule& module, XmReplay& replay, XmChannel& channel, const PatternCell& cell,
                 bool& jumpSeen)
{
    const bool porta = cell.effect == kTonePorta || cell.effect == kTonePortaVolumeSlide;
    const bool hasNote = cell.note != 0 && cell.note != kXmKeyOff;
    // With a tone portamento the instrument and note stay as they were, so lookupSample finds the
    // sample already in use instead of switching under the sliding voice.
    if (cell.instrument != 0 && !porta)
        channel.instrument = uint8_t(cell.instrument - 1);
    if (hasNote && !porta)
        channel.note = uint8_t(cell.note - 1);

    const SampleChoice choice = lookupSample(module, replay, channel);
    // Taken before startNote and resetChannel change the channel, because a note delay must be
    // able to return to these values.
    RowStart start{channel.period, channel.volume, channel.panning, jumpSeen};
    // When a tremolo row is followed by another effect, what volumeDelta still holds becomes part
    // of the volume. This has to come before the delta is cleared below.
    if (channel.lastEffect == kTremolo && cell.effect != kTremolo)
        channel.volume += channel.volumeDelta;
    channel.volumeDelta = 0;
    channel.updateFlags = 0;
    channel.lastEffect = cell.effect;
    if (hasNote)
        startNote(module, channel, cell, choice, porta);
    channel.periodDelta = 0;
    channel.updateFlags |= kUpdateFrequency | kUpdateVolume;

    // An instrument number restores the sample's settings even without a note. The volume column
    // comes afterwards so that an explicit volume replaces the one the reset put in place.
    if (cell.instrument != 0)
        resetChannel(channel, *choice.sample);
    if (cell.volume != 0)
        applyVolumeColumn(channel, cell.volume);
    if (cell.note == kXmKeyOff || cell.effect == kKeyOffEffect)
        channel.keyReleased = 1;

    const XmInstrument& instrument = *choice.instrument;
    runEnvelopes(channel, instrument);
    // With no volume envelope nothing steps the output, so releasing the key sets it to 0 here.
    if (!(instrument.volumeType & 1) && channel.keyReleased)
        channel.volumeEnvelope.output = 0;
    runPanningEnvelope(channel, instrument);
    fadeOut(channel, instrument);

    // The effect runs after the envelopes have stepped, so the position Lxx sets is not moved on
    // within the same tick.
    if (cell.effect < kEffectCount && kEffects[cell.effect].tickZero) {
        EffectCell e = effectCell(module, replay, channel, cell, choice);
        kEffects[cell.effect].tickZero(e, start);
    }
    autoVibrato(channel, instrument);
    updateVoice(replay, channel, *choice.sample, module);
}

}  // namespace

void setBpm(XmReplay& replay, int bpm)
{
    replay.bpm = bpm;
    // The result is in samples: at a rate of 44100, 125 BPM gives 882 per tick. bpm is a divisor
    // and must not be 0; the callers here pass at least 32 or replace a zero.
    replay.samplesPerTick = kAudioRate * 5 / 2 / bpm;
}

void applyVolumeColumn(XmChannel& channel, uint8_t value)
{
    const int y = value & 15;
    // Volumes are stored with an offset of 16: 0x10 is 0 and 0x50 is 64. Values 0x51 to 0x5F miss
    // this range and match no case below, so they do nothing.
    if (value >= 0x10 && value <= 0x50) {
        channel.volume = value - 16;
        channel.updateFlags |= kUpdateVolume;
        return;
    }
    switch (value >> 4) {
    case 0x6:
    case 0x8:
        lowerVolume(channel, y);
        break;
    case 0x7:
    case 0x9:
        raiseVolume(channel, y);
        break;
    case 0xA: channel.vibratoSpeed = uint8_t(y); break;
    case 0xB: channel.vibratoDepth = uint8_t(y); break;
    case 0xC:
        channel.panning = 16 * y;
        channel.updateFlags |= kUpdatePanning;
        break;
    case 0xD:
        slidePanning(channel, -y);
        break;
    case 0xE:
        slidePanning(channel, y);
        break;
    case 0xF:
        // The nibble is scaled to the range of a 3xx parameter: 0xF3 sets speed 48. A nibble of 0
        // keeps the stored speed.
        if (y)
            channel.tonePortaSpeed = uint8_t(16 * y);
        channel.tonePortaTarget = channel.targetPeriod;
        channel.updateFlags &= uint8_t(~kUpdateTrigger);
        break;
    default: break;
    }
}

void processRow(const XmModule& module, XmReplay& replay)
{
    // -1 means that no effect has asked for a move; playerTick relies on it to tell a plain row
    // from one with a jump, break or loop. Channels run in ascending order, so where several write
    // the same field the later channel wins.
    replay.nextRow = -1;
    replay.nextOrderPosition = -1;
    bool jumpSeen = false;
    const PatternCell* cells = currentRow(module, replay);
    for (int c = 0; c < module.numberOfChannels; ++c)
        processCell(module, replay, replay.channels[c], cells[c], jumpSeen);
}

void processTick(const XmModule& module, XmReplay& replay)
{
    const PatternCell* cells = currentRow(module, replay);
    for (int c = 0; c < module.numberOfChannels; ++c) {
        XmChannel& channel = replay.channels[c];
        const PatternCell& cell = cells[c];
        const SampleChoice choice = lookupSample(module, replay, channel);
        // Deltas and flags last for one tick. Arpeggio and its like must set them again each time,
        // and without an effect the channel returns to its plain period and volume.
        channel.volumeDelta = 0;
        channel.periodDelta = 0;
        channel.updateFlags = 0;
        runEnvelopes(channel, *choice.instrument);
        runPanningEnvelope(channel, *choice.instrument);
        fadeOut(channel, *choice.instrument);
        volumeColumnOtherTick(channel, cell.volume);
        if (cell.effect < kEffectCount && kEffects[cell.effect].otherTicks) {
            EffectCell e = effectCell(module, replay, channel, cell, choice);
            kEffects[cell.effect].otherTicks(e);
        }
        autoVibrato(channel, *choice.instrument);
        updateVoice(replay, channel, *choice.sample, module);
    }
}

void playerTick(const XmModule& module, XmReplay& replay)
{
    if (replay.tick != 0) {
        processTick(module, replay);
    } else {
        // The order is taken up before the row, since the row limit checked below depends on the
        // pattern the new order names.
        if (replay.nextOrderPosition >= 0)
            replay.orderPosition = replay.nextOrderPosition;
        if (replay.nextRow >= 0)
            replay.row = replay.nextRow;
        // A break into a row the pattern does not have lands on its first row.
        if (replay.row >= patternRows(module, replay.orderPosition))
            replay.row = 0;
        processRow(module, replay);
        // Still -1 when no effect chose a row, so the song steps on by itself. After the last row
        // it goes to the next order, or to the restart position at the end of the song.
        if (replay.nextRow == -1) {
            replay.nextRow = replay.row + 1;
            if (replay.nextRow >= patternRows(module, replay.orderPosition)) {
                const int next = replay.orderPosition + 1;
                replay.nextOrderPosition = next < module.songLength ? next : module.restartPosition;
                replay.nextRow = 0;
            }
        }
    }
    ++replay.tick;
    // The length is checked after the row has run, so a speed set on tick 0 already governs that
    // same row. The pattern delay is cleared here so that it lengthens one row only.
    if (replay.tick >= replay.speed + replay.patternDelayTicks) {
        replay.patternDelayTicks = 0;
        replay.tick = 0;
    }
}

void resetPlayback(const XmModule& module, XmReplay& replay)
{
    replay = XmReplay{};
    replay.globalVolume = module.initialGlobalVolume;
    replay.nextOrderPosition = -1;
    replay.nextRow = -1;
    replay.speed = module.defaultTempo;
    // A header BPM of 0 would make a tick endless; such a module plays at the usual 125.
    setBpm(replay, module.defaultBpm != 0 ? module.defaultBpm : kDefaultBpm);
    const int instruments = std::min<int>(module.numberOfInstruments, kXmCellInstruments);
    for (int i = 0; i < instruments; ++i)
        for (int slot = 0; slot < kXmSamplesPerInstrument; ++slot)
            replay.finetunes[i][slot] = module.instruments[size_t(i)].samples[slot]->finetune;
    // Each channel points at a voice inside this same replay object, so a copied XmReplay would
    // still refer to the original's voices. Assigning a fresh state above drops the links, which
    // is why they are made again here.
    for (int c = 0; c < kXmMaxChannels; ++c)
        replay.channels[c].voice = &replay.voices[c];
    for (int v = 0; v < kXmVoices; ++v) {
        replay.voices[v].slotNumber = v;
        replay.voices[v].stepInteger = 1;
    }
}

}  // namespace quarnex
