#include "issue/packed_program.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include <zlib.h>

namespace quarnex::issue {
namespace {

constexpr char kTrailerMagic[8] = {'Q', 'R', 'N', 'X', 'P', 'A', 'C', 'K'};
constexpr uint32_t kTrailerVersion = 1;

// Unsigned fields of an ELF file in its own byte order.
class ElfFields {
public:
    ElfFields(std::span<const uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    // width bytes at offset; the caller keeps offset + width inside the span.
    uint64_t at(size_t offset, int width) const
    {
        uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            const uint64_t b = bytes_[offset + size_t(i)];
            value |= bigEndian_ ? b << (8 * (width - 1 - i)) : b << (8 * i);
        }
        return value;
    }

private:
    std::span<const uint8_t> bytes_;
    bool bigEndian_;
};

// end = max(end, offset + size), false when the sum overflows or passes limit.
bool extend(uint64_t& end, uint64_t offset, uint64_t size, uint64_t limit)
{
    if (offset > limit || size > limit - offset)
        return false;
    end = std::max(end, offset + size);
    return true;
}

// Reads a header table of count entries of entrySize bytes; calls visit(fields, entryOffset).
template <typename Visit>
bool readTable(uint64_t offset, uint64_t count, uint64_t entrySize, bool bigEndian, uint64_t fileSize,
               const ReadAt& read, Visit visit)
{
    uint64_t tableEnd = 0;
    if (!extend(tableEnd, offset, count * entrySize, fileSize))
        return false;
    std::vector<uint8_t> table(size_t(count * entrySize));
    if (!table.empty() && !read(offset, table.data(), table.size()))
        return false;
    const ElfFields fields(table, bigEndian);
    for (uint64_t i = 0; i < count; ++i)
        if (!visit(fields, size_t(i * entrySize)))
            return false;
    return true;
}

CarriedIssue damaged(std::string problem)
{
    CarriedIssue carried;
    carried.status = CarriedIssue::Status::kDamaged;
    carried.problem = std::move(problem);
    return carried;
}

uint64_t littleEndian(const uint8_t* bytes, int width)
{
    uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= uint64_t(bytes[i]) << (8 * i);
    return value;
}

ReadAt spanReader(std::span<const uint8_t> file)
{
    return [file](uint64_t offset, uint8_t* out, size_t size) {
        if (offset > file.size() || size > file.size() - offset)
            return false;
        if (size != 0)
            std::memcpy(out, file.data() + offset, size);
        return true;
    };
}

// A Windows program: the headers, every section's raw data, the COFF symbol and string
// tables and the certificate table, all placed by file offset.
std::optional<uint64_t> peImageEnd(uint64_t fileSize, const ReadAt& read)
{
    uint8_t dos[64] = {};
    if (fileSize < sizeof dos || !read(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z')
        return std::nullopt;
    const uint64_t pe = littleEndian(dos + 0x3C, 4);
    uint8_t coff[24] = {};
    if (pe > fileSize || fileSize - pe < sizeof coff || !read(pe, coff, sizeof coff) ||
        std::memcmp(coff, "PE\0\0", 4) != 0)
        return std::nullopt;
    const uint64_t sections = littleEndian(coff + 6, 2);
    const uint64_t symbols = littleEndian(coff + 12, 4), symbolCount = littleEndian(coff + 16, 4);
    const uint64_t optionalSize = littleEndian(coff + 20, 2);
    const uint64_t optional = pe + sizeof coff;
    std::vector<uint8_t> header(static_cast<size_t>(optionalSize));
    if (optionalSize < 0x60 || optional + optionalSize > fileSize || !read(optional, header.data(), header.size()))
        return std::nullopt;
    const bool wide = littleEndian(header.data(), 2) == 0x20B;
    uint64_t end = 0;
    if (!extend(end, 0, littleEndian(header.data() + 60, 4), fileSize) ||
        !extend(end, optional, optionalSize + sections * 40, fileSize))
        return std::nullopt;
    // Data directory 4, the certificate table, holds a file offset rather than an address.
    const size_t directories = wide ? 112 : 96, count = wide ? 108 : 92;
    if (header.size() >= directories + 5 * 8 && littleEndian(header.data() + count, 4) > 4) {
        const uint8_t* certificates = header.data() + directories + 4 * 8;
        if (!extend(end, littleEndian(certificates, 4), littleEndian(certificates + 4, 4), fileSize))
            return std::nullopt;
    }
    std::vector<uint8_t> table(size_t(sections * 40));
    if (!table.empty() && !read(optional + optionalSize, table.data(), table.size()))
        return std::nullopt;
    for (size_t at = 0; at < table.size(); at += 40)
        if (!extend(end, littleEndian(&table[at + 20], 4), littleEndian(&table[at + 16], 4), fileSize))
            return std::nullopt;
    if (symbols) {
        // The string table follows the symbols and starts with its own size.
        uint8_t size[4] = {};
        const uint64_t strings = symbols + symbolCount * 18;
        if (!extend(end, symbols, symbolCount * 18 + 4, fileSize) || !read(strings, size, sizeof size) ||
            !extend(end, strings, littleEndian(size, 4), fileSize))
            return std::nullopt;
    }
    return end;
}

// A Linux program: every header, segment and section the ELF headers describe.
std::optional<uint64_t> elfImageEnd(uint64_t fileSize, const ReadAt& read)
{
    uint8_t header[64] = {};
    if (fileSize < 52 || !read(0, header, size_t(std::min<uint64_t>(fileSize, sizeof header))))
        return std::nullopt;
    if (header[0] != 0x7F || header[1] != 'E' || header[2] != 'L' || header[3] != 'F')
        return std::nullopt;
    const bool wide = header[4] == 2;
    if ((header[4] != 1 && !wide) || (header[5] != 1 && header[5] != 2) || (wide && fileSize < 64))
        return std::nullopt;
    const bool bigEndian = header[5] == 2;
    const ElfFields h(header, bigEndian);
    const int word = wide ? 8 : 4;
    const uint64_t phoff = h.at(wide ? 0x20 : 0x1C, word);
    const uint64_t shoff = h.at(wide ? 0x28 : 0x20, word);
    const size_t halves = wide ? 0x34 : 0x28;
    const uint64_t ehsize = h.at(halves, 2), phentsize = h.at(halves + 2, 2), phnum = h.at(halves + 4, 2);
    const uint64_t shentsize = h.at(halves + 6, 2);
    uint64_t shnum = h.at(halves + 8, 2);
    const uint64_t minimumHeader = wide ? 64 : 52;
    const uint64_t phMinimum = wide ? 0x28 : 0x14, shMinimum = wide ? 0x28 : 0x18;
    if (ehsize < minimumHeader || (phnum && phentsize < phMinimum) || (shoff && shentsize < shMinimum))
        return std::nullopt;

    uint64_t end = 0;
    if (!extend(end, 0, ehsize, fileSize))
        return std::nullopt;
    const auto segment = [&](const ElfFields& f, size_t at) {
        return extend(end, f.at(at + (wide ? 8 : 4), word), f.at(at + (wide ? 0x20 : 0x10), word), fileSize);
    };
    if (phnum && (!extend(end, phoff, phnum * phentsize, fileSize) ||
                  !readTable(phoff, phnum, phentsize, bigEndian, fileSize, read, segment)))
        return std::nullopt;
    if (shoff) {
        // More than 0xFF00 sections: the count is the size field of section 0.
        if (shnum == 0 && !readTable(shoff, 1, shentsize, bigEndian, fileSize, read, [&](const ElfFields& f, size_t) {
                shnum = f.at(wide ? 0x20 : 0x14, word);
                return shnum <= 0x100000;
            }))
            return std::nullopt;
        const auto section = [&](const ElfFields& f, size_t at) {
            constexpr uint64_t kNoBits = 8;
            if (f.at(at + 4, 4) == kNoBits)
                return true;
            return extend(end, f.at(at + (wide ? 0x18 : 0x10), word), f.at(at + (wide ? 0x20 : 0x14), word), fileSize);
        };
        if (!extend(end, shoff, shnum * shentsize, fileSize) ||
            !readTable(shoff, shnum, shentsize, bigEndian, fileSize, read, section))
            return std::nullopt;
    }
    return end;
}

uint32_t imageCrc(std::span<const uint8_t> bytes)
{
    return uint32_t(crc32_z(0, bytes.data(), bytes.size()));
}

// Set to "yes" in the image of a program that packProgram writes. Volatile, so that the
// running program reads the bytes it was loaded with rather than what the compiler saw.
const volatile char kPackedMark[] = "QRNX-PACKED-MARK:no ";
constexpr size_t kMarkPrefix = 17;  // "QRNX-PACKED-MARK:"
constexpr size_t kMarkState = 3;

std::string markPrefix()
{
    std::string prefix(kMarkPrefix, '\0');
    for (size_t i = 0; i < kMarkPrefix; ++i)
        prefix[i] = kPackedMark[i];
    return prefix;
}

// Sets the mark in the program's image to "yes" wherever it says "no " (a copy in the debug
// information is as harmless marked as not).
void markPacked(std::span<uint8_t> image)
{
    const std::string unpacked = markPrefix() + "no ";
    for (auto at = image.begin(); (at = std::search(at, image.end(), unpacked.begin(), unpacked.end())) != image.end();)
        at = std::copy_n("yes", kMarkState, at + long(kMarkPrefix));
}

// The trailer at the very end of the file, and the issue image it describes.
CarriedIssue issueBeforeTrailer(uint64_t fileSize, const uint8_t* trailer, const ReadAt& read)
{
    const uint64_t size = littleEndian(trailer + 8, 8);
    const auto crc = uint32_t(littleEndian(trailer + 16, 4));
    const auto version = uint32_t(littleEndian(trailer + 20, 4));
    if (version != kTrailerVersion)
        return damaged("it is in a format this program does not know");
    if (size > fileSize - kTrailerSize || size > kMaxIssueImage)
        return damaged("its size is not the one its trailer gives");
    CarriedIssue carried;
    carried.image.resize(size_t(size));
    if (!read(fileSize - kTrailerSize - size, carried.image.data(), carried.image.size()))
        return damaged("it cannot be read");
    if (imageCrc(carried.image) != crc)
        return damaged("its checksum does not match");
    carried.status = CarriedIssue::Status::kFound;
    return carried;
}

}  // namespace

std::optional<uint64_t> executableImageEnd(uint64_t fileSize, const ReadAt& read)
{
    if (std::optional<uint64_t> end = elfImageEnd(fileSize, read))
        return end;
    return peImageEnd(fileSize, read);
}

CarriedIssue findCarriedIssue(uint64_t fileSize, const ReadAt& read)
{
    uint8_t trailer[kTrailerSize];
    if (fileSize >= kTrailerSize && read(fileSize - kTrailerSize, trailer, kTrailerSize) &&
        std::memcmp(trailer, kTrailerMagic, sizeof kTrailerMagic) == 0)
        return issueBeforeTrailer(fileSize, trailer, read);
    // No trailer: bytes after the program that its headers describe are a payload cut short
    // or overwritten.
    const std::optional<uint64_t> imageEnd = executableImageEnd(fileSize, read);
    if (!imageEnd || *imageEnd == fileSize)
        return {};
    return damaged(fileSize - *imageEnd < kTrailerSize ? "it is cut short" : "it is cut short or overwritten");
}

CarriedIssue findCarriedIssue(std::span<const uint8_t> file)
{
    return findCarriedIssue(file.size(), spanReader(file));
}

CarriedIssue readCarriedIssue(const std::filesystem::path& program)
{
    std::ifstream in(program, std::ios::binary | std::ios::ate);
    if (!in)
        return damaged("it cannot be opened");
    const std::streamoff size = in.tellg();
    if (size < 0)
        return damaged("its size cannot be read");
    return findCarriedIssue(uint64_t(size), [&in](uint64_t offset, uint8_t* out, size_t count) {
        in.clear();
        in.seekg(std::streamoff(offset));
        in.read(reinterpret_cast<char*>(out), std::streamsize(count));
        return in.gcount() == std::streamsize(count);
    });
}

bool thisProgramWasPacked()
{
    return kPackedMark[kMarkPrefix] == 'y' && kPackedMark[kMarkPrefix + 1] == 'e' && kPackedMark[kMarkPrefix + 2] == 's';
}

CarriedIssue readOwnCarriedIssue(const std::filesystem::path& program)
{
    CarriedIssue carried = program.empty() ? CarriedIssue{} : readCarriedIssue(program);
    if (carried.status == CarriedIssue::Status::kNone && thisProgramWasPacked())
        return damaged("it is not in the program's file (cut short, removed by strip, or the program was started "
                       "through the dynamic loader)");
    return carried;
}

std::vector<uint8_t> issueWithTrailer(std::span<const uint8_t> issueImage)
{
    std::vector<uint8_t> payload(issueImage.begin(), issueImage.end());
    uint8_t trailer[kTrailerSize] = {};
    std::memcpy(trailer, kTrailerMagic, sizeof kTrailerMagic);
    const uint64_t size = issueImage.size();
    const uint32_t crc = imageCrc(issueImage);
    for (int i = 0; i < 8; ++i)
        trailer[8 + i] = uint8_t(size >> (8 * i));
    for (int i = 0; i < 4; ++i) {
        trailer[16 + i] = uint8_t(crc >> (8 * i));
        trailer[20 + i] = uint8_t(kTrailerVersion >> (8 * i));
    }
    payload.insert(payload.end(), trailer, trailer + kTrailerSize);
    return payload;
}

CarriedIssue findIssueWithTrailer(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kTrailerSize || std::memcmp(bytes.data() + bytes.size() - kTrailerSize, kTrailerMagic,
                                                   sizeof kTrailerMagic) != 0)
        return damaged("its trailer is missing or overwritten");
    if (littleEndian(bytes.data() + bytes.size() - kTrailerSize + 8, 8) != bytes.size() - kTrailerSize)
        return damaged("its size is not the one its trailer gives");
    return issueBeforeTrailer(bytes.size(), bytes.data() + bytes.size() - kTrailerSize, spanReader(bytes));
}

bool packProgram(std::span<const uint8_t> program, std::span<const uint8_t> issueImage, std::vector<uint8_t>& packed,
                 std::string& error)
{
    const std::optional<uint64_t> imageEnd = executableImageEnd(program.size(), spanReader(program));
    if (!imageEnd) {
        error = "not a program (neither ELF nor PE)";
        return false;
    }
    packed.assign(program.begin(), program.begin() + std::ptrdiff_t(*imageEnd));
    markPacked(packed);
    const std::vector<uint8_t> payload = issueWithTrailer(issueImage);
    packed.insert(packed.end(), payload.begin(), payload.end());
    return true;
}

}  // namespace quarnex::issue
