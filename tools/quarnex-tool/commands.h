// The commands of quarnex-tool, one source file each; main.cpp lists them.
#pragma once

#include "platform/command_line.h"

namespace quarnex::tool {

extern const CommandSpec kNewCommand;
extern const CommandSpec kValidateCommand;
extern const CommandSpec kArticleCommand;
extern const CommandSpec kPageCommand;
extern const CommandSpec kFrameCommand;
extern const CommandSpec kPackCommand;
extern const CommandSpec kRenderSidCommand;
extern const CommandSpec kRenderXmCommand;
extern const CommandSpec kExportCommand;

}  // namespace quarnex::tool
