; Midnight Relay: D minor, a hard-synced saw lead riding on the bass oscillator.
.include "notes.inc"
.define TITLE "Midnight Relay"
.define AUTHOR "Koba Strand / Nightrelay"
.define RELEASED "2026 Nightrelay"
SONGS = 1
FILTER_ROUTE = 0
FILTER_RES = 0
FILTER_MODE = $10
CUT_MIN = $40
CUT_MAX = $40
CUT_STEP = 0
.include "player.s"

songSpeed:  .byte 7
songShift:  .byte 0
arpTab:     .byte 0, 3, 7

instruments:
    .byte $41, $09, $89, $60, $08, 0, 0, 0          ; I0 pulse bass, the sync source
    .byte $23, $0A, $AA, $00, $00, 0, 0, 0          ; I1 synced saw lead
    .byte $41, $05, $00, $10, $00, FX_DRUM, 3, 0    ; I2 kick
    .byte $81, $08, $00, $00, $00, FX_DRUM, 0, 0    ; I3 snare
    .byte $81, $01, $00, $00, $00, FX_DRUM, 0, 0    ; I4 hat

orders0:    .byte 0, $BD, 0, $C3, 0, $C1, 0, $C0, $FF, 0
orders1:    .byte 2, 3, 2, 4, $FF, 0
orders2:    .byte 1, $FF, 0

patLo:      .lobytes bass, drums, lead1, lead2, lead3
patHi:      .hibytes bass, drums, lead1, lead2, lead3

bass:   .byte I0, L2, D2, D2, REST, D2, L4, F2, L2, D2, C2, END
drums:  .byte L2, I2, $20, I4, $50, I3, $38, I4, $50, I2, $20, $20, I3, $38, $38, END
lead1:  .byte I1, L4, D5, L2, F5, A5, L6, G5, L2, F5, E5, L4, D5, L4, A4, L6, D5, END
lead2:  .byte L2, E5, F5, G5, A5, L4, As5, L4, A5, G5, L6, F5, L2, E5, L4, D5, END
lead3:  .byte L4, A5, L2, G5, F5, L8, D5, L4, F5, E5, L8, D5, END
