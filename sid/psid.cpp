// Reading the PSID header: the published field offsets and what each tells the player.
#include "sid/psid.h"

namespace quarnex {
namespace {

// Field offsets in the header (all big-endian).
constexpr size_t kDataOffset = 0x06;   // start of the C64 data; only its low byte is used
constexpr size_t kLoadAddress = 0x08;  // where the data go; 0: the data open with it
constexpr size_t kInitAddress = 0x0A;
constexpr size_t kPlayAddress = 0x0C;
constexpr size_t kSongs = 0x0E;
constexpr size_t kStartSong = 0x10;

// magicID, the first four bytes: "PSID", or "RSID" for tunes written for a real C64.
bool hasMagic(std::span<const uint8_t> image)
{
    const std::string_view head(reinterpret_cast<const char*>(image.data()), image.size() < 4 ? 0 : 4);
    return head == "PSID" || head == "RSID";
}

}  // namespace

PsidImage readPsid(std::span<const uint8_t> image)
{
    auto byteAt = [&](size_t offset) -> unsigned { return offset < image.size() ? image[offset] : 0; };
    auto bigEndian = [&](size_t offset) { return uint16_t(byteAt(offset) << 8 | byteAt(offset + 1)); };

    PsidImage psid;
    psid.initAddress = bigEndian(kInitAddress);
    psid.playAddress = bigEndian(kPlayAddress);
    psid.songs = bigEndian(kSongs);
    psid.startSong = bigEndian(kStartSong);
    const size_t dataOffset = byteAt(kDataOffset + 1);
    size_t programStart = dataOffset;
    psid.loadAddress = bigEndian(kLoadAddress);
    if (psid.loadAddress == 0) {
        psid.loadAddress = uint16_t(byteAt(dataOffset) | byteAt(dataOffset + 1) << 8);
        programStart = dataOffset + 2;
    }
    if (programStart < image.size())
        psid.program = image.subspan(programStart);

    if (!hasMagic(image))
        psid.problem = PsidProblem::NotPsid;
    else if (image.size() < kPsidHeaderSize)
        psid.problem = PsidProblem::CutShort;
    else if (psid.program.empty())
        psid.problem = PsidProblem::NoProgram;
    return psid;
}

std::string_view psidProblemText(PsidProblem problem)
{
    switch (problem) {
    case PsidProblem::None: break;
    case PsidProblem::NotPsid: return "not a PSID tune";
    case PsidProblem::CutShort: return "cut short inside its PSID header";
    case PsidProblem::NoProgram: return "a PSID header with no program after it";
    }
    return "a PSID tune";
}

}  // namespace quarnex
