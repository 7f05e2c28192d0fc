// The one sample rate of every sound the magazine makes: both players render at it and both
// wave outputs play at it.
#pragma once

constexpr int kAudioRate = 44100;
