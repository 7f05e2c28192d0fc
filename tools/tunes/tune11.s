; Sync Horizon: E major, a synced triangle lead over a high-pass pulse pad.
.include "notes.inc"
.define TITLE "Sync Horizon"
.define AUTHOR "Ilse Parallax / Skyline 64"
.define RELEASED "2026 Skyline 64"
SONGS = 1
FILTER_ROUTE = 4
FILTER_RES = 7
FILTER_MODE = $40
VOLUME = 12
CUT_MIN = $10
CUT_MAX = $40
CUT_STEP = 1
.include "player.s"

songSpeed:  .byte 6
songShift:  .byte 0
arpTab:     .byte 0, 4, 7

instruments:
    .byte $21, $09, $A9, $00, $00, 0, 0, 0          ; I0 saw bass, the sync source
    .byte $13, $0B, $C9, $00, $00, 0, 0, 0          ; I1 synced triangle lead
    .byte $41, $6A, $D9, $20, $18, FX_ARP, 0, 0     ; I2 pulse pad chord

orders0:    .byte 0, $C5, 0, $C7, 0, $C2, 0, $FF, 0
orders1:    .byte 2, 3, 2, 4, $FF, 0
orders2:    .byte 1, $FF, 0

patLo:      .lobytes bass, pad, lead1, lead2, lead3
patHi:      .hibytes bass, pad, lead1, lead2, lead3

bass:   .byte I0, L3, E2, E2, L2, E3, L3, B1, B1, L2, Ds2, END
pad:    .byte I2, L16, E4, A3, B3, Cs4, END
lead1:  .byte I1, L4, Gs5, L2, B5, Gs5, L4, Fs5, E5, L8, Cs5, L4, E5, Fs5, END
lead2:  .byte L6, Gs5, L2, A5, L8, B5, L4, Cs6, B5, L8, Gs5, END
lead3:  .byte L4, B5, Gs5, E5, Fs5, L8, Ds5, L8, E5, END
