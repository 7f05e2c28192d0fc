; Parade of Pixels: B-flat major march, dotted rhythms and snare rolls.
.include "notes.inc"
.define TITLE "Parade of Pixels"
.define AUTHOR "Brass Tack / Marching Bits"
.define RELEASED "2026 Marching Bits"
SONGS = 1
FILTER_ROUTE = 1
FILTER_RES = 3
FILTER_MODE = $10
CUT_MIN = $38
CUT_MAX = $58
CUT_STEP = 1
.include "player.s"

songSpeed:  .byte 6
songShift:  .byte 0
arpTab:     .byte 0, 4, 7

instruments:
    .byte $41, $07, $79, $70, $00, 0, 0, 0          ; I0 tuba pulse
    .byte $21, $0A, $B9, $00, $00, 0, 0, 0          ; I1 saw brass
    .byte $81, $05, $00, $00, $00, FX_DRUM, 0, 0    ; I2 snare
    .byte $11, $07, $00, $00, $00, FX_DRUM, 3, 0    ; I3 bass drum

orders0:    .byte 0, $C5, 0, $C0, 0, $C7, 0, $C0, $FF, 0
orders1:    .byte 2, 3, 2, 4, $FF, 0
orders2:    .byte 1, 1, 1, 5, $FF, 0

patLo:      .lobytes tuba, drums, brass1, brass2, brass3, roll
patHi:      .hibytes tuba, drums, brass1, brass2, brass3, roll

tuba:   .byte I0, L4, As1, F2, As1, F2, END
drums:  .byte I3, L3, $1C, I2, L1, $34, I2, L2, $34, $34, I3, L3, $1C, I2, L1, $34, L4, $34, END
roll:   .byte I2, L1, $34, $34, $34, $34, $34, $34, $34, $34, L2, $34, $34, I3, L4, $1C, END
brass1: .byte I1, L3, As4, L1, C5, L4, D5, L3, F5, L1, D5, L4, As4, L3, C5, L1, D5, L4, Ds5, L8, D5, END
brass2: .byte L3, F5, L1, G5, L4, F5, L3, Ds5, L1, D5, L4, C5, L3, D5, L1, Ds5, L4, F5, L8, As4, END
brass3: .byte L3, F5, L1, G5, L4, A5, L3, As5, L1, A5, L4, G5, L3, F5, L1, Ds5, L4, C5, L8, As4, END
