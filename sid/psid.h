// The PSID header: the one reader of a tune image's published fields, shared by the player,
// quarnex-tool render-sid and the checks of an issue folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quarnex {

// Header bytes up to the last field of version 1; version 2 headers are 0x7C bytes.
constexpr size_t kPsidHeaderSize = 0x76;

// Why an image is no tune to play. The player itself plays whatever it is handed.
enum class PsidProblem {
    None,
    NotPsid,
    CutShort,
    NoProgram,
};

// An image as the player loads it. Header words are big-endian, and a field that lies past
// the end of the image reads as 0.
struct PsidImage {
    uint16_t initAddress = 0;  // init routine, called with the song number in A
    uint16_t playAddress = 0;  // play routine, once a frame; 0: init installs it at $0314
    uint16_t songs = 0;        // number of songs; the player passes any song number on
    uint16_t startSong = 0;    // the song to start with, counted from 1
    // Where the program goes: the header's loadAddress, or when that is 0 the little-endian
    // word that opens the data.
    uint16_t loadAddress = 0;
    std::span<const uint8_t> program;  // from the data (past that word) to the image's end
    PsidProblem problem = PsidProblem::None;
};

PsidImage readPsid(std::span<const uint8_t> image);

// What is wrong, to follow "'FILE' is " or "FILE: ".
std::string_view psidProblemText(PsidProblem problem);

}  // namespace quarnex
