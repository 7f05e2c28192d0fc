// An issue compiled at run time, its image for carrying in a program, and the packed program:
// the same tables as the build compiles in, and every damaged payload refused.
#include "platform/program_file.h"
#include "issue/compiled_issue.h"
#include "issue/issue_image.h"
#include "issue/packed_program.h"
#include "tests/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace quarnex::issue {
namespace {

// The path is relative, so the tests have to run from the directory that holds tests/.
const std::filesystem::path kFixture = "tests/fixtures/issue";

// The sizes are asserted first because memcmp then reads width times height bytes from both
// images. A failed ASSERT leaves just this helper; the caller goes on to the next asset.
void expectSameImage(const ImageAsset& a, const ImageAsset& b, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_EQ(std::memcmp(a.pixels, b.pixels, size_t(a.width) * size_t(a.height)), 0);
    EXPECT_EQ(std::memcmp(a.palette, b.palette, 768), 0);
}

// The size check has to stop the function: with unequal sizes memcmp could read past the end of a
// shorter b.
void expectSameBytes(const ByteAsset& a, const ByteAsset& b, const std::string& what)
{
    ASSERT_EQ(a.size, b.size) << what;
    EXPECT_EQ(std::memcmp(a.data, b.data, a.size), 0) << what;
}

// Every value the magazine reads from an issue.
void expectSameBundle(const IssueBundle& a, const IssueBundle& b)
{
    EXPECT_EQ(a.issueTitle, b.issueTitle);
    // Articles, like the menu, ticker, intro, tune and module slots below, are counted from 1, so
    // the loops include the count itself and leave entry 0 out.
    for (int n = 1; n <= kArticleCount; ++n) {
        ASSERT_EQ(a.articles[n].rowCount, b.articles[n].rowCount) << "article " << n;
        for (int row = 0; row < a.articles[n].rowCount; ++row) {
            const ArticleLineAsset& x = a.articles[n].lines[row];
            const ArticleLineAsset& y = b.articles[n].lines[row];
            // One ASSERT for the four fields: the first differing row ends the whole comparison
            // instead of flooding the log with later ones.
            ASSERT_TRUE(x.text == y.text && x.colour == y.colour && x.font == y.font && x.marker == y.marker)
                << "article " << n << " row " << row;
        }
    }
    for (int i = 1; i <= kMenuSlots; ++i) {
        EXPECT_EQ(a.menuTitle[i], b.menuTitle[i]) << i;
        EXPECT_EQ(a.menuEnabled[i], b.menuEnabled[i]) << i;
    }
    for (int i = 1; i <= kTickerTexts; ++i)
        EXPECT_EQ(a.tickerText[i], b.tickerText[i]) << i;
    EXPECT_EQ(a.introScrollText, b.introScrollText);
    for (int i = 1; i <= kIntroLines; ++i)
        EXPECT_EQ(a.introLines[i], b.introLines[i]) << i;
    expectSameImage(a.skins[1], b.skins[1], "skin 1");
    expectSameImage(a.skins[2], b.skins[2], "skin 2");
    expectSameImage(a.glyphSheet, b.glyphSheet, "glyph sheet");
    expectSameImage(a.bigFont, b.bigFont, "big font");
    for (int i = 1; i <= kTuneCount; ++i)
        expectSameBytes(a.tunes[i], b.tunes[i], "tune " + std::to_string(i));
    for (int i = 1; i <= kModuleCount; ++i)
        expectSameBytes(a.modules[i], b.modules[i], "module " + std::to_string(i));
}

Issue fixtureIssue()
{
    Diagnostics diagnostics;
    Issue issue = loadIssue(kFixture, diagnostics);
    // EXPECT, not ASSERT: a fatal GoogleTest assertion returns without a value and does not
    // compile in a function that returns an Issue.
    EXPECT_FALSE(diagnostics.hasErrors());
    return issue;
}

std::vector<uint8_t> thisProgram()
{
    return testFileBytes(programFile());
}

TEST(CompiledIssue, TheFolderCompiledAtRunTimeEqualsTheOneCompiledIn)
{
    Diagnostics diagnostics;
    const std::unique_ptr<CompiledIssue> compiled = compileIssueFolder(kFixture, diagnostics);
    // A failed compile gives an empty pointer, as the next test shows, so this must hold before
    // bundle() is called.
    ASSERT_TRUE(compiled);
    expectSameBundle(compiled->bundle(), testIssue());
    // A file named by several slots is held once, as in the compiled-in issue.
    EXPECT_EQ(compiled->bundle().tunes[1].data, compiled->bundle().tunes[12].data);
}

TEST(CompiledIssue, AFolderWithErrorsGivesNothing)
{
    Diagnostics diagnostics;
    EXPECT_FALSE(compileIssueFolder("tests/fixtures/no-such-issue", diagnostics));
    EXPECT_TRUE(diagnostics.hasErrors());
}

TEST(IssueImage, DecodesToTheIssueItWasMadeFrom)
{
    const std::vector<uint8_t> image = encodeIssueImage(fixtureIssue());
    Issue decoded;
    std::string error;
    ASSERT_TRUE(decodeIssueImage(image, decoded, error)) << error;
    const CompiledIssue compiled(std::move(decoded));
    expectSameBundle(compiled.bundle(), testIssue());
    // Twelve slots name one tune and four one module: each is stored once.
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    // The first and last occurrence share a position when the text stands in the image once; a
    // second stored copy would move rfind further on.
    EXPECT_EQ(bytes.find("PSID"), bytes.rfind("PSID"));
    EXPECT_EQ(bytes.find("Extended Module: "), bytes.rfind("Extended Module: "));
}

// Overwrites four bytes in place, lowest first: 5001 is 0x1389 and becomes 89 13 00 00. The bytes
// from at to at + 3 must exist, since operator[] checks no bounds.
void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

TEST(IssueImage, DamagedImagesAreRefusedWithTheReason)
{
    const Issue issue = fixtureIssue();
    const std::vector<uint8_t> good = encodeIssueImage(issue);
    // The offsets walk the image field by field; a string is a four-byte length and its bytes.
    // With a title of 10 characters the row count is at 12 + 4 + 10 = 26 and the first text's
    // length at 30. If that text has 5 characters, the marker is at 30 + 4 + 5 + 168 = 207, behind
    // the colour and font strings. A change of the image layout has to be followed here.
    const size_t title = 12;                                  // the title's length field
    const size_t rows = title + 4 + issue.issueTitle.size();  // article 1's row count
    const size_t firstText = rows + 4;                        // its first row's text length
    const size_t marker = firstText + 4 + issue.articles[1].rows[0].text.size() + 2 * (4 + 80);
    // A title length of 0xFFFFFFF0 added to the 16 bytes before the text is exactly 2 to the 32nd,
    // so a sum kept in 32 bits would wrap to 0 and look in range. The image ends with 16 four-byte
    // file numbers, for twelve tune and four module slots, so 64 bytes before the end is the first
    // tune's.
    const struct {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;  // the start of the reason
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "not a compiled issue"},
        {"other magic", [](auto& b) { b[0] = 'X'; }, "not a compiled issue"},
        {"newer format", [](auto& b) { put32(b, 8, 2); }, "compiled issue format 2"},
        {"title longer than the data", [&](auto& b) { put32(b, title, 0xFFFFFFF0u); }, "a field is longer"},
        {"no rows", [&](auto& b) { put32(b, rows, 0); }, "article 1 has 0 rows"},
        {"too many rows", [&](auto& b) { put32(b, rows, 5001); }, "article 1 has 5001 rows"},
        {"more rows than bytes", [&](auto& b) { b.resize(rows + 100); }, "article 1 is longer than the data"},
        {"row text runs on", [&](auto& b) { put32(b, firstText, 3); }, ""},
        {"unknown rule", [&](auto& b) { b[marker] = 'x'; }, "an article line has an unknown rule style"},
        {"tune slot past the table", [](auto& b) { put32(b, b.size() - 4 * 16, 99); }, "a tune or module names file 99"},
        {"trailing byte", [](auto& b) { b.push_back(0); }, "1 bytes follow"},
        {"cut in the modules", [](auto& b) { b.resize(b.size() - 100); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        Issue decoded;
        std::string error;
        EXPECT_FALSE(decodeIssueImage(bytes, decoded, error));
        EXPECT_TRUE(error.starts_with(c.reason)) << error;
        // A refusal has to say why, whichever check made it.
        EXPECT_FALSE(error.empty());
    }
    // Cut anywhere, it is refused, never read past its end.
    for (size_t cut = 0; cut < good.size(); cut += good.size() / 97) {
        // The step is a 97th of the image: 9700 bytes give cuts at 0, 100 and so on up to 9600. An
        // image under 97 bytes would make the step 0 and the loop endless, but the codes of a
        // single row already take 168.
        Issue decoded;
        std::string error;
        // first(cut) views the good bytes without copying them, so memory goes on behind the cut
        // and the decoder has to stop by the length it is given.
        EXPECT_FALSE(decodeIssueImage(std::span(good).first(cut), decoded, error)) << cut;
    }
}

TEST(PackedProgram, APlainProgramCarriesNothing)
{
    const std::vector<uint8_t> program = thisProgram();
    // executableImageEnd gets the file's size and this callback instead of the bytes. The callback
    // copies n bytes from at, or returns false when they would run past the end.
    const std::optional<uint64_t> end = executableImageEnd(program.size(), [&](uint64_t at, uint8_t* out, size_t n) {
        if (at + n > program.size())
            return false;
        std::memcpy(out, program.data() + at, n);
        return true;
    });
    // The image the headers describe ends where the file does. Bytes behind that point are what
    // make a program count as packed or damaged.
    EXPECT_EQ(end, program.size());
    EXPECT_EQ(findCarriedIssue(program).status, CarriedIssue::Status::kNone);
    EXPECT_EQ(readCarriedIssue(programFile()).status, CarriedIssue::Status::kNone);
    const std::vector<uint8_t> text = {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'};
    EXPECT_EQ(findCarriedIssue(text).status, CarriedIssue::Status::kNone);
}

TEST(PackedProgram, CarriesOneIssueAndRepackingReplacesIt)
{
    const std::vector<uint8_t> program = thisProgram();
    const std::vector<uint8_t> first = {1, 2, 3, 4, 5}, second(1000, 7);
    std::vector<uint8_t> packed, repacked;
    std::string error;
    ASSERT_TRUE(packProgram(program, first, packed, error)) << error;
    ASSERT_TRUE(packProgram(packed, second, repacked, error)) << error;
    EXPECT_EQ(packed.size(), program.size() + first.size() + kTrailerSize);
    // Repacking starts from the packed program. Had the second issue been put behind the first,
    // the file would be longer by 5 bytes and another trailer.
    EXPECT_EQ(repacked.size(), program.size() + second.size() + kTrailerSize);
    // The program's image is kept but for its packed mark.
    const std::string mark = "QRNX-PACKED-MARK:", unpacked = mark + "no ";
    // search returns the end when the mark is missing, which makes at equal to program.size() and
    // stops the test at the next line.
    const auto at = size_t(std::search(program.begin(), program.end(), unpacked.begin(), unpacked.end()) - program.begin());
    ASSERT_LT(at, program.size());
    EXPECT_EQ(std::string(program.begin() + long(at + mark.size()), program.begin() + long(at + mark.size() + 3)), "no ");
    // "no " with its space is as long as "yes", so the mark is overwritten in place and the bytes
    // after it do not move.
    EXPECT_EQ(std::string(repacked.begin() + long(at + mark.size()), repacked.begin() + long(at + mark.size() + 3)), "yes");
    // Takes the program's part of the repacked file and puts the original mark back, 17 + 3 bytes.
    // Equality then shows that packing changed nothing else in it.
    std::vector<uint8_t> image(repacked.begin(), repacked.begin() + long(program.size()));
    std::copy_n(program.begin() + long(at), mark.size() + 3, image.begin() + long(at));
    EXPECT_EQ(image, program);
    EXPECT_FALSE(thisProgramWasPacked());
    const CarriedIssue found = findCarriedIssue(repacked);
    EXPECT_EQ(found.status, CarriedIssue::Status::kFound);
    EXPECT_EQ(found.image, second);

    // An empty issue is carried as what it is; reading it copies nothing.
    ASSERT_TRUE(packProgram(program, {}, packed, error)) << error;
    // An empty image is still kFound, so a caller must ask the status, not image.empty(), whether
    // an issue is carried.
    const CarriedIssue empty = findCarriedIssue(packed);
    EXPECT_EQ(empty.status, CarriedIssue::Status::kFound);
    EXPECT_TRUE(empty.image.empty());

    EXPECT_FALSE(packProgram(second, first, packed, error));
    EXPECT_EQ(error, "not a program (neither ELF nor PE)");
}

TEST(PackedProgram, ADamagedPayloadIsRefusedNotIgnored)
{
    const std::vector<uint8_t> program = thisProgram();
    const std::vector<uint8_t> image = encodeIssueImage(fixtureIssue());
    std::vector<uint8_t> packed;
    std::string error;
    ASSERT_TRUE(packProgram(program, image, packed, error));
    // The issue starts where the plain program ended, and the trailer is the last kTrailerSize
    // bytes. The cases reach its magic at 0, an eight-byte size at 8, the checksum at 16 and the
    // format at 20.
    const size_t payload = program.size(), trailer = packed.size() - kTrailerSize;
    // Losing the trailer does not make the file a plain program again: bytes remain behind the
    // image's end, so the answer is kDamaged, not kNone. Setting the size's top byte to 0x40
    // claims at least 2 to the 62nd bytes, far more than the file has.
    const struct {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* problem;
    } cases[] = {
        {"flipped bit in the issue", [&](auto& b) { b[payload + 1000] ^= 0x10; }, "its checksum does not match"},
        {"flipped bit in the checksum", [&](auto& b) { b[trailer + 16] ^= 1; }, "its checksum does not match"},
        {"flipped bit in the magic", [&](auto& b) { b[trailer] ^= 1; }, "cut short or overwritten"},
        {"size too small", [&](auto& b) { b[trailer + 8] ^= 4; }, "its checksum does not match"},
        {"size past the start", [&](auto& b) { b[trailer + 15] = 0x40; }, "its size is not the one"},
        {"newer trailer", [&](auto& b) { b[trailer + 20] = 2; }, "in a format"},
        {"last byte cut", [](auto& b) { b.pop_back(); }, "cut short or overwritten"},
        {"trailer cut", [](auto& b) { b.resize(b.size() - kTrailerSize); }, "cut short or overwritten"},
        {"half the issue cut", [&](auto& b) { b.resize(payload + image.size() / 2); }, "cut short or overwritten"},
        {"ten bytes left", [&](auto& b) { b.resize(payload + 10); }, "cut short"},
        {"a byte appended", [](auto& b) { b.push_back('\n'); }, "cut short or overwritten"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = packed;
        c.damage(bytes);
        const CarriedIssue found = findCarriedIssue(bytes);
        EXPECT_EQ(found.status, CarriedIssue::Status::kDamaged);
        EXPECT_NE(found.problem.find(c.problem), std::string::npos) << found.problem;
    }
}

// What a packed web page carries: the issue and its trailer with nothing around them, so
// bytes that are not exactly that are damaged, never a page without an issue.
TEST(PackedProgram, AnIssueWithItsTrailerAloneIsFoundOrDamaged)
{
    const std::vector<uint8_t> image = encodeIssueImage(fixtureIssue());
    const std::vector<uint8_t> payload = issueWithTrailer(image);
    ASSERT_EQ(payload.size(), image.size() + kTrailerSize);
    const CarriedIssue found = findIssueWithTrailer(payload);
    EXPECT_EQ(found.status, CarriedIssue::Status::kFound);
    EXPECT_EQ(found.image, image);
    const size_t trailer = image.size();
    // Nothing but the issue may stand before the trailer, so the flipped size bit is a size
    // problem here, where in a packed program it shows as a checksum mismatch. A byte added at the
    // end shifts the trailer away from where it is read.
    const struct {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* problem;
    } cases[] = {
        {"flipped bit in the issue", [](auto& b) { b[1000] ^= 0x10; }, "its checksum does not match"},
        {"size too small", [&](auto& b) { b[trailer + 8] ^= 4; }, "its size is not the one"},
        {"a byte before the issue", [](auto& b) { b.insert(b.begin(), 0); }, "its size is not the one"},
        {"a byte appended", [](auto& b) { b.push_back('\n'); }, "its trailer is missing"},
        {"trailer cut", [](auto& b) { b.resize(b.size() - kTrailerSize); }, "its trailer is missing"},
        {"nothing", [](auto& b) { b.clear(); }, "its trailer is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = payload;
        c.damage(bytes);
        const CarriedIssue damaged = findIssueWithTrailer(bytes);
        EXPECT_EQ(damaged.status, CarriedIssue::Status::kDamaged);
        EXPECT_NE(damaged.problem.find(c.problem), std::string::npos) << damaged.problem;
    }
}

TEST(PackedProgram, HeadersTheLoaderDoesNotNeedMayBeDamaged)
{
    // The trailer is read from the end of the file, so section headers that point nowhere
    // (the kernel never reads them) do not hide the carried issue.
    const std::vector<uint8_t> program = thisProgram();
    const std::vector<uint8_t> image = encodeIssueImage(fixtureIssue());
    std::vector<uint8_t> packed;
    std::string error;
    ASSERT_TRUE(packProgram(program, image, packed, error));
    // The offsets hit section header fields: 0x2E is the seventh byte of the table offset at 0x28,
    // 0x3A the low byte of the entry size, and 0x3D the high byte of the count, which becomes at
    // least 0xFF00.
    const struct {
        const char* name;
        size_t offset;  // in the 64-bit ELF header
        uint8_t value;
    } cases[] = {
        {"section headers past the end", 0x2E, 0x7F},
        {"section header size zero", 0x3A, 0},
        {"section count too large", 0x3D, 0xFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = packed;
        bytes[c.offset] = c.value;
        const CarriedIssue found = findCarriedIssue(bytes);
        EXPECT_EQ(found.status, CarriedIssue::Status::kFound) << found.problem;
        EXPECT_EQ(found.image, image);
    }
}

// A small ELF file: header, one program header, two section headers (one of them NOBITS,
// which takes no room in the file) and the bytes the segment and section cover.
std::vector<uint8_t> syntheticElf(bool wide, bool bigEndian, size_t dataEnd)
{
    // The headers end by 256 + 2 * 64 = 384, before the segment at 512. dataEnd must be at least
    // 512, or the segment's size below would wrap around.
    std::vector<uint8_t> file(4096, 0);
    // Writes the low byte first or, for big-endian, last: 0x1234 in two bytes becomes 34 12 or 12
    // 34.
    const auto put = [&](size_t at, uint64_t value, int width) {
        for (int i = 0; i < width; ++i)
            file[at + size_t(bigEndian ? width - 1 - i : i)] = uint8_t(value >> (8 * i));
    };
    file[0] = 0x7F, file[1] = 'E', file[2] = 'L', file[3] = 'F';
    file[4] = wide ? 2 : 1;
    file[5] = bigEndian ? 2 : 1;
    const int word = wide ? 8 : 4;
    const size_t ehsize = wide ? 64 : 52, phentsize = wide ? 56 : 32, shentsize = wide ? 64 : 40;
    const size_t phoff = ehsize, shoff = 256;
    put(wide ? 0x20 : 0x1C, phoff, word);
    put(wide ? 0x28 : 0x20, shoff, word);
    // Five two-byte fields follow one another from here: header size, then size and count of the
    // program headers, then size and count of the section headers.
    const size_t halves = wide ? 0x34 : 0x28;
    put(halves, ehsize, 2);
    put(halves + 2, phentsize, 2);
    put(halves + 4, 1, 2);
    put(halves + 6, shentsize, 2);
    put(halves + 8, 2, 2);
    put(phoff + (wide ? 8 : 4), 512, word);                   // segment at 512 ...
    put(phoff + (wide ? 0x20 : 0x10), dataEnd - 512, word);   // ... up to dataEnd
    // The first section header stays zero. The second claims bytes 3000 to 103000, so code that
    // counted a NOBITS section would look for the program's end far behind the file's.
    const size_t nobits = shoff + shentsize;
    put(nobits + 4, 8, 4);                                      // NOBITS far past the end
    put(nobits + (wide ? 0x18 : 0x10), 3000, word);
    put(nobits + (wide ? 0x20 : 0x14), 100000, word);
    file.resize(dataEnd);
    return file;
}

// A small PE file: headers to 0x400, one section's raw data, two COFF symbols with a string
// table, and a certificate table at the end.
std::vector<uint8_t> syntheticPe()
{
    // The furthest part sets the length: the section's data ends at 0x400 + 0x100 = 0x500, the
    // string table at 0x600 + 36 + 0x10 = 0x634, and the certificate table at 0x700 + 0x40 =
    // 0x740.
    std::vector<uint8_t> file(0x740, 0);
    const auto put = [&](size_t at, uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            file[at + size_t(i)] = uint8_t(value >> (8 * i));
    };
    file[0] = 'M', file[1] = 'Z';
    put(0x3C, 0x80, 4);
    std::memcpy(&file[0x80], "PE\0\0", 4);
    put(0x80 + 6, 1, 2);          // sections
    put(0x80 + 12, 0x600, 4);     // symbols ...
    put(0x80 + 16, 2, 4);         // ... two of 18 bytes
    put(0x80 + 20, 0xF0, 2);      // optional header size
    const size_t optional = 0x80 + 24;
    put(optional, 0x20B, 2);      // PE32+
    put(optional + 60, 0x400, 4); // size of the headers
    put(optional + 108, 16, 4);   // data directories
    // Directory entry 4, at 8 bytes an entry, is the certificate table. Its address is a file
    // offset, not a memory address as in the other entries.
    put(optional + 112 + 4 * 8, 0x700, 4);
    put(optional + 112 + 4 * 8 + 4, 0x40, 4);
    put(optional + 0xF0 + 16, 0x100, 4);
    put(optional + 0xF0 + 20, 0x400, 4);
    put(0x600 + 36, 0x10, 4);     // the string table's size
    return file;
}

TEST(PackedProgram, AWindowsProgramEndsWhereItsHeadersSay)
{
    const std::vector<uint8_t> pe = syntheticPe();
    EXPECT_EQ(findCarriedIssue(pe).status, CarriedIssue::Status::kNone);
    std::vector<uint8_t> packed;
    std::string error;
    // This file holds no packed mark, so packing does not depend on finding one.
    ASSERT_TRUE(packProgram(pe, std::vector<uint8_t>{9, 9, 9}, packed, error)) << error;
    EXPECT_EQ(packed.size(), pe.size() + 3 + kTrailerSize);
    const CarriedIssue found = findCarriedIssue(packed);
    EXPECT_EQ(found.status, CarriedIssue::Status::kFound);
    EXPECT_EQ(found.image, (std::vector<uint8_t>{9, 9, 9}));
    // Two bytes behind the program are too few for a trailer, yet they must be reported, not
    // passed over.
    packed.resize(pe.size() + 2);
    EXPECT_EQ(findCarriedIssue(packed).status, CarriedIssue::Status::kDamaged);
    std::vector<uint8_t> cut = pe;
    cut.resize(0x720);  // inside the certificate table
    // The certificate table is said to end at 0x740, past the 0x720 bytes that are left, so the
    // program is refused as incomplete.
    EXPECT_FALSE(packProgram(cut, std::vector<uint8_t>{9}, packed, error));
}

TEST(PackedProgram, AnElfProgramEndsWhereItsHeadersSay)
{
    for (const bool wide : {false, true})
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(wide ? "64" : "32") + (bigEndian ? " big" : " little"));
            const std::vector<uint8_t> elf = syntheticElf(wide, bigEndian, 1500);
            EXPECT_EQ(findCarriedIssue(elf).status, CarriedIssue::Status::kNone);
            std::vector<uint8_t> packed;
            std::string error;
            ASSERT_TRUE(packProgram(elf, std::vector<uint8_t>{9, 9}, packed, error));
            EXPECT_EQ(packed.size(), 1500 + 2 + kTrailerSize);
            EXPECT_EQ(findCarriedIssue(packed).status, CarriedIssue::Status::kFound);
            // Headers that point past the file describe no program.
            std::vector<uint8_t> cut = elf;
            // The headers stay whole at 1200 bytes, but the segment they describe runs from 512 to
            // 1500.
            cut.resize(1200);
            EXPECT_FALSE(packProgram(cut, std::vector<uint8_t>{9}, packed, error));
        }
}

}  // namespace
}  // namespace quarnex::issue
