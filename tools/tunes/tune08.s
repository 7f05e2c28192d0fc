; Acid Ferry: A minor, a resonant low-pass bassline swept up and down fast.
.include "notes.inc"
.define TITLE "Acid Ferry"
.define AUTHOR "Deckhand Zuri / Bilgepump"
.define RELEASED "2026 Bilgepump"
SONGS = 1
FILTER_ROUTE = 1
FILTER_RES = 15
FILTER_MODE = $10
CUT_MIN = $08
CUT_MAX = $58
CUT_STEP = 3
.include "player.s"

songSpeed:  .byte 6
songShift:  .byte 0
arpTab:     .byte 0, 3, 7,  0, 3, 7

instruments:
    .byte $21, $04, $A4, $00, $00, 0, 0, 0          ; I0 saw acid bass
    .byte $41, $00, $C6, $60, $10, FX_ARP, 0, 0     ; I1 minor stab
    .byte $11, $06, $00, $00, $00, FX_DRUM, 3, 0    ; I2 kick
    .byte $81, $05, $00, $00, $00, FX_DRUM, 0, 0    ; I3 clap
    .byte $81, $01, $00, $00, $00, FX_DRUM, 0, 0    ; I4 hat

orders0:    .byte 0, 3, 0, $C3, 3, $C0, $FF, 0
orders1:    .byte 2, 4, $FF, 0
orders2:    .byte 1, $FF, 0

patLo:      .lobytes bass1, drums, stabs1, bass2, stabs2
patHi:      .hibytes bass1, drums, stabs1, bass2, stabs2

bass1:  .byte I0, L1, A1, A1, A2, A1, C2, A1, A2, E2, A1, A1, G2, A1, A2, C3, A2, G2, END
bass2:  .byte L1, A1, A2, A1, A1, E2, E2, A2, E2, D2, D3, D2, D2, G2, G1, G2, B1, END
drums:  .byte L2, I2, $1A, I4, $5A, I3, $40, I4, $5A, I2, $1A, I4, $5A, I3, $40, I2, $1A, END
stabs1: .byte I1, L2, REST, A4, REST, REST, A4, REST, L4, A4, END
stabs2: .byte L2, REST, C5, REST, REST, D4, REST, L4, E4, END
