; Paper Lanterns: F major ballad, triangle melody over broken chords.
.include "notes.inc"
.define TITLE "Paper Lanterns"
.define AUTHOR "Haru Vellum / Lanternworks"
.define RELEASED "2026 Lanternworks"
SONGS = 1
FILTER_ROUTE = 4
FILTER_RES = 2
FILTER_MODE = $10
CUT_MIN = $28
CUT_MAX = $48
CUT_STEP = 1
.include "player.s"

songSpeed:  .byte 8
songShift:  .byte 0
arpTab:     .byte 0, 4, 7

instruments:
    .byte $11, $2B, $AA, $00, $00, 0, 0, 0          ; I0 soft triangle
    .byte $41, $06, $48, $20, $06, 0, 0, 0          ; I1 plucked pulse
    .byte $41, $0A, $79, $50, $04, 0, 0, 0          ; I2 pulse bass

orders0:    .byte 2, 3, 2, 4, $FF, 0
orders1:    .byte 0, $FF, 0
orders2:    .byte 1, $FF, 0

patLo:      .lobytes broken, bass, melody1, melody2, melody3
patHi:      .hibytes broken, bass, melody1, melody2, melody3

broken: .byte I1, L2, F3, A3, C4, A3, F3, A3, C4, A3
        .byte D3, F3, A3, F3, D3, F3, A3, F3
        .byte As2, D3, F3, D3, As2, D3, F3, D3
        .byte C3, E3, G3, E3, C3, E3, G3, C4, END
bass:   .byte I2, L16, F1, D2, As1, C2, END
melody1: .byte I0, L8, C5, L4, A4, F4, L8, D5, L4, C5, A4, L6, As4, L2, A4, L8, G4, L4, E4, G4, L8, C5, END
melody2: .byte L6, A4, L2, C5, L8, F5, L4, E5, D5, L8, A4, L4, As4, D5, L8, C5, L4, As4, G4, L8, F4, END
melody3: .byte L4, F5, E5, D5, C5, L8, A4, L4, D5, C5, As4, A4, L8, G4, L4, C5, E4, L8, F4, END
