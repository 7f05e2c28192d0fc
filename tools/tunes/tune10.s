; Cold Boot: B minor, fast arpeggio chords on two voices with a pulse-swept lead.
.include "notes.inc"
.define TITLE "Cold Boot"
.define AUTHOR "Frostbit / Kernel Panic Club"
.define RELEASED "2026 Kernel Panic Club"
SONGS = 1
FILTER_ROUTE = 1
FILTER_RES = 9
FILTER_MODE = $10
CUT_MIN = $18
CUT_MAX = $50
CUT_STEP = 2
.include "player.s"

songSpeed:  .byte 5
songShift:  .byte 0
arpTab:     .byte 0, 3, 7,  0, 4, 7,  0, 12, 24

instruments:
    .byte $41, $00, $E6, $28, $20, FX_ARP, 0, 0     ; I0 minor arpeggio
    .byte $41, $00, $E6, $28, $20, FX_ARP, 3, 0     ; I1 major arpeggio
    .byte $41, $08, $B9, $10, $28, 0, 0, 0          ; I2 swept lead
    .byte $21, $08, $00, $00, $00, FX_ARP, 6, 0     ; I3 octave bass
    .byte $81, $04, $00, $00, $00, FX_DRUM, 0, 0    ; I4 snare

orders0:    .byte 0, $FF, 0
orders1:    .byte 2, 3, $FF, 0
orders2:    .byte 1, $FF, 0

patLo:      .lobytes arps, rhythm, lead1, lead2
patHi:      .hibytes arps, rhythm, lead1, lead2

arps:   .byte I0, L16, B3, I1, G3, D3, I0, Fs3, END
rhythm: .byte I3, L4, B1, L2, B1, I4, $3C, I3, L4, G1, L2, G1, I4, $3C
        .byte I3, L4, D2, L2, D2, I4, $3C, I3, L4, Fs1, L2, Fs1, I4, $3C, END
lead1:  .byte I2, L6, Fs5, L2, E5, L8, D5, L4, B4, D5, L8, G5, L6, Fs5, L2, G5, L8, A5, L6, Fs5, L2, E5, L8, Cs5, END
lead2:  .byte L4, B5, A5, G5, Fs5, L8, E5, L4, D5, E5, L6, Fs5, L2, E5, L8, D5, L16, B4, END
