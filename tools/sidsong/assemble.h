// Assembles the compiled data with the music routine into a PSID file (ca65 and ld65 from
// cc65, run directly, never through a shell).
#pragma once

#include <string>

namespace quarnex::sidsong {

// The folder that holds player.s and tune.cfg: PREFIX/share/quarnex/sidsong for a program
// installed in PREFIX/bin, else the source folder it was built from.
std::string playerDirectory();

// Writes the PSID file; returns an empty string, or what went wrong.
std::string assemble(const std::string& assembly, int load, const std::string& output);

}  // namespace quarnex::sidsong
