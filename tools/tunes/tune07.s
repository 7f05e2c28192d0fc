; Overclock Sprint: C minor at full speed, saw lead and busy noise hats.
.include "notes.inc"
.define TITLE "Overclock Sprint"
.define AUTHOR "Rikki Turbo / Hexbyte"
.define RELEASED "2026 Hexbyte"
SONGS = 1
FILTER_ROUTE = 1
FILTER_RES = 12
FILTER_MODE = $10
CUT_MIN = $20
CUT_MAX = $68
CUT_STEP = 4
.include "player.s"

songSpeed:  .byte 4
songShift:  .byte 0
arpTab:     .byte 0, 3, 7

instruments:
    .byte $21, $06, $88, $00, $00, 0, 0, 0          ; I0 saw bass
    .byte $21, $08, $AA, $00, $00, 0, 0, 0          ; I1 saw lead
    .byte $11, $05, $00, $00, $00, FX_DRUM, 4, 0    ; I2 kick
    .byte $81, $06, $00, $00, $00, FX_DRUM, 1, 0    ; I3 snare
    .byte $81, $01, $00, $00, $00, FX_DRUM, 0, 0    ; I4 hat

orders0:    .byte 0, 0, $C5, 0, $C7, 0, $C0, $FF, 0
orders1:    .byte 2, 3, 2, 4, $FF, 0
orders2:    .byte 1, $FF, 0

patLo:      .lobytes bass, drums, lead1, lead2, lead3
patHi:      .hibytes bass, drums, lead1, lead2, lead3

bass:   .byte I0, L1, C2, C2, C3, C2, C2, C3, C2, C3, Ds2, Ds2, Ds3, Ds2, G1, G2, As1, As2, END
drums:  .byte L1, I2, $1C, I4, $5C, $5C, $5C, I3, $38, I4, $5C, $5C, $5C
        .byte I2, $1C, I4, $5C, I2, $1C, I4, $5C, I3, $38, I4, $5C, I3, $38, $38, END
lead1:  .byte I1, L2, C5, Ds5, G5, C6, L4, As5, L2, G5, Ds5, L4, F5, L2, G5, F5, Ds5, D5, L4, C5, END
lead2:  .byte L2, G5, F5, Ds5, D5, L4, Ds5, L2, C5, G4, L4, As4, C5, L8, D5, END
lead3:  .byte L2, C6, As5, Gs5, G5, F5, Ds5, D5, Ds5, L4, F5, G5, L8, C5, END
