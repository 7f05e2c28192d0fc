// The XM loader: reads the header, unpacks the patterns to cells, reads the instruments and
// turns every sample into signed 16-bit PCM with its delta coding undone, its loop kept
// inside the data and a guard sample behind the loop end.
#include "xm/loader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace quarnex {

const XmInstrument emptyInstrument{};
const XmSample emptySample{};

namespace {

// The loader's cursor over the image. Reads stop at its end; a read that delivers fewer
// bytes than asked zero-fills the rest and marks the image short, and the loader then
// rejects it instead of inventing headers.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> image) : image_(image) {}

    size_t read(void* destination, size_t count)
    {
        const size_t n = readPadded(destination, count);
        if (n < count)
            short_ = true;
        return n;
    }
    // Reads what is there and zero-fills the rest without counting the read as short.
    size_t readPadded(void* destination, size_t count)
    {
        const size_t n = std::min(count, remaining());
        std::memcpy(destination, image_.data() + position_, n);
        std::memset(static_cast<uint8_t*>(destination) + n, 0, count - n);
        position_ += n;
        return n;
    }
    uint8_t u8()
    {
        uint8_t b = 0;
        read(&b, 1);
        return b;
    }
    uint16_t u16()
    {
        uint8_t b[2];
        read(b, 2);
        return uint16_t(b[0] | b[1] << 8);
    }
    uint32_t u32()
    {
        uint8_t b[4];
        read(b, 4);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    // Moves to an offset from the start, or from here; kept within the image.
    void seek(int64_t offset) { position_ = size_t(std::clamp<int64_t>(offset, 0, int64_t(image_.size()))); }
    void skip(int64_t count) { seek(int64_t(position_) + count); }
    size_t tell() const { return position_; }
    size_t remaining() const { return image_.size() - position_; }
    bool isShort() const { return short_; }
    // Refuses the image for the given reason; the first reason given is kept.
    bool fail(std::string_view why)
    {
        if (failure_.empty())
            failure_ = why;
        return false;
    }
    const std::string& failure() const { return failure_; }

private:
    std::span<const uint8_t> image_;
    size_t position_ = 0;
    bool short_ = false;
    std::string failure_;
};

void readCell(ByteReader& in, PatternCell& cell)
{
    const uint8_t b = in.u8();
    if (b & 0x80) {
        // A mask byte: the fields it names follow, absent ones stay 0.
        if (b & 0x01)
            cell.note = in.u8();
        if (b & 0x02)
            cell.instrument = in.u8();
        if (b & 0x04)
            cell.volume = in.u8();
        if (b & 0x08)
            cell.effect = in.u8();
        if (b & 0x10)
            cell.parameter = in.u8();
    } else {
        cell.note = b;
        cell.instrument = in.u8();
        cell.volume = in.u8();
        cell.effect = in.u8();
        cell.parameter = in.u8();
    }
    // 97 is key off; higher values name no note (the keymap has 96 entries).
    if (cell.note == 97)
        cell.note = kXmKeyOff;
    else if (cell.note > 97)
        cell.note = 0;
    if (cell.instrument > 128)
        cell.instrument = 0;
}

// Gives the pattern rows x channels empty cells.
std::vector<PatternCell>& giveCells(const XmModule& module, XmPattern& pattern, int rows)
{
    pattern.rows = rows;
    pattern.cells.assign(size_t(rows) * module.numberOfChannels, PatternCell{});
    return pattern.cells;
}

bool readPatterns(XmModule& module, ByteReader& in, int storedPatterns)
{
    module.patterns.resize(size_t(module.patternSlots));
    for (int i = 0; i < storedPatterns; ++i) {
        in.u32();  // header length: the header is taken to be 9 bytes
        in.u8();   // packing type
        const int rows = in.u16();
        const int packedSize = in.u16();
        if (in.isShort())
            return in.fail("it ends inside a pattern");
        if (rows > kXmMaxRows)
            return in.fail("a pattern has more than 256 rows");
        std::vector<PatternCell>& cells = giveCells(module, module.patterns[size_t(i)], rows);
        if (packedSize != 0)
            for (PatternCell& cell : cells)
                readCell(in, cell);
        if (in.isShort())
            return in.fail("it ends inside a pattern");
    }
    // Patterns the order table names but the file does not store play 64 empty rows.
    for (int i = storedPatterns; i < module.patternSlots; ++i)
        giveCells(module, module.patterns[size_t(i)], 64);
    return true;
}

// Envelope values run 0..64; larger ones would overflow the 16.16 interpolation.
void readEnvelope(ByteReader& in, XmEnvelopePoint (&points)[kXmEnvelopePoints])
{
    for (int p = 0; p < kXmEnvelopePointsRead; ++p) {
        points[p].x = in.u16();
        points[p].y = std::min<uint16_t>(in.u16(), 64);
    }
}

bool readSampleHeader(ByteReader& in, XmSample& sample)
{
    sample.length = in.u32();
    sample.loopStart = in.u32();
    sample.loopLength = in.u32();
    sample.volume = in.u8();
    sample.finetune = int8_t(in.u8());
    sample.bits = 8;
    sample.loopType = kLoopNone;
    const uint8_t type = in.u8();
    if (type & 1)
        sample.loopType = kLoopForward;
    if (type & 2)
        sample.loopType = kLoopPingPong;
    if (type & 0x10)
        sample.bits = 16;
    if (sample.loopType == kLoopNone) {
        sample.loopStart = 0;
        sample.loopLength = sample.length;
    }
    if (sample.bits == 16) {
        sample.length /= 2;
        sample.loopStart /= 2;
        sample.loopLength /= 2;
    }
    if (sample.loopLength == 0) {
        sample.loopStart = 0;
        sample.loopLength = sample.length;
        sample.loopType = kLoopNone;
    }
    sample.panning = in.u8();
    sample.relativeNote = int8_t(in.u8());
    in.skip(23);
    return !in.isShort() || in.fail("it ends inside a sample header");
}

// Keeps the loop inside the data, so the guard sample and the mixer stay in bounds.
void clampLoop(XmSample& sample)
{
    if (sample.loopStart >= sample.length) {
        sample.loopStart = 0;
        sample.loopLength = sample.length;
        sample.loopType = kLoopNone;
    } else if (sample.loopLength > sample.length - sample.loopStart) {
        sample.loopLength = sample.length - sample.loopStart;
    }
}

// Reads and delta-decodes one sample's data into storage the module owns: length samples,
// then 8 zero slots, one of which may take the guard sample. Data cut off by the end of
// the image shortens the sample to what is there.
void readSampleData(XmModule& module, ByteReader& in, XmSample& sample)
{
    const uint32_t bytesPerSample = sample.bits == 16 ? 2 : 1;
    const size_t available = in.remaining() / bytesPerSample;
    if (sample.length > available) {
        sample.length = uint32_t(available);
        clampLoop(sample);
    }
    const bool wide = sample.bits == 16;
    sample.bits = 16;
    if (sample.length == 0)
        return;
    const size_t length = sample.length;
    std::vector<uint8_t> bytes(length * bytesPerSample);
    in.read(bytes.data(), bytes.size());
    std::vector<int16_t>& data = module.sampleDataStore.emplace_back(length + 8, int16_t(0));
    // Undo the delta coding; 8-bit values become the high byte of a 16-bit word.
    uint16_t sum = 0;
    for (size_t i = 0; i < length; ++i) {
        const uint16_t delta = wide ? uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8) : uint16_t(bytes[i] << 8);
        sum = uint16_t(sum + delta);
        data[i] = int16_t(sum);
    }
    // The guard sample behind the loop end, read by the mixer's interpolation.
    const size_t end = size_t(sample.loopStart) + sample.loopLength;
    if (sample.loopType == kLoopForward)
        data[end] = data[sample.loopStart];
    else if (sample.loopType == kLoopPingPong)
        data[end] = data[end - 1];
    sample.data = data.data();
}

// The instrument header after its sample count: keymap, envelopes, auto-vibrato, fadeout.
void readInstrumentHeader(ByteReader& in, XmInstrument& instrument)
{
    in.u32();  // sample header size: the headers are taken to be 40 bytes
    in.read(instrument.keymap, kXmKeymapNotes);
    readEnvelope(in, instrument.volumeEnvelope);
    readEnvelope(in, instrument.panningEnvelope);
    instrument.volumePoints = in.u8();
    instrument.panningPoints = in.u8();
    instrument.volumeSustain = in.u8();
    instrument.volumeLoopStart = in.u8();
    instrument.volumeLoopEnd = in.u8();
    instrument.panningSustain = in.u8();
    instrument.panningLoopStart = in.u8();
    instrument.panningLoopEnd = in.u8();
    instrument.volumeType = in.u8();
    instrument.panningType = in.u8();
    instrument.vibratoType = in.u8();
    instrument.vibratoSweep = in.u8();
    instrument.vibratoDepth = in.u8();
    instrument.vibratoRate = in.u8();
    instrument.volumeFadeout = uint16_t(in.u16() * 2);
    if (instrument.volumePoints < 2)
        instrument.volumeType = 0;
    if (instrument.panningPoints < 2)
        instrument.panningType = 0;
    // Envelopes hold 12 points from the file; larger counts would index past them.
    instrument.volumePoints = std::min<uint8_t>(instrument.volumePoints, kXmEnvelopePointsRead);
    instrument.panningPoints = std::min<uint8_t>(instrument.panningPoints, kXmEnvelopePointsRead);
}

bool readInstrument(XmModule& module, ByteReader& in, XmInstrument& instrument)
{
    const size_t start = in.tell();
    const uint32_t size = in.u32();
    in.skip(23);  // name and type
    const int n = in.u16();
    if (in.isShort())
        return in.fail("it ends inside an instrument");
    if (n > kXmSamplesPerInstrument)
        return in.fail("an instrument has more than 16 samples");
    instrument.numberOfSamples = n;
    for (const XmSample*& slot : instrument.samples)
        slot = &emptySample;
    if (n == 0) {
        in.seek(int64_t(start) + size);
        return true;
    }
    readInstrumentHeader(in, instrument);
    if (in.isShort())
        return in.fail("it ends inside an instrument");
    in.seek(int64_t(start) + size);

    XmSample* samples[kXmSamplesPerInstrument] = {};
    for (int j = 0; j < n; ++j) {
        samples[j] = module.sampleStore.emplace_back(std::make_unique<XmSample>()).get();
        instrument.samples[j] = samples[j];
        if (!readSampleHeader(in, *samples[j]))
            return false;
        clampLoop(*samples[j]);
    }
    for (int j = 0; j < n; ++j)
        readSampleData(module, in, *samples[j]);
    return true;
}

bool readModule(XmModule& module, ByteReader& in)
{
    static const char kId[] = "Extended Module: ";
    char id[17];
    in.seek(0);
    in.read(id, 17);
    if (in.isShort() || std::memcmp(id, kId, 17) != 0)
        return in.fail("not an XM module");
    module.initialGlobalVolume = 64;

    in.seek(60);
    const uint32_t headerSize = in.u32();
    module.songLength = in.u16();
    module.restartPosition = in.u16();
    module.numberOfChannels = in.u16();
    const int storedPatterns = in.u16();
    module.numberOfInstruments = in.u16();
    module.flags = in.u16();
    module.defaultTempo = in.u16();
    module.defaultBpm = in.u16();
    if (in.isShort())
        return in.fail("it ends inside its header");
    // The table is read whole whatever the header size; in a tiny image its tail may lie
    // past the end and reads as zeros.
    in.readPadded(module.orderTable, kXmOrderEntries);
    if (module.numberOfChannels > kXmMaxChannels)
        return in.fail("it has " + std::to_string(module.numberOfChannels) + " channels; at most 32 are played");
    if (storedPatterns > kXmMaxPatterns)
        return in.fail("it stores more than 256 patterns");
    // The order table has 256 entries; the song plays only those, and restarts inside them.
    module.songLength = std::min<uint16_t>(module.songLength, kXmOrderEntries);
    if (module.restartPosition >= module.songLength)
        module.restartPosition = 0;
    in.seek(int64_t(60) + headerSize);

    int highest = -1;
    for (int i = 0; i < module.songLength; ++i)
        highest = std::max<int>(highest, module.orderTable[i]);
    module.referencedPatterns = highest + 1;
    module.patternSlots = std::max(module.referencedPatterns, storedPatterns);
    if (!readPatterns(module, in, storedPatterns))
        return false;

    // Instruments are added as they are read, so a cut-off image fails before it allocates
    // room for every instrument its header claims.
    for (int i = 0; i < module.numberOfInstruments; ++i)
        if (!readInstrument(module, in, module.instruments.emplace_back()))
            return false;
    return true;
}

}  // namespace

std::unique_ptr<const XmModule> loadModule(std::span<const uint8_t> image)
{
    std::string problem;
    return loadModule(image, problem);
}

std::unique_ptr<const XmModule> loadModule(std::span<const uint8_t> image, std::string& problem)
{
    auto module = std::make_unique<XmModule>();
    ByteReader in(image);
    if (!readModule(*module, in)) {
        problem = in.failure();
        return nullptr;
    }
    return module;
}

const PatternCell* rowCells(const XmModule& module, int orderPosition, int row)
{
    if (orderPosition < 0 || orderPosition >= kXmOrderEntries)
        return nullptr;
    const int number = module.orderTable[orderPosition];
    if (number >= module.patternSlots)
        return nullptr;
    const XmPattern& pattern = module.patterns[size_t(number)];
    if (row < 0 || row >= pattern.rows)
        return nullptr;
    return pattern.cells.data() + size_t(row) * module.numberOfChannels;
}

}  // namespace quarnex
