/*
 * Turns pattern rows into changes of the channels and their voices, one tick for each call of
 * playerTick. Tick zero of a row goes to processRow, which takes in notes, instruments and the
 * starting part of effects; later ticks go to processTick, which continues slides, vibrato,
 * retriggers and delays. Both gather their changes in the channel and its updateFlags and hand
 * them to updateVoice as the last step for that channel. Jumps are left in nextRow and
 * nextOrderPosition, which playerTick takes up at the next tick zero. resetPlayback must run
 * before the first tick, as it sets the tempo and ties channels to voices.
 */
#include "xm/replay.h"

#include <algorithm>

namespace quarnex {
namespace {

constexpr int kDefaultBpm = 125;
// Stands in for a row that does not exist, so the tick code can index cells without a null check.
// It covers kXmMaxChannels cells, and numberOfChannels must not exceed that.
const PatternCell kEmptyRow[kXmMaxChannels] = {};

// The values are the numbers stored in PatternCell::effect. The first sixteen count up implicitly
// from 0, so inserting a name among them would shift the ones after it.
enum Effect : uint8_t {
    kArpeggio = 0, kPortaUp, kPortaDown, kTonePorta, kVibrato, kTonePortaVolumeSlide,
    kVibratoVolumeSlide, kTremolo, kPanning, kSampleOffset, kVolumeSlide, kPositionJump,
    kSetVolume, kPatternBreak, kExtended, kSpeed, kGlobalVolume = 16, kGlobalVolumeSlide = 17,
    kKeyOffEffect = 20, kEnvelopePosition = 21, kPanningSlide = 25, kMultiRetrig = 27,
    kTremor = 29, kExtraFinePorta = 33,
};

struct SampleChoice {
    const XmInstrument* instrument;
    XmSample* sample;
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

// Finds the instrument and sample for the channel's zero-based note through the keymap. A bad
// instrument number, note or slot yields emptySample, so callers can use both pointers unchecked.
SampleChoice lookupSample(const XmModule& module, const XmChannel& channel)
{
    if (channel.instrument >= module.numberOfInstruments)
        return {&emptyInstrument, &emptySample};
    const XmInstrument& instrument = module.instruments[channel.instrument];
    const int slot = channel.note < kXmKeymapNotes ? instrument.keymap[channel.note] : kXmSamplesPerInstrument;
    XmSample* sample = slot < kXmSamplesPerInstrument ? instrument.samples[slot] : nullptr;
    return {&instrument, sample ? sample : &emptySample};
}

// Returns 0 for an order entry that names no pattern. playerTick then plays one empty row there
// and goes on to the next order.
int patternRows(const XmModule& module, int orderPosition)
{
    const int number = module.orderTable[orderPosition];
    return number < module.patternSlots ? module.patterns[size_t(number)].rows : 0;
}

const PatternCell* currentRow(const XmModule& module)
{
    const PatternCell* cells = rowCells(module, module.orderPosition, module.row);
    return cells ? cells : kEmptyRow;
}

void volumeSlide(XmChannel& channel)
{
    const int m = channel.volumeSlideMemory;
    // The high nibble wins: memory 0x25 raises by 2 and ignores the 5, while 0x05 lowers by 5.
    if (m >> 4)
        channel.volume = std::min(channel.volume + (m >> 4), 64);
    else
        channel.volume = std::max(channel.volume - (m & 15), 0);
    channel.updateFlags |= kUpdateVolume;
}

void advanceVibrato(XmChannel& channel)
{
    int next = channel.vibratoPosition + channel.vibratoSpeed;
    // Keeps the position in the signed range -32 to 31 of a 64-step cycle. Position 28 with speed
    // 8 gives 36, which wraps to -28.
    if (next > 31)
        next -= 64;
    channel.vibratoPosition = int8_t(next);
}

// Changes the volume at each multi-retrigger by the stored type, in steps, by a ratio or not at
// all. Type 6 takes 64 to 42 through integer division, and type 15 takes 50 to 100, which is then
// limited to 64. Type 0 returns early and raises no volume flag.
void retrigVolume(XmChannel& channel)
{
    int v = channel.volume;
    switch (channel.retrigVolumeType) {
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

void extendedTickZero(XmModule& module, XmChannel& channel, XmSample& sample, int x, int y,
                      int32_t rememberedPeriod, int32_t rememberedVolume, int32_t rememberedPanning)
{
    switch (x) {
    case 0x1:
        if (y)
            channel.finePortaUpMemory = uint8_t(y);
        // Pitch rises as the period falls, so sliding up subtracts. One unit of the parameter is 4
        // period units, a sixteenth of a semitone in the linear table.
        channel.period -= 4 * channel.finePortaUpMemory;
        break;
    case 0x2:
        if (y)
            channel.finePortaDownMemory = uint8_t(y);
        channel.period += 4 * channel.finePortaDownMemory;
        break;
    case 0x4: channel.waveformControl = uint8_t((channel.waveformControl & 0xF0) | y); break;
    case 0x5:
        // The finetune is written into the sample itself, so it also affects later notes on other
        // channels that use it. emptySample is shared by every failed lookup and must stay
        // unchanged.
        if (&sample != &emptySample)
            sample.finetune = int8_t(y);
        break;
    case 0x6:
        if (y == 0) {
            channel.patternLoopRow = module.row;
        } else {
            // The first pass loads the count and later passes count it down; any nonzero result
            // jumps back. With y = 2 the count runs 2, 1, 0, so the section is heard three times.
            // nextOrderPosition is not touched, which keeps the jump inside the same order.
            channel.patternLoopCount = channel.patternLoopCount == 0 ? y : channel.patternLoopCount - 1;
            if (channel.patternLoopCount != 0)
                module.nextRow = channel.patternLoopRow;
        }
        break;
    case 0x7: channel.waveformControl = uint8_t((channel.waveformControl & 0x0F) | y << 4); break;
    case 0x8:
        channel.panning = 16 * y;
        channel.updateFlags |= kUpdatePanning;
        break;
    case 0xA:
        if (y)
            channel.fineVolumeSlideMemory = uint8_t(y);
        raiseVolume(channel, channel.fineVolumeSlideMemory);
        break;
    case 0xB:
        if (y)
            channel.fineVolumeSlideMemory = uint8_t(y);
        lowerVolume(channel, channel.fineVolumeSlideMemory);
        break;
    case 0xD:
        // A delayed note must not be heard yet, so the low four update flags are dropped and the
        // values from before this row return. targetPeriod keeps the new pitch for effectOtherTick
        // to use when the delay ends.
        channel.updateFlags &= 0xF0;
        channel.volume = rememberedVolume;
        channel.period = rememberedPeriod;
        channel.panning = rememberedPanning;
        break;
    // Lengthens the row in playerTick without starting it again: y = 2 at speed 6 gives 6 + 12 =
    // 18 ticks, of which only the first goes through processRow.
    case 0xE: module.patternDelayTicks = y * module.speed; break;
    default: break;
    }
}

// Runs the part of each effect that belongs to the first tick: storing parameters, setting values
// and requesting jumps. For effects with a memory, a zero parameter or nibble keeps the value used
// before. Most slides only store their amount here and move in effectOtherTick.
void effectTickZero(XmModule& module, XmChannel& channel, const PatternCell& cell, SampleChoice choice,
                    bool& jumpSeen, int32_t rememberedPeriod, int32_t rememberedVolume, int32_t rememberedPanning)
{
    const int xy = cell.parameter;
    const int x = xy >> 4;
    const int y = xy & 15;
    switch (cell.effect) {
    case kPortaUp:
        if (xy)
            channel.portaUpMemory = uint8_t(xy);
        break;
    case kPortaDown:
        if (xy)
            channel.portaDownMemory = uint8_t(xy);
        break;
    case kTonePorta:
        if (xy)
            channel.tonePortaSpeed = uint8_t(xy);
        channel.tonePortaTarget = channel.targetPeriod;
        // The sounding note must carry on and glide, so the trigger that processRow set for the
        // new note is withdrawn.
        channel.updateFlags &= uint8_t(~(kUpdateTrigger | kUpdateFrequency));
        break;
    case kVibrato:
        if (x)
            channel.vibratoSpeed = uint8_t(x);
        if (y)
            channel.vibratoDepth = uint8_t(y);
        vibrato(channel);
        break;
    case kTonePortaVolumeSlide:
        channel.tonePortaTarget = channel.targetPeriod;
        if (xy)
            channel.volumeSlideMemory = uint8_t(xy);
        channel.updateFlags &= uint8_t(~(kUpdateTrigger | kUpdateFrequency));
        break;
    case kVibratoVolumeSlide:
        if (xy)
            channel.volumeSlideMemory = uint8_t(xy);
        vibrato(channel);
        break;
    case kTremolo:
        if (x)
            channel.tremoloSpeed = uint8_t(x);
        if (y)
            channel.tremoloDepth = uint8_t(y);
        break;
    case kPanning:
        channel.panning = xy;
        channel.updateFlags |= kUpdatePanning;
        break;
    case kSampleOffset:
        if (xy)
            channel.sampleOffsetMemory = xy;
        if (channel.voice) {
            const uint32_t offset = 256u * uint32_t(channel.sampleOffsetMemory);
            // An offset at or past the loop end would start outside the sample, so the trigger is
            // replaced by kUpdateRewind. Otherwise parameter 0x10 starts 16 * 256 = 4096 samples
            // in.
            if (offset >= choice.sample->loopStart + choice.sample->loopLength) {
                channel.updateFlags &= uint8_t(~kUpdateTrigger);
                channel.updateFlags |= kUpdateRewind;
            } else {
                channel.voice->startOffset = offset;
            }
        }
        break;
    case kVolumeSlide:
        if (xy)
            channel.volumeSlideMemory = uint8_t(xy);
        break;
    case kPositionJump:
        module.nextRow = 0;
        module.nextOrderPosition = xy >= module.songLength ? 0 : xy;
        // Lets a pattern break in a later channel of this row keep the jump's order and change
        // only the row: jump 5 followed by break 0x16 leads to order 5, row 16. In the reverse
        // order the jump sets the row back to 0.
        jumpSeen = true;
        break;
    case kSetVolume:
        channel.volume = xy;
        channel.updateFlags |= kUpdateVolume;
        break;
    case kPatternBreak:
        // The parameter is read as two decimal digits, so 0x32 means row 32. Results above 63 fall
        // back to 0, and playerTick checks the row against the real pattern length.
        module.nextRow = 10 * x + y;
        if (module.nextRow > 63)
            module.nextRow = 0;
        if (!jumpSeen)
            module.nextOrderPosition = module.orderPosition + 1;
        // A break past the end of the song goes to order 0, whereas simply running off the end
        // goes to restartPosition.
        if (module.nextOrderPosition >= module.songLength)
            module.nextOrderPosition = 0;
        break;
    case kExtended:
        extendedTickZero(module, channel, *choice.sample, x, y, rememberedPeriod, rememberedVolume,
                         rememberedPanning);
        break;
    case kSpeed:
        // Values below 32 set ticks per row, larger ones the BPM. Both count at once: playerTick
        // compares the speed after this row is processed, and the renderer reads the tick length
        // after the handler returns.
        if (xy < 32)
            module.speed = xy;
        else
            setBpm(module, xy);
        break;
    case kGlobalVolume:
        module.globalVolume = std::min(xy, 64);
        channel.updateFlags |= kUpdateVolume;
        break;
    case kGlobalVolumeSlide:
        if (xy)
            module.globalVolumeSlideMemory = uint8_t(xy);
        break;
    case kEnvelopePosition:
        if (choice.instrument->volumeType & 1)
            setEnvelopePosition(channel, *choice.instrument, xy);
        break;
    case kPanningSlide:
        if (xy)
            channel.panningSlideMemory = uint8_t(xy);
        channel.updateFlags |= kUpdatePanning;
        break;
    case kMultiRetrig:
        if (xy) {
            channel.retrigVolumeType = uint8_t(x);
            channel.retrigInterval = uint8_t(y);
        }
        break;
    case kTremor:
        if (xy) {
            // Stored as tick counts one above the nibbles, so 0x21 means 3 ticks on and 2 off.
            channel.tremorOnTicks = uint8_t(x + 1);
            channel.tremorOffTicks = uint8_t(y + 1);
        }
        tremor(channel);
        break;
    case kExtraFinePorta:
        if (x == 1) {
            if (y)
                channel.extraFineUpMemory = uint8_t(y);
            channel.period -= channel.extraFineUpMemory;
        } else if (x == 2) {
            if (y)
                channel.extraFineDownMemory = uint8_t(y);
            channel.period += channel.extraFineDownMemory;
        }
        break;
    default: break;
    }
}

// Continues volume-column commands after tick zero. Commands 0x8 and 0x9 have no case here, which
// makes them fine slides that act once per row.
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

void effectOtherTick(XmModule& module, XmChannel& channel, const PatternCell& cell, SampleChoice choice)
{
    const int xy = cell.parameter;
    const int x = xy >> 4;
    const int y = xy & 15;
    const int tick = module.tick;
    switch (cell.effect) {
    case kArpeggio:
        if (xy) {
            // Cycles through the base note, x and y by tick. With parameter 0x47, ticks 1, 2 and 3
            // use offsets of 4, 7 and 0 semitones.
            const int phase = tick % 3;
            const int n = phase == 1 ? x : phase == 2 ? y : 0;
            if (module.flags & 1)
                channel.periodDelta = 64 * n;
            else
                channel.periodDelta = amigaPeriod(channel.realNote + n, choice.sample->finetune) -
                                      amigaPeriod(channel.realNote, choice.sample->finetune);
            channel.updateFlags |= kUpdateFrequency;
        }
        break;
    case kPortaUp:
        // The floor of 56 keeps repeated slides from driving the period to zero or below.
        channel.period = std::max(channel.period - 4 * channel.portaUpMemory, 56);
        channel.periodDelta = 0;
        channel.updateFlags |= kUpdateFrequency;
        break;
    case kPortaDown:
        channel.period += 4 * channel.portaDownMemory;
        channel.periodDelta = 0;
        channel.updateFlags |= kUpdateFrequency;
        break;
    case kTonePorta:
        channel.periodDelta = 0;
        tonePortamento(channel);
        break;
    case kVibrato:
        vibrato(channel);
        advanceVibrato(channel);
        break;
    case kTonePortaVolumeSlide:
        channel.periodDelta = 0;
        tonePortamento(channel);
        volumeSlide(channel);
        break;
    case kVibratoVolumeSlide:
        vibrato(channel);
        advanceVibrato(channel);
        volumeSlide(channel);
        break;
    case kTremolo: tremolo(channel); break;
    case kVolumeSlide: volumeSlide(channel); break;
    case kExtended:
        if (x == 0x9) {
            // Testing y first avoids a division by zero. With y = 3 and speed 7 the note restarts
            // on ticks 3 and 6.
            if (y && tick % y == 0)
                channel.updateFlags |= kUpdateTrigger | kUpdateFrequency | kUpdateVolume;
        } else if (x == 0xC) {
            if (tick == y) {
                channel.volume = 0;
                channel.updateFlags |= kUpdateVolume;
            }
        } else if (x == 0xD) {
            if (tick == y) {
                resetChannel(channel, *choice.sample);
                channel.period = channel.targetPeriod;
                channel.updateFlags |= kUpdateFrequency;
                if (cell.volume)
                    applyVolumeColumn(channel, cell.volume);
                // Set after the volume column, because its tone portamento command clears the
                // trigger and would otherwise keep the delayed note from starting.
                channel.updateFlags |= kUpdateTrigger;
            } else {
                channel.updateFlags &= 0xF0;
            }
        }
        break;
    case kGlobalVolumeSlide: {
        const int m = module.globalVolumeSlideMemory;
        if (m >> 4)
            module.globalVolume = std::min(module.globalVolume + (m >> 4), 64);
        else if (m & 15)
            module.globalVolume = std::max(module.globalVolume - (m & 15), 0);
        break;
    }
    case kPanningSlide: {
        const int m = channel.panningSlideMemory;
        if (m >> 4)
            channel.panning = std::min(channel.panning + (m >> 4), 255);
        else if (m & 15)
            channel.panning = std::max(channel.panning - (m & 15), 0);
        channel.updateFlags |= kUpdatePanning;
        break;
    }
    case kMultiRetrig:
        // An interval of 0 means none has been stored yet or it was set to zero, and the test
        // keeps it out of the modulo.
        if (channel.retrigInterval != 0 && tick % channel.retrigInterval == 0) {
            retrigVolume(channel);
            channel.updateFlags |= kUpdateTrigger;
        }
        break;
    case kTremor: tremor(channel); break;
    default: break;
    }
}

// Steps the volume envelope alone, while bit 0 of its type is set and it has not finished; the
// panning envelope has its own function.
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

// Starts only once the key is released and then subtracts volumeFadeout on each tick down to 0. A
// fadeout of 0 leaves the level where it is.
void fadeOut(XmChannel& channel, const XmInstrument& instrument)
{
    if (channel.keyReleased) {
        channel.fadeoutVolume = std::max(0, channel.fadeoutVolume - instrument.volumeFadeout);
        channel.updateFlags |= kUpdateVolume;
    }
}

}  // namespace

void setBpm(XmModule& module, int bpm)
{
    module.bpm = bpm;
    // Integer division drops the fraction: 125 BPM gives 882 frames and 130 gives 848. bpm must
    // not be 0, and the renderer needs a result of at least 1 to make progress.
    module.samplesPerTick = 110250 / bpm;
}

void applyVolumeColumn(XmChannel& channel, uint8_t value)
{
    const int y = value & 15;
    // 0x10 to 0x50 map to volumes 0 to 64, so 0x40 sets 48. Values 0x51 to 0x5F match no case
    // below and do nothing.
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
        if (y)
            channel.tonePortaSpeed = uint8_t(16 * y);
        channel.tonePortaTarget = channel.targetPeriod;
        channel.updateFlags &= uint8_t(~kUpdateTrigger);
        break;
    default: break;
    }
}

void processRow(XmModule& module, XmReplay& replay)
{
    // -1 means that no effect asked for a jump; playerTick tests for it after the row to decide
    // whether to advance normally.
    module.nextRow = -1;
    module.nextOrderPosition = -1;
    bool jumpSeen = false;
    const PatternCell* cells = currentRow(module);
    for (int c = 0; c < module.numberOfChannels; ++c) {
        XmChannel& channel = replay.channels[c];
        const PatternCell& cell = cells[c];
        const bool porta = cell.effect == kTonePorta || cell.effect == kTonePortaVolumeSlide;
        const bool hasNote = cell.note != 0 && cell.note != kXmKeyOff;

        // A tone portamento keeps the old instrument and note, so the lookup below finds the
        // sample that is already sounding.
        if (cell.instrument != 0 && !porta)
            channel.instrument = uint8_t(cell.instrument - 1);
        if (hasNote && !porta)
            channel.note = uint8_t(cell.note - 1);

        const SampleChoice choice = lookupSample(module, channel);
        const XmSample& sample = *choice.sample;
        // Saved before the note and instrument are applied, because a note delay has to bring
        // these values back.
        const int32_t rememberedPeriod = channel.period;
        const int32_t rememberedVolume = channel.volume;
        const int32_t rememberedPanning = channel.panning;

        // When tremolo ends, its last offset is added to the stored volume. This has to come
        // before the delta is cleared.
        if (channel.lastEffect == kTremolo && cell.effect != kTremolo)
            channel.volume += channel.volumeDelta;
        channel.volumeDelta = 0;
        channel.updateFlags = 0;
        channel.lastEffect = cell.effect;

        if (hasNote) {
            channel.realNote = uint8_t(cell.note + sample.relativeNote - 1);
            if (module.flags & 1)
                channel.targetPeriod = 7680 - 64 * channel.realNote - sample.finetune / 2;
            else
                channel.targetPeriod = amigaPeriod(channel.realNote, sample.finetune);
            if (!porta)
                channel.period = channel.targetPeriod;
            channel.updateFlags = kUpdateTrigger;
        }
        channel.periodDelta = 0;
        channel.updateFlags |= kUpdateFrequency | kUpdateVolume;

        // Comes before the volume column and key off, so what those two write is not undone by the
        // reset.
        if (cell.instrument != 0)
            resetChannel(channel, sample);
        if (cell.volume != 0)
            applyVolumeColumn(channel, cell.volume);
        if (cell.note == kXmKeyOff || cell.effect == kKeyOffEffect)
            channel.keyReleased = 1;

        const XmInstrument& instrument = *choice.instrument;
        runEnvelopes(channel, instrument);
        // Without a volume envelope there is no release curve to follow, so the output drops to 0
        // as soon as the key is released.
        if (!(instrument.volumeType & 1) && channel.keyReleased)
            channel.volumeEnvelope.output = 0;
        runPanningEnvelope(channel, instrument);
        fadeOut(channel, instrument);

        effectTickZero(module, channel, cell, choice, jumpSeen, rememberedPeriod, rememberedVolume,
                       rememberedPanning);
        autoVibrato(channel, instrument);
        updateVoice(replay, channel, sample, module);
    }
}

void processTick(XmModule& module, XmReplay& replay)
{
    const PatternCell* cells = currentRow(module);
    for (int c = 0; c < module.numberOfChannels; ++c) {
        XmChannel& channel = replay.channels[c];
        const PatternCell& cell = cells[c];
        const SampleChoice choice = lookupSample(module, channel);
        // Offsets last for one tick only. Arpeggio and tremolo have to produce them anew, or the
        // channel returns to its plain period and volume.
        channel.volumeDelta = 0;
        channel.periodDelta = 0;
        channel.updateFlags = 0;
        runEnvelopes(channel, *choice.instrument);
        runPanningEnvelope(channel, *choice.instrument);
        fadeOut(channel, *choice.instrument);
        volumeColumnOtherTick(channel, cell.volume);
        effectOtherTick(module, channel, cell, choice);
        autoVibrato(channel, *choice.instrument);
        updateVoice(replay, channel, *choice.sample, module);
    }
}

void playerTick(XmModule& module, XmReplay& replay)
{
    // Rows change only at tick zero. The jump target is taken up first, so the position still
    // names the playing row during its remaining ticks.
    if (module.tick != 0) {
        processTick(module, replay);
    } else {
        if (module.nextOrderPosition >= 0)
            module.orderPosition = module.nextOrderPosition;
        if (module.nextRow >= 0)
            module.row = module.nextRow;
        // A break into a row the pattern does not have lands on its first row.
        if (module.row >= patternRows(module, module.orderPosition))
            module.row = 0;
        processRow(module, replay);
        // No effect chose a target, so the next row is worked out now. In a 64-row pattern, row 63
        // leads to row 0 of the next order, or of restartPosition after the last one.
        if (module.nextRow == -1) {
            module.nextRow = module.row + 1;
            if (module.nextRow >= patternRows(module, module.orderPosition)) {
                const int next = module.orderPosition + 1;
                module.nextOrderPosition = next < module.songLength ? next : module.restartPosition;
                module.nextRow = 0;
            }
        }
    }
    ++module.tick;
    if (module.tick >= module.speed + module.patternDelayTicks) {
        module.patternDelayTicks = 0;
        module.tick = 0;
    }
}

void resetPlayback(XmModule& module, XmReplay& replay)
{
    module.globalVolume = module.initialGlobalVolume;
    module.nextOrderPosition = -1;
    module.nextRow = -1;
    module.speed = module.defaultTempo;
    module.row = 0;
    module.orderPosition = 0;
    module.tick = 0;
    module.patternDelayTicks = 0;
    // With no frames left over, the renderer runs a tick before it mixes the first frame.
    module.samplesLeftInTick = 0;
    module.elapsedMilliseconds = 0;
    // A header BPM of 0 would make a tick endless; such a module plays at the usual 125.
    setBpm(module, module.defaultBpm != 0 ? module.defaultBpm : kDefaultBpm);
    for (int c = 0; c < kXmMaxChannels; ++c) {
        replay.channels[c] = XmChannel{};
        // The voices are reset in place below, so the pointers set here stay valid.
        replay.channels[c].voice = &replay.voices[c];
    }
    for (int v = 0; v < kXmVoices; ++v) {
        replay.voices[v] = XmVoice{};
        replay.voices[v].slotNumber = v;
        replay.voices[v].stepInteger = 1;
    }
}

}  // namespace quarnex
