; Glass Orbit: E minor, arpeggiated chords through a band-pass sweep under a triangle tune.
.include "notes.inc"
.define TITLE "Glass Orbit"
.define AUTHOR "Mirelle Quast / Orbitclan"
.define RELEASED "2026 Orbitclan"
SONGS = 1
FILTER_ROUTE = 2
FILTER_RES = 6
FILTER_MODE = $30
CUT_MIN = $20
CUT_MAX = $78
CUT_STEP = 2
.include "player.s"

songSpeed:  .byte 5
songShift:  .byte 0
arpTab:     .byte 0, 3, 7,  0, 4, 7

instruments:
    .byte $11, $0C, $C9, $00, $00, 0, 0, 0          ; I0 triangle lead
    .byte $41, $00, $F4, $20, $30, FX_ARP, 0, 0     ; I1 minor chord
    .byte $41, $00, $F4, $20, $30, FX_ARP, 3, 0     ; I2 major chord
    .byte $11, $05, $00, $00, $00, FX_DRUM, 4, 0    ; I3 kick
    .byte $81, $02, $00, $00, $00, FX_DRUM, 0, 0    ; I4 hat

orders0:    .byte 2, 3, 2, 4, $FF, 0
orders1:    .byte 0, $FF, 0
orders2:    .byte 1, $FF, 0

patLo:      .lobytes chords, drums, tune1, tune2, tune3
patHi:      .hibytes chords, drums, tune1, tune2, tune3

chords: .byte I1, L16, E3, I2, C3, G3, D3, END
drums:  .byte L2, I3, $1C, I4, $58, $48, $58, I3, $1C, I4, $58, I3, $1C, I4, $58, END
tune1:  .byte I0, L4, B4, L2, G4, E4, L4, G4, L2, A4, B4, L8, C5, L4, B4, G4, L8, D5, L4, C5, B4, L16, A4, END
tune2:  .byte L4, E5, L2, D5, B4, L8, G4, L4, E4, G4, L2, C5, B4, A4, G4, L8, B4, L4, A4, F4, L16, D4, END
tune3:  .byte L4, E5, L2, G5, E5, L4, D5, B4, L4, C5, L2, E5, C5, L4, G4, E4, L4, D5, B4, G4, B4, L4, A4, Fs4, L8, D4, END
