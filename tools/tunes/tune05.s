; Rust Garden: G minor, slow ring-modulated bells over a filtered saw pad.
.include "notes.inc"
.define TITLE "Rust Garden"
.define AUTHOR "Oona Verdigris / Patina"
.define RELEASED "2026 Patina"
SONGS = 1
FILTER_ROUTE = 2
FILTER_RES = 8
FILTER_MODE = $10
CUT_MIN = $10
CUT_MAX = $50
CUT_STEP = 1
.include "player.s"

songSpeed:  .byte 8
songShift:  .byte 0
arpTab:     .byte 0, 3, 7

instruments:
    .byte $15, $09, $00, $00, $00, 0, 0, 0          ; I0 ring bell
    .byte $21, $A0, $F8, $00, $00, 0, 0, 0          ; I1 slow saw pad
    .byte $11, $0A, $88, $00, $00, 0, 0, 0          ; I2 triangle bass

orders0:    .byte 2, 3, 2, 4, $FF, 0
orders1:    .byte 0, $FF, 0
orders2:    .byte 1, $FF, 0

patLo:      .lobytes pad, bass, bells1, bells2, bells3
patHi:      .hibytes pad, bass, bells1, bells2, bells3

pad:    .byte I1, L16, G3, Ds3, As3, F3, END
bass:   .byte I2, L4, G1, G2, D2, G2, Ds1, Ds2, As1, Ds2, As1, As2, F2, As2, F1, F2, C2, F2, END
bells1: .byte I0, L4, D6, L2, As5, G5, L4, A5, D5, L8, G5, L4, F5, D5, L2, Ds5, F5, L12, G5, L8, A5, L4, F5, C5, END
bells2: .byte L4, As5, L2, A5, G5, L8, D6, L4, C6, As5, L8, G5, L4, F5, G5, L2, A5, As5, L2, C6, D6, L8, C6, A5, END
bells3: .byte L2, G5, A5, As5, D6, L8, G6, L4, F6, D6, L8, Ds6, L4, D6, C6, As5, A5, L16, G5, END
