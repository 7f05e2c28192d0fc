// The sequencer: one call of playerTick per tick reads rows, starts notes and runs effects.
#pragma once

#include "xm/channel.h"

namespace quarnex {

void playerTick(XmModule& module, XmReplay& replay);
void processRow(XmModule& module, XmReplay& replay);
void processTick(XmModule& module, XmReplay& replay);
void applyVolumeColumn(XmChannel& channel, uint8_t value);
void setBpm(XmModule& module, int bpm);

// Puts the module's playback fields, channels and voices at the start of the song.
void resetPlayback(XmModule& module, XmReplay& replay);

}  // namespace quarnex
