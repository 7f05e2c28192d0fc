// The generators of quarnex-gen, one command each, defined beside the generator they run;
// main.cpp lists them.
#pragma once

#include "issue/diagnostics.h"
#include "platform/command_line.h"

#include <span>
#include <string_view>

namespace quarnex::gen {

// The largest source file a generator reads.
constexpr size_t kMaxSourceBytes = size_t(16) << 20;

extern const CommandSpec kFontsCommand;
extern const CommandSpec kSkinsCommand;
extern const CommandSpec kSkinBaseCommand;
extern const CommandSpec kTunesCommand;
extern const CommandSpec kModulesCommand;
extern const CommandSpec kChartsCommand;
extern const CommandSpec kIconsCommand;
extern const CommandSpec kFixturesCommand;
extern const CommandSpec kBundleCommand;

// Prints every diagnostic to standard error, one "file:line: message" a line; the status a
// command ends with: kBadInput when one of them is an error, kSuccess otherwise.
int reportDiagnostics(const issue::Diagnostics& diagnostics);

// The bytes of a text, for writing it whole.
inline std::span<const uint8_t> bytesOf(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace quarnex::gen
