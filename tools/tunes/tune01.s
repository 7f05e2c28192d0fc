; Neon Harbour: A minor, pulse lead over a filtered saw bass.
.include "notes.inc"
.define TITLE "Neon Harbour"
.define AUTHOR "Vexa Lumen / Driftwave"
.define RELEASED "2026 Driftwave"
SONGS = 1
FILTER_ROUTE = 1
FILTER_RES = 10
FILTER_MODE = $10
CUT_MIN = $18
CUT_MAX = $60
CUT_STEP = 1
.include "player.s"

songSpeed:  .byte 6
songShift:  .byte 0
arpTab:     .byte 0, 3, 7,  0, 4, 7

instruments:
    .byte $21, $08, $A8, $00, $00, 0, 0, 0          ; I0 saw bass
    .byte $41, $0A, $A9, $40, $18, 0, 0, 0          ; I1 pulse lead
    .byte $11, $06, $00, $00, $00, FX_DRUM, 3, 0    ; I2 kick
    .byte $81, $07, $00, $00, $00, FX_DRUM, 1, 0    ; I3 snare
    .byte $81, $03, $00, $00, $00, FX_DRUM, 0, 0    ; I4 hat

orders0:    .byte 0, $C0, 0, $BC, 0, $C3, 0, $BE, 0, $FF, 0
orders1:    .byte 2, 3, 4, 5, $FF, 0
orders2:    .byte 1, $FF, 0

patLo:      .lobytes bass, drums, lead1, lead2, lead3, lead4
patHi:      .hibytes bass, drums, lead1, lead2, lead3, lead4

bass:   .byte I0, L2, A1, A1, A2, A1, E2, A1, G2, A2, END
drums:  .byte L2, I2, $18, I4, $50, I3, $30, I4, $50, I2, $18, $18, I3, $30, I4, $50, END
lead1:  .byte I1, L4, E4, L2, A4, C5, L4, B4, L2, A4, G4, END
lead2:  .byte L6, A4, L2, C5, L4, F4, REST, END
lead3:  .byte L2, G4, C5, E5, D5, L4, C5, L2, G4, E4, END
lead4:  .byte L6, D4, L2, G4, L8, B4, END
