// The sequencer: one call of playerTick per tick reads rows, starts notes and runs effects
// over a read-only module, changing only the replay state.
#pragma once

#include "xm/channel.h"

namespace quarnex {

void playerTick(const XmModule& module, XmReplay& replay);
void processRow(const XmModule& module, XmReplay& replay);
void processTick(const XmModule& module, XmReplay& replay);
void applyVolumeColumn(XmChannel& channel, uint8_t value);
// A tick lasts 2.5 / bpm seconds of output.
void setBpm(XmReplay& replay, int bpm);

// Puts the replay state at the start of the song: its position and timing, the finetunes
// as loaded, fresh channels and voices.
void resetPlayback(const XmModule& module, XmReplay& replay);

}  // namespace quarnex
