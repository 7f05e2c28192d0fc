; Waltz for a Modem: F minor in three-four time, pulse melody and triangle bass.
.include "notes.inc"
.define TITLE "Waltz for a Modem"
.define AUTHOR "Sable Crane / Dialtone"
.define RELEASED "2026 Dialtone"
SONGS = 1
FILTER_ROUTE = 2
FILTER_RES = 5
FILTER_MODE = $10
CUT_MIN = $30
CUT_MAX = $60
CUT_STEP = 1
.include "player.s"

songSpeed:  .byte 8
songShift:  .byte 0
arpTab:     .byte 0, 3, 7

instruments:
    .byte $41, $09, $9A, $40, $0C, 0, 0, 0          ; I0 pulse melody
    .byte $41, $03, $50, $30, $00, 0, 0, 0          ; I1 short chord notes
    .byte $11, $09, $80, $00, $00, 0, 0, 0          ; I2 triangle bass

orders0:    .byte 2, 3, 2, 4, $FF, 0
orders1:    .byte 0, $FF, 0
orders2:    .byte 1, $FF, 0

patLo:      .lobytes chords, bass, melody1, melody2, melody3
patHi:      .hibytes chords, bass, melody1, melody2, melody3

chords: .byte I1, L4, REST, L2, Gs3, C4, Gs3, C4
        .byte L4, REST, L2, As3, Cs4, As3, Cs4
        .byte L4, REST, L2, G3, C4, G3, As3
        .byte L4, REST, L2, Gs3, C4, Gs3, C4, END
bass:   .byte I2, L12, F1, As1, C2, F1, END
melody1: .byte I0, L4, C5, F5, Gs5, L8, G5, L4, F5, L6, E5, L2, F5, L4, G5, L12, C5, END
melody2: .byte L4, Gs5, G5, F5, L8, Cs5, L4, As4, L4, C5, E5, G5, L12, F5, END
melody3: .byte L4, C6, As5, Gs5, L8, As5, L4, G5, L4, E5, F5, G5, L12, F5, END
