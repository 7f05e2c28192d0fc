; Twenty Rooms: twenty songs, one bouncy C major theme in twenty keys and tempos.
.include "notes.inc"
.define TITLE "Twenty Rooms"
.define AUTHOR "Pixel Tamsin / Hallway Crew"
.define RELEASED "2026 Hallway Crew"
SONGS = 20
FILTER_ROUTE = 4
FILTER_RES = 4
FILTER_MODE = $10
CUT_MIN = $30
CUT_MAX = $70
CUT_STEP = 1
.include "player.s"

songSpeed:  .byte 6, 5, 7, 6, 5, 7, 6, 5, 7, 6, 4, 5, 6, 7, 8, 4, 5, 6, 7, 8
songShift:  .byte 0, 2, 255, 5, 3, 254, 7, 1, 4, 253, 0, 9, 10, 252, 2, 5, 251, 3, 6, 0
arpTab:     .byte 0, 4, 7

instruments:
    .byte $41, $08, $68, $30, $10, 0, 0, 0          ; I0 pulse bass
    .byte $41, $09, $A9, $80, $00, 0, 0, 0          ; I1 square lead
    .byte $11, $06, $00, $00, $00, FX_DRUM, 3, 0    ; I2 kick
    .byte $81, $06, $00, $00, $00, FX_DRUM, 1, 0    ; I3 snare
    .byte $21, $2A, $B9, $00, $00, 0, 0, 0          ; I4 saw pad

orders0:    .byte 0, $C5, 0, $C7, 0, $C0, 0, $FF, 0
orders1:    .byte 2, 3, 2, 4, $FF, 0
orders2:    .byte 1, 1, 1, 5, $FF, 0

patLo:      .lobytes bass, drums, lead1, lead2, lead3, pad
patHi:      .hibytes bass, drums, lead1, lead2, lead3, pad

bass:   .byte I0, L2, C2, C3, G2, C3, C2, C3, G2, E2, END
drums:  .byte L4, I2, $1A, I3, $34, I2, $1A, I3, $34, END
lead1:  .byte I1, L2, E4, G4, C5, G4, L4, E5, D5, L2, C5, D5, E5, G5, L4, F5, D5, END
lead2:  .byte L2, E5, D5, C5, D5, L4, E5, G4, L2, A4, B4, C5, E5, L8, D5, END
lead3:  .byte L2, F5, E5, D5, C5, L4, D5, B4, L2, C5, E5, G5, E5, L8, C5, END
pad:    .byte I4, L16, C4, END
