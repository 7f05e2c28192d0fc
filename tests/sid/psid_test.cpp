/*
 * Builds PSID images in memory, or reads tune files, and checks how they are parsed, loaded and
 * played. The bytes go through readPsid for the header checks, or through resetEmulator and
 * loadPsid into a SidEmulator, whose memory and tune addresses are then inspected. Songs start
 * with initTune and advance by renderFrame, except in play(), which calls the CPU routines itself
 * to learn whether they returned. Small 6502 programs leave counters and marks in zero page as
 * evidence of what ran and how long.
 */
#include "sid/psid.h"
#include "sid/sid_emulator.h"
#include "tests/testdata.h"
#include "tests/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace quarnex {
namespace {

using Bytes = std::vector<uint8_t>;

// A PSID v2 header of 0x7C bytes; with headerLoad 0 the program is preceded by its load
// address, little-endian.
Bytes makePsid(uint16_t headerLoad, uint16_t dataLoad, uint16_t init, uint16_t play,
               const Bytes& program)
{
    Bytes image(0x7C, 0);
    const char magic[] = "PSID";
    // Copies the four letters without the string's closing zero.
    std::copy(magic, magic + 4, image.begin());
    image[0x05] = 2;
    image[0x07] = 0x7C;
    // Header words are big-endian, high byte first, unlike the little-endian load address in front
    // of the program.
    auto put = [&](size_t offset, uint16_t value) {
        image[offset] = uint8_t(value >> 8);
        image[offset + 1] = uint8_t(value);
    };
    put(0x08, headerLoad);
    put(0x0A, init);
    put(0x0C, play);
    put(0x0E, 1);
    put(0x10, 1);
    if (headerLoad == 0) {
        image.push_back(uint8_t(dataLoad));
        image.push_back(uint8_t(dataLoad >> 8));
    }
    image.insert(image.end(), program.begin(), program.end());
    return image;
}

Bytes readFile(const std::string& path)
{
    return testFileBytes(path);
}

// Stops after loading, so a caller that needs the song's init routine must call initTune. The
// reset comes first, as in the other tests here.
std::unique_ptr<SidEmulator> loaded(const Bytes& image)
{
    auto emulator = std::make_unique<SidEmulator>();
    emulator->resetEmulator(kAudioRate);
    emulator->loadPsid(image.data(), image.size());
    return emulator;
}

// The one header reader that the player, render-sid and the issue checks share: what makes an
// image no tune, and which bytes it takes as the program.
TEST(Psid, HeaderReaderNamesWhatKeepsAnImageFromPlaying)
{
    // The image is 0x7C + 2 + 3 = 0x81 bytes long. The cuts below are measured against that: 0x7E
    // ends right after the load address, and 0x7D in the middle of it.
    const Bytes good = makePsid(0, 0x1000, 0x1000, 0x1003, {0xA9, 0x0F, 0x60});
    Bytes rsid = good;
    rsid[0] = 'R';
    Bytes xm = good;
    std::copy_n("Exte", 4, xm.begin());
    Bytes headerLoad = makePsid(0x2000, 0, 0x2000, 0x2000, {0x60});
    // The size must not exceed that of the good image, since the iterator would run past its end.
    auto cut = [&](size_t size) { return Bytes(good.begin(), good.begin() + ptrdiff_t(size)); };
    struct Case {
        const char* name;
        Bytes image;
        PsidProblem problem;
        size_t programSize;
    };
    // A wrong magic does not stop the reader from locating the program, so the renamed image still
    // reports 3 bytes. In the three-byte cut, two bytes go to the load address and one is left.
    const Case cases[] = {
        {"version 2 with its load address in the data", good, PsidProblem::None, 3},
        {"RSID", rsid, PsidProblem::None, 3},
        {"load address in the header", headerLoad, PsidProblem::None, 1},
        {"another format", xm, PsidProblem::NotPsid, 3},
        {"empty", {}, PsidProblem::NotPsid, 0},
        // The player still plays the third byte: offset 7 reads as 0, so the data start at 0.
        {"three bytes of the magic", cut(3), PsidProblem::NotPsid, 1},
        {"cut inside the version 1 fields", cut(0x75), PsidProblem::CutShort, 0},
        {"header only", cut(0x7C), PsidProblem::NoProgram, 0},
        {"half a load address", cut(0x7D), PsidProblem::NoProgram, 0},
        {"the load address alone", cut(0x7E), PsidProblem::NoProgram, 0},
    };
    for (const Case& c : cases) {
        const PsidImage psid = readPsid(c.image);
        EXPECT_EQ(psid.problem, c.problem) << c.name;
        EXPECT_EQ(psid.program.size(), c.programSize) << c.name;
        if (!psid.program.empty()) {
            // The program is a view into the image's own bytes and reaches to their end, so the
            // image has to outlive the PsidImage.
            EXPECT_EQ(psid.program.data() + psid.program.size(), c.image.data() + c.image.size()) << c.name;
        }
    }
    const PsidImage psid = readPsid(good);
    EXPECT_EQ(psid.loadAddress, 0x1000);
    EXPECT_EQ(psid.initAddress, 0x1000);
    EXPECT_EQ(psid.playAddress, 0x1003);
    EXPECT_EQ(psid.songs, 1);
    EXPECT_EQ(psid.startSong, 1);
    EXPECT_EQ(readPsid(headerLoad).loadAddress, 0x2000);
    EXPECT_EQ(psidProblemText(PsidProblem::NotPsid), "not a PSID tune");
}

TEST(Psid, LoadAddressFromDataOrHeader)
{
    // The byte after the RTS is never executed; it only shows that the copy reaches the last byte
    // of the program.
    const Bytes program = {0xEA, 0x60, 0x11};
    auto fromData = loaded(makePsid(0, 0x4000, 0x4000, 0x4001, program));
    EXPECT_EQ(fromData->tune().loadAddress, 0x4000);
    EXPECT_EQ(fromData->tune().initAddress, 0x4000);
    EXPECT_EQ(fromData->tune().playAddress, 0x4001);
    EXPECT_EQ(fromData->memory().readByte(0x4000), 0xEA);
    EXPECT_EQ(fromData->memory().readByte(0x4002), 0x11);

    // With a header load address the data are copied whole: no prefix is taken off.
    auto fromHeader = loaded(makePsid(0x1000, 0, 0x1000, 0x1001, program));
    EXPECT_EQ(fromHeader->tune().loadAddress, 0x1000);
    EXPECT_EQ(fromHeader->memory().readByte(0x1000), 0xEA);
    EXPECT_EQ(fromHeader->memory().readByte(0x1002), 0x11);
}

TEST(Psid, PlayAddressZeroIsTakenFromTheIrqVectorAfterAnExtraInit)
{
    // init: INC $02; LDA #$34; STA $0314; LDA #$12; STA $0315; STA $03 (song); RTS
    const Bytes program = {0xE6, 0x02, 0xA9, 0x34, 0x8D, 0x14, 0x03, 0xA9, 0x12, 0x8D, 0x15, 0x03, 0x60};
    auto emulator = loaded(makePsid(0, 0x1000, 0x1000, 0, program));
    // The extra init has put $34 in $0314 and $12 in $0315, low byte first, which gives $1234. The
    // INC $02 at its start counts the runs.
    EXPECT_EQ(emulator->tune().playAddress, 0x1234);
    EXPECT_EQ(emulator->memory().readByte(0x02), 1);
    emulator->initTune(5);
    EXPECT_EQ(emulator->memory().readByte(0x02), 2) << "init runs once while loading and once per song";
}

TEST(Psid, ProgramPastFFFFIsCutAtTheEndOfMemory)
{
    const Bytes program = {1, 2, 3, 4};
    // Only two of the four bytes fit, at $FFFE and $FFFF. The other two must be dropped and not
    // wrap round to $0000.
    auto emulator = loaded(makePsid(0, 0xFFFE, 0x1000, 0x1000, program));
    EXPECT_EQ(emulator->memory().readByte(0xFFFE), 1);
    EXPECT_EQ(emulator->memory().readByte(0xFFFF), 2);
    EXPECT_EQ(emulator->memory().readByte(0x0000), 0);
    EXPECT_EQ(emulator->memory().readByte(0x0001), 0);
}

TEST(Psid, SongNumberIsPassedToInitUnchanged)
{
    const Bytes program = {0x85, 0x40, 0x60};  // STA $40; RTS
    auto emulator = loaded(makePsid(0, 0x1000, 0x1000, 0x1002, program));
    // The header announces a single song, yet 19 arrives in A as given: it is neither clamped to
    // the song count nor lowered by one.
    emulator->initTune(19);
    EXPECT_EQ(emulator->memory().readByte(0x40), 19);
}

// A routine that counts in a 24-bit counter at `counter` for ever: INC lo; BNE; INC mid;
// BNE; INC hi; JMP. Its cost in instructions follows from the count it reached.
Bytes countingLoop(uint16_t at, uint8_t counter)
{
    // The branch offsets are counted from the byte after each BNE: 0xFC is -4 from at+4 and 0xF8
    // is -8 from at+8, so both lead back to the first INC. The three counter bytes must lie in
    // zero page, so counter may be at most 0xFD.
    return {0xE6, counter, 0xD0, 0xFC, 0xE6, uint8_t(counter + 1), 0xD0, 0xF8,
            0xE6, uint8_t(counter + 2), 0x4C, uint8_t(at), uint8_t(at >> 8)};
}

long instructionsCounted(const SidEmulator& emulator, uint8_t counter)
{
    const MemoryMap& memory = emulator.memory();
    const long count = memory.readByte(counter) | memory.readByte(uint16_t(counter + 1)) << 8 |
                       memory.readByte(uint16_t(counter + 2)) << 16;
    // Each count costs an INC and a BNE, each carry into the middle byte two more instructions,
    // and each carry into the high byte an INC and a JMP. A count of 256 thus stands for 512 + 2 =
    // 514. The counter must have started at 0 and not have passed 24 bits.
    return 2 * count + 2 * (count >> 8) + 2 * (count >> 16);
}

// A play routine that never returns costs each frame a small, fixed number of
// instructions, while init keeps room for real work (decrunching, building tables).
TEST(Psid, NeverReturningRoutinesAreCutOffPerCall)
{
    // init at $1000 counts at $10 until the high byte reaches 11 (about 1.44 million
    // instructions), marks $30 and returns; play at $1100 counts at $20 for ever.
    Bytes program(0x200, 0xEA);
    // The last branch, 0xF0 or -16, returns to the start until $12 holds 0x0B. That takes 11 *
    // 65536 = 720,896 counts at two instructions each, plus the carries.
    const Bytes init = {0xE6, 0x10, 0xD0, 0xFC, 0xE6, 0x11, 0xD0, 0xF8, 0xE6, 0x12, 0xA5, 0x12,
                        0xC9, 0x0B, 0xD0, 0xF0, 0xE6, 0x30, 0x60};
    std::copy(init.begin(), init.end(), program.begin());
    const Bytes play = countingLoop(0x1100, 0x20);
    std::copy(play.begin(), play.end(), program.begin() + 0x100);
    auto emulator = loaded(makePsid(0, 0x1000, 0x1000, 0x1100, program));
    emulator->initTune(0);
    EXPECT_EQ(emulator->memory().readByte(0x30), 1) << "a long init runs to its end";

    std::vector<int16_t> frame(SidEmulator::kFrameSamples);
    // The counter at $20 is not cleared between calls, so the cost of one call is the growth since
    // the previous one.
    long before = 0;
    for (int call = 1; call <= 5; ++call) {
        emulator->renderFrame(frame.data(), int(frame.size()));
        const long cost = instructionsCounted(*emulator, 0x20) - before;
        before += cost;
        EXPECT_LE(cost, 100'000) << "play call " << call;
        EXPECT_GE(cost, 90'000) << "play call " << call;
    }

    // An init that never returns is cut off too, but far later.
    const Bytes endless = countingLoop(0x1000, 0x10);
    // The play address is not 0 here; otherwise loading would run init once more and the counter
    // would hold two runs.
    auto stuck = loaded(makePsid(0, 0x1000, 0x1000, 0x1000, endless));
    stuck->initTune(0);
    EXPECT_GE(instructionsCounted(*stuck, 0x10), 1'900'000);
}

// Short, cut and random images are read only inside their bytes (the sanitizer build
// checks that) and never hang.
TEST(Psid, DamagedImagesAreSafe)
{
    // Most of the cuts end inside the header. The image is 0x84 bytes long, so the data offset of
    // 0xFF set below points past its end.
    const Bytes good = makePsid(0, 0x1000, 0x1000, 0x1003, {0xA9, 0x0F, 0x8D, 0x18, 0xD4, 0x60});
    std::vector<Bytes> images;
    for (size_t size : {size_t(0), size_t(1), size_t(7), size_t(0x0D), size_t(0x7C), size_t(0x7D)})
        images.emplace_back(good.begin(), good.begin() + size);
    Bytes farOffset = good;
    farOffset[0x07] = 0xFF;
    images.push_back(farOffset);
    // The fixed seed produces the same garbage on every run, so a failure can be repeated. Sizes
    // run from 0 to 299 bytes.
    std::mt19937 random(64);
    for (int i = 0; i < 50; ++i) {
        Bytes garbage(random() % 300);
        for (uint8_t& byte : garbage)
            byte = uint8_t(random());
        images.push_back(garbage);
    }
    std::vector<int16_t> frame(SidEmulator::kFrameSamples);
    // Nothing is compared: the test passes by getting through every image. Each one gets a fresh
    // emulator, so damage done by one cannot show up in the next.
    for (const Bytes& image : images) {
        auto emulator = std::make_unique<SidEmulator>();
        emulator->resetEmulator(kAudioRate);
        emulator->loadPsid(image.data(), image.size());
        emulator->initTune(0);
        for (int call = 0; call < 3; ++call)
            emulator->renderFrame(frame.data(), int(frame.size()));
    }
}

struct PlayResult {
    bool allReturned = true;
    int loudFrames = 0;
};

// Renders through the same steps as renderFrame, noting whether every play call returned.
PlayResult play(const Bytes& image, uint8_t song, int frames)
{
    auto emulator = std::make_unique<SidEmulator>();
    emulator->resetEmulator(kAudioRate);
    emulator->loadPsid(image.data(), image.size());
    PlayResult result;
    Cpu6502& cpu = emulator->cpu();
    // The song number travels in A and counts from 0. Calling the routine directly gives the
    // result that tells whether it returned within the init limit.
    result.allReturned = cpu.callRoutine(emulator->tune().initAddress, song, SidEmulator::kInitInstructionLimit);
    std::vector<int16_t> frame(SidEmulator::kFrameSamples);
    for (int i = 0; i < frames; ++i) {
        // The &= keeps a single failed call visible to the end, while the remaining frames are
        // still rendered.
        result.allReturned &= cpu.callRoutine(emulator->tune().playAddress, 0, SidEmulator::kPlayInstructionLimit);
        emulator->chip().sidRender(frame.data(), int(frame.size()), emulator->memory());
        int peak = 0;
        for (int16_t sample : frame)
            peak = std::max(peak, std::abs(int(sample)));
        // The comparison adds 1 for a frame with a sample beyond 500 in either direction and 0
        // otherwise.
        result.loudFrames += peak > 500;
    }
    return result;
}

TEST(Psid, OurTwelveTunesAreShapedAlikeAndPlay)
{
    int multiSong = 0;
    std::set<int> loads;
    for (int number = 1; number <= 12; ++number) {
        const std::string path = "assets/tunes/tune" + std::string(number < 10 ? "0" : "") +
                                 std::to_string(number) + ".sid";
        const Bytes image = readFile(path);
        ASSERT_GT(image.size(), 0x7Eu) << path;
        EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "PSID") << path;
        EXPECT_EQ(image[0x05], 2) << path;
        EXPECT_EQ(image[0x07], 0x7C) << path;
        // Load address 0 in the header means that it stands in the first two data bytes, which are
        // read at 0x7C further down.
        EXPECT_EQ(image[0x08] | image[0x09], 0) << path;
        EXPECT_NE(image[0x0A] | image[0x0B], 0) << path;
        EXPECT_NE(image[0x0C] | image[0x0D], 0) << path;
        EXPECT_EQ(image[0x12] | image[0x13] | image[0x14] | image[0x15], 0) << path;
        // The load address is little-endian here, while the song count on the next line is
        // big-endian.
        loads.insert(image[0x7C] | image[0x7D] << 8);
        const int songs = image[0x0E] << 8 | image[0x0F];
        EXPECT_GE(songs, 1) << path;
        multiSong += songs > 1;
        // Plays the last song, numbered from 0. Its 500 frames must be loud for more than half of
        // the time.
        const PlayResult result = play(image, uint8_t(songs - 1), 500);
        EXPECT_TRUE(result.allReturned) << path;
        EXPECT_GT(result.loudFrames, 250) << path;
    }
    // Exactly one of the twelve tunes holds more than one song; adding songs to another tune means
    // changing this count.
    EXPECT_EQ(multiSong, 1);
    for (int load : {0x0800, 0x1000, 0x4000, 0x9000, 0xF000})
        EXPECT_EQ(loads.count(load), 1u) << "no tune loads at " << load;
}

// Needs the optional sid folder from the test data and is skipped without it. Every song of each
// tune is played, with a lower bar for loudness than our own tunes have: more than 100 of 500
// frames.
TEST(Psid, RealTunesPlayWithinTheInstructionBound)
{
    const std::filesystem::path folder = test::testData("sid");
    QUARNEX_SKIP_WITHOUT(folder);
    int tunes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".sid")
            continue;
        ++tunes;
        const Bytes image = readFile(entry.path().string());
        const int songs = readPsid(image).songs;
        for (int song = 0; song < songs; ++song) {
            const PlayResult result = play(image, uint8_t(song), 500);
            EXPECT_TRUE(result.allReturned) << entry.path() << " song " << song;
            EXPECT_GT(result.loudFrames, 100) << entry.path() << " song " << song;
        }
    }
    // A folder that exists but holds no .sid file fails here, where the loop alone would pass
    // without playing anything.
    EXPECT_GT(tunes, 0);
}

}  // namespace
}  // namespace quarnex
