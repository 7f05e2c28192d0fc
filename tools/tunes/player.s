; Three-voice music player shared by our tunes, called once per 20 ms frame.
;
; A tune's source defines its header texts, songs and data, then includes this file:
;   TITLE, AUTHOR, RELEASED        header strings (at most 31 characters)
;   SONGS                          number of songs
;   songSpeed, songShift           per song: frames per row, semitones added to tonal notes
;   FILTER_ROUTE, FILTER_RES       voices through the filter (bits 0-2), resonance 0..15
;   FILTER_MODE                    $10 low-pass, $20 band-pass, $40 high-pass
;   VOLUME                         master volume 0..15 (15 when not defined)
;   CUT_MIN, CUT_MAX, CUT_STEP     filter cutoff (FC HI) swept up and down between the two
;   orders0, orders1, orders2      order lists: pattern numbers, $A0..$DF transpose by
;                                  value - $C0, $FF then the position to loop to
;   patLo, patHi                   pattern address tables
;   instruments                    8 bytes each: control, attack/decay, sustain/release,
;                                  pulse width / 16, pulse sweep step, effects, parameter, 0
;   arpTab                         arpeggio offsets, 3 per chord (parameter = chord * 3)
;
; Pattern bytes: a note (0..$5F), L1..L32 (row count of the following notes), I0..I15
; (instrument), REST, END.
; Effects: FX_DRUM plays the note byte as frequency high byte, a noise burst first, then the
; instrument's waveform falling by the parameter each frame; FX_ARP cycles a chord.

.ifndef VOLUME
VOLUME = 15
.endif

FX_DRUM = $01
FX_ARP  = $02

SID     = $D400
ptr     = $FB

.segment "HEADER"
    .byte "PSID"
    .byte $00, $02                  ; version
    .byte $00, $7C                  ; data offset
    .byte $00, $00                  ; load address in the first two data bytes
    .byte >entry, <entry            ; init
    .byte >(entry + 6), <(entry + 6); play
    .byte >SONGS, <SONGS
    .byte $00, $01                  ; start song
    .byte $00, $00, $00, $00        ; speed: every song at 50 calls per second
    .byte TITLE
    .res 32 - .strlen(TITLE), 0
    .byte AUTHOR
    .res 32 - .strlen(AUTHOR), 0
    .byte RELEASED
    .res 32 - .strlen(RELEASED), 0
    .byte $00, $14                  ; flags: PAL, 6581
    .byte $00, $00, $00, $00

.segment "LOADADDR"
    .word entry

.segment "CODE"
entry:
    jmp init
    jmp silence
    jmp play

; A = song number; numbers past the last song wrap round.
init:
@wrap:
    cmp #SONGS
    bcc @chosen
    sbc #SONGS
    jmp @wrap
@chosen:
    tay
    lda #0
    ldx #stateEnd - stateStart - 1
@clearState:
    sta stateStart,x
    dex
    bpl @clearState
    ldx #$18
@clearSid:
    sta SID,x
    dex
    bpl @clearSid
    lda songSpeed,y
    sta speed
    lda songShift,y
    sta shift
    lda #CUT_MIN
    sta cutoff
    ldx #2
@voice:
    lda #1
    sta wait,x
    sta rows,x
    jsr nextPattern
    dex
    bpl @voice
    lda #FILTER_RES * 16 + FILTER_ROUTE
    sta SID + $17
    lda #FILTER_MODE + VOLUME
    sta SID + $18
    rts

silence:
    lda #0
    sta SID + $04
    sta SID + $0B
    sta SID + $12
    sta SID + $18
    rts

play:
    ldx #2
@voice:
    jsr voiceFrame
    dex
    bpl @voice
    jmp filterFrame

; One frame of voice X: next event when the note's time is up, release on its last frame,
; then effects and the register writes.
voiceFrame:
    dec wait,x
    bne @running
    jsr readEvent
    jmp @effects
@running:
    lda wait,x
    cmp #1
    bne @effects
    lda wave,x
    and #$FE
    sta wave,x
@effects:
    inc tick,x
    lda wave,x
    sta outWave
    lda fx,x
    and #FX_DRUM
    beq @tone
    jsr drumFrame
    jmp @write
@tone:
    jsr toneFrame
@write:
    ldy sidOffset,x
    lda freqLo,x
    sta SID + 0,y
    lda freqHi,x
    sta SID + 1,y
    lda pwLo,x
    sta SID + 2,y
    lda pwHi,x
    sta SID + 3,y
    lda ad,x
    sta SID + 5,y
    lda sr,x
    sta SID + 6,y
    lda outWave
    sta SID + 4,y
    rts

drumFrame:
    lda tick,x
    bne @fall
    lda outWave
    and #$01
    ora #$80
    sta outWave
    lda note,x
    sta freqHi,x
    lda #0
    sta freqLo,x
    rts
@fall:
    ldy instrOffset,x
    lda freqHi,x
    sec
    sbc instruments + 6,y
    bcs @keep
    lda #0
@keep:
    sta freqHi,x
    rts

toneFrame:
    ldy instrOffset,x
    lda pwLo,x
    clc
    adc instruments + 4,y
    sta pwLo,x
    lda pwHi,x
    adc #0
    and #$0F
    sta pwHi,x
    lda note,x
    sta tone
    lda fx,x
    and #FX_ARP
    beq @pitch
    lda arpStep,x
    clc
    adc instruments + 6,y
    tay
    lda arpTab,y
    clc
    adc tone
    sta tone
    inc arpStep,x
    lda arpStep,x
    cmp #3
    bcc @pitch
    lda #0
    sta arpStep,x
@pitch:
    ldy tone
    lda freqLoTab,y
    sta freqLo,x
    lda freqHiTab,y
    sta freqHi,x
    rts

; Reads pattern bytes of voice X up to the next note or rest and sets its waiting time.
readEvent:
    lda patPosLo,x
    sta ptr
    lda patPosHi,x
    sta ptr + 1
    ldy #0
@next:
    lda (ptr),y
    iny
    cmp #END
    bne @event
    jsr nextPattern
    jmp readEvent
@event:
    cmp #REST
    bne @notRest
    lda wave,x
    and #$FE
    sta wave,x
    jmp @done
@notRest:
    cmp #$80
    bcc @notInstrument
    and #$0F
    asl
    asl
    asl
    sta instrOffset,x
    jmp @next
@notInstrument:
    cmp #$60
    bcc @note
    sbc #$5F
    sta rows,x
    jmp @next
@note:
    jsr trigger
@done:
    tya
    clc
    adc ptr
    sta patPosLo,x
    lda ptr + 1
    adc #0
    sta patPosHi,x
    lda #0
    ldy rows,x
@multiply:
    clc
    adc speed
    dey
    bne @multiply
    sta wait,x
    rts

; Starts note A on voice X with its instrument; the gate is closed at once so that the
; envelope restarts when the frame's control write opens it.
trigger:
    sty saveY
    sta rawNote
    ldy instrOffset,x
    lda instruments + 5,y
    sta fx,x
    and #FX_DRUM
    bne @drum
    lda rawNote
    clc
    adc transpose,x
    clc
    adc shift
    jmp @setNote
@drum:
    lda rawNote
@setNote:
    sta note,x
    lda instruments + 1,y
    sta ad,x
    lda instruments + 2,y
    sta sr,x
    lda instruments + 3,y
    asl
    asl
    asl
    asl
    sta pwLo,x
    lda instruments + 3,y
    lsr
    lsr
    lsr
    lsr
    sta pwHi,x
    lda instruments + 0,y
    sta wave,x
    lda #$FF
    sta tick,x
    lda #0
    sta arpStep,x
    ldy sidOffset,x
    lda wave,x
    and #$FE
    sta SID + 4,y
    ldy saveY
    rts

; Moves voice X to the next pattern of its order list.
nextPattern:
    lda orderLo,x
    sta ptr
    lda orderHi,x
    sta ptr + 1
@read:
    ldy orderPos,x
    lda (ptr),y
    cmp #$FF
    bne @entry
    iny
    lda (ptr),y
    sta orderPos,x
    jmp @read
@entry:
    inc orderPos,x
    cmp #$A0
    bcc @pattern
    sbc #$C0
    sta transpose,x
    jmp @read
@pattern:
    tay
    lda patLo,y
    sta patPosLo,x
    lda patHi,y
    sta patPosHi,x
    rts

filterFrame:
    lda cutDown
    bne @down
    lda cutoff
    clc
    adc #CUT_STEP
    cmp #CUT_MAX
    bcc @store
    lda #CUT_MAX
    inc cutDown
    jmp @store
@down:
    lda cutoff
    sec
    sbc #CUT_STEP
    bcc @floor
    cmp #CUT_MIN
    bcs @store
@floor:
    lda #CUT_MIN
    dec cutDown
@store:
    sta cutoff
    sta SID + $16
    rts

sidOffset:  .byte 0, 7, 14
orderLo:    .lobytes orders0, orders1, orders2
orderHi:    .hibytes orders0, orders1, orders2

.include "freqtable.inc"

stateStart:
speed:      .res 1
shift:      .res 1
cutoff:     .res 1
cutDown:    .res 1
outWave:    .res 1
tone:       .res 1
rawNote:    .res 1
saveY:      .res 1
orderPos:   .res 3
transpose:  .res 3
patPosLo:   .res 3
patPosHi:   .res 3
wait:       .res 3
rows:       .res 3
instrOffset: .res 3
fx:         .res 3
note:       .res 3
tick:       .res 3
arpStep:    .res 3
wave:       .res 3
freqLo:     .res 3
freqHi:     .res 3
pwLo:       .res 3
pwHi:       .res 3
ad:         .res 3
sr:         .res 3
stateEnd:
