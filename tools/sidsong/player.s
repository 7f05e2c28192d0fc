; The music routine behind our tunes: three SID voices (and optionally the sample channel)
; driven by order lists, patterns, instruments, wave, arpeggio and filter tables that
; sidsong compiles from a score. Called once per 20 ms frame.
;
; The including file defines before it includes this one:
;   TITLE, AUTHOR, RELEASED   header strings (at most 32 characters)
;   SONGS                     number of songs
;   TRACKS                    3, or 4 when a song drives the sample channel
;   PSID_FLAGS                the header's flags word
; and after it the tables listed in the README of the score format.
;
; Entry points: load+0 init (A = song), load+3 play, load+6 the address of songState.

SID      = $D400
DIGI_START_LO  = $D41E
DIGI_START_HI  = $D41F
DIGI_END_LO    = $D43D
DIGI_END_HI    = $D43E
DIGI_REPEATS   = $D43F
DIGI_PERIOD_LO = $D45D
DIGI_PERIOD_HI = $D45E
DIGI_ORDER     = $D47D
DIGI_CONTROL   = $D41D

ptr      = $FB               ; pattern and order reading; the 16-bit pitch of a voice
tmp      = $FD
tmp2     = $FE

; pattern bytes
NOTE_LAST = $5E              ; $00..$5E notes C0..A#7
HOLD      = $5F              ; the note goes on
; $60..$7F duration 1..32 rows, $80..$BF instrument 0..63
CMD_REST   = $C0
CMD_LEGATO = $C1             ; note: new pitch, no new attack
CMD_GLIDE  = $C2             ; note: slide to the pitch at the glide speed
CMD_ARP    = $C3             ; arpeggio number, $FF = the instrument's own
CMD_GLIDESPEED = $C4         ; speed
CMD_SLIDE  = $C5             ; lo, hi: added to the pitch every frame
CMD_TEMPO  = $C6             ; frames per row on even rows, on odd rows
CMD_CUTOFF = $C7             ; cutoff
CMD_SWEEP  = $C8             ; signed step per frame
CMD_VOLUME = $C9             ; 0..15
CMD_LENGTH = $CA             ; rows 1..255
CMD_FILTER = $CB             ; filter program number
PATTERN_END = $FF

; order list bytes: $00..$7F pattern, $80..$BF transpose (value - $A0),
; $C0..$DF play the next pattern (value - $BF) times, $FF position: go on from there

; instrument flags
FLAG_FILTER  = $01
FLAG_HR_SOFT = $02           ; gate off one frame before the next note
FLAG_HR_HARD = $04           ; gate off and ADSR 0 two frames before the next note
FLAG_PW_ONCE = $08           ; the pulse sweep stops at its limit instead of turning
FLAG_SAMPLE  = $80           ; the instrument plays a sample (insWave = sample number)

.segment "HEADER"
    .byte "PSID"
    .byte $00, $02                  ; version
    .byte $00, $7C                  ; data offset
    .byte $00, $00                  ; load address in the first two data bytes
    .byte >entry, <entry            ; init
    .byte >(entry + 3), <(entry + 3); play
    .byte >SONGS, <SONGS
    .byte $00, $01                  ; start song
    .byte $00, $00, $00, $00        ; speed: every song at 50 calls per second
    .byte TITLE
    .res 32 - .strlen(TITLE), 0
    .byte AUTHOR
    .res 32 - .strlen(AUTHOR), 0
    .byte RELEASED
    .res 32 - .strlen(RELEASED), 0
    .byte >PSID_FLAGS, <PSID_FLAGS
    .byte $00, $00, $00, $00

.segment "LOADADDR"
    .word entry

.segment "CODE"
entry:
    jmp init
    jmp play
    .word songState

; ---- init: A = song (numbers past the last song wrap round) ----------------------------
init:
@wrap:
    cmp #SONGS
    bcc @chosen
    sbc #SONGS
    jmp @wrap
@chosen:
    sta tmp
    lda #0
    ldx #stateEnd - stateStart
@clearState:
    sta stateStart - 1,x
    dex
    bne @clearState
    ldx #$18
@clearSid:
    sta SID,x
    dex
    bpl @clearSid
    ldy tmp
    lda songSpeedA,y
    sta speeds
    sta curSpeed
    lda songSpeedB,y
    sta speeds + 1
    lda songVolume,y
    sta volume
    ldx #0
@tracks:
    ldy tmp
    lda songOrderLo,y
    sta ordLo,x
    lda songOrderHi,y
    sta ordHi,x
    tya
    clc
    adc #SONGS
    sta tmp
    lda #1
    sta rowsLeft,x
    sta duration,x
    lda #$FF
    sta arpSel,x
    jsr nextPattern
    inx
    cpx #TRACKS
    bne @tracks
    ldx #2
@voices:
    lda #$FF
    sta arpPos,x
    dex
    bpl @voices
    lda volume
    sta SID + $18
    rts

; ---- play: one frame ----------------------------------------------------------------------
play:
    lda tick
    bne @midRow
    ldx parity
    lda speeds,x
    sta curSpeed
    txa
    eor #1
    sta parity
    ldx #TRACKS - 1
@rows:
    dec rowsLeft,x
    bne @nextRow
    jsr trigger
@nextRow:
    dex
    bpl @rows
@midRow:
    ; two frames before a row: look at each ending event's successor; one frame before:
    ; the soft gate-off
    lda curSpeed
    sec
    sbc tick
    cmp #3
    bcs @voiceFrames
    sta framesLeft
    ldx #TRACKS - 1
@ahead:
    lda rowsLeft,x
    cmp #1
    bne @aheadNext
    lda framesLeft
    cmp #2
    bne @softGate
    jsr peek
    jmp @aheadNext
@softGate:
    lda hrNext,x
    beq @aheadNext
    lda #0
    sta hrNext,x
    lda #$FE
    sta gateMask,x
@aheadNext:
    dex
    bpl @ahead
@voiceFrames:
    ldx #0
    jsr voiceFrame
    ldx #1
    jsr voiceFrame
    ldx #2
    jsr voiceFrame

    ; filter sweep
    lda fltStep
    beq @filterOut
    bmi @sweepDown
    clc
    adc fltCut
    bcs @atMax
    cmp fltMax
    bcc @storeCut
@atMax:
    lda fltMax
    jmp @turn
@sweepDown:
    clc
    adc fltCut
    bcc @atMin
    cmp fltMin
    bcs @storeCut
@atMin:
    lda fltMin
@turn:
    sta fltCut
    lda fltBounce
    beq @stopSweep
    lda #0
    sec
    sbc fltStep
    sta fltStep
    jmp @filterOut
@stopSweep:
    sta fltStep
    jmp @filterOut
@storeCut:
    sta fltCut
@filterOut:
    lda fltCut
    sta SID + $16
    lda fltRes
    ora route
    sta SID + $17
    lda fltMode
    ora volume
    sta SID + $18

    inc tick
    lda tick
    cmp curSpeed
    bcc @done
    lda #0
    sta tick
@done:
    rts

; ---- the next event of track X, at the start of its row --------------------------------------
trigger:
    lda patLo,x
    sta ptr
    lda patHi,x
    sta ptr + 1
    ldy #0
readByte:
    lda (ptr),y
    iny
    cmp #HOLD
    bcc @note
    beq @hold
    cmp #$80
    bcs @high
    sbc #$5E                        ; carry clear: $60 -> 1
    sta duration,x
    jmp readByte
@high:
    cmp #$C0
    bcs @command
    and #$3F
    sta insSel,x
    jmp readByte
@hold:
    jmp endEvent
@command:
    sty tmp
    sbc #$C0                        ; carry set
    asl
    tay
    lda commands + 1,y
    pha
    lda commands,y
    pha
    ldy tmp
    rts
@note:
    clc
    adc transpose,x
    sta tmp
    jsr endEvent
    ldy insSel,x
    lda insFlags,y
    bmi @sample
    jmp startNote
@sample:
    jmp playSample

commands:
    .word cmdRest - 1, cmdLegato - 1, cmdGlide - 1, cmdArp - 1, cmdGlideSpeed - 1
    .word cmdSlide - 1, cmdTempo - 1, cmdCutoff - 1, cmdSweep - 1, cmdVolume - 1
    .word cmdLength - 1, cmdFilter - 1

; Y bytes of the pattern are used: the pointer moves on and the event lasts its rows.
endEvent:
    tya
    clc
    adc ptr
    sta patLo,x
    lda ptr + 1
    adc #0
    sta patHi,x
    lda duration,x
    sta rowsLeft,x
    rts

cmdRest:
    lda #$FE
    sta gateMask,x
    jmp endEvent
cmdLegato:
    lda (ptr),y
    iny
    clc
    adc transpose,x
    sta note,x
    jmp endEvent
cmdGlide:
    lda (ptr),y
    iny
    clc
    adc transpose,x
    sta note,x
    jsr endEvent
    ldy note,x
    lda freqLo,y
    sta targetLo,x
    lda freqHi,y
    sta targetHi,x
    lda curLo,x
    sta glideLo,x
    lda curHi,x
    sta glideHi,x
    lda #0
    sta slideOffLo,x
    sta slideOffHi,x
    lda glideLo,x
    cmp targetLo,x
    lda glideHi,x
    sbc targetHi,x
    lda #0
    rol                             ; 1 when the glide goes down
    sta glideDown,x
    lda #1
    sta glideOn,x
    rts
cmdArp:
    lda (ptr),y
    iny
    sta arpSel,x
    jmp readByte
cmdGlideSpeed:
    lda (ptr),y
    iny
    sta glideSpeed,x
    jmp readByte
cmdSlide:
    lda (ptr),y
    iny
    sta slideLo,x
    lda (ptr),y
    iny
    sta slideHi,x
    jmp readByte
cmdTempo:
    lda (ptr),y
    iny
    sta speeds
    lda (ptr),y
    iny
    sta speeds + 1
    jmp readByte
cmdCutoff:
    lda (ptr),y
    iny
    sta fltCut
    jmp readByte
cmdSweep:
    lda (ptr),y
    iny
    sta fltStep
    jmp readByte
cmdVolume:
    lda (ptr),y
    iny
    sta volume
    jmp readByte
cmdLength:
    lda (ptr),y
    iny
    sta duration,x
    jmp readByte
cmdFilter:
    lda (ptr),y
    iny
    sty tmp2
    jsr loadFilter
    ldy tmp2
    jmp readByte

; A = filter program number
loadFilter:
    tay
    lda fltResTab,y
    sta fltRes
    lda fltModeTab,y
    sta fltMode
    lda fltCutTab,y
    sta fltCut
    lda fltStepTab,y
    sta fltStep
    lda fltMinTab,y
    sta fltMin
    lda fltMaxTab,y
    sta fltMax
    lda fltBounceTab,y
    sta fltBounce
    rts

; A new note on voice X: note in tmp, instrument in Y.
startNote:
    lda tmp
    sta note,x
    tya
    sta voiceIns,x
    lda insAD,y
    sta adVal,x
    lda insSR,y
    sta srVal,x
    lda #1
    sta adsrDirty,x
    lda insWave,y
    sta waveIdx,x
    lda insPwHi,y
    bmi @keepPulse
    sta pwHi,x
    lda insPwLo,y
    sta pwLo,x
@keepPulse:
    lda insPwStep,y
    sta pwStep,x
    lda insVibSpeed,y
    sta vibSpeed,x
    beq @noVibrato
    lda insVibDelay,y
@noVibrato:
    sta vibDelay,x
    lda #0
    sta vibOffLo,x
    sta vibOffHi,x
    sta slideOffLo,x
    sta slideOffHi,x
    sta glideOn,x
    lda arpSel,x
    cmp #$FF
    bne @arp
    lda insArp,y
@arp:
    sty tmp
    tay
    lda arpStartTab,y
    sta arpPos,x
    lda arpSpeedTab,y
    sta arpSpeed,x
    sta arpCount,x
    ldy tmp
    lda route
    and routeOff,x
    sta route
    lda insFlags,y
    and #FLAG_FILTER
    beq @direct
    lda route
    ora routeOn,x
    sta route
@direct:
    lda insFilter,y
    beq @gate
    jsr loadFilter
@gate:
    lda #$FF
    sta gateMask,x
    rts

; A sample instrument (Y) starts the sample channel.
playSample:
    lda insWave,y
    tay
    lda smpStartLo,y
    sta DIGI_START_LO
    lda smpStartHi,y
    sta DIGI_START_HI
    lda smpEndLo,y
    sta DIGI_END_LO
    lda smpEndHi,y
    sta DIGI_END_HI
    lda smpPeriodLo,y
    sta DIGI_PERIOD_LO
    lda smpPeriodHi,y
    sta DIGI_PERIOD_HI
    lda #0
    sta DIGI_REPEATS
    sta DIGI_ORDER
    lda #$FE
    sta DIGI_CONTROL
    rts

; ---- two frames before track X's next event: move to the next pattern when this one has
; ended, and close the envelope early when the event is a new note ----------------------------
peek:
    lda patLo,x
    sta ptr
    lda patHi,x
    sta ptr + 1
    ldy #0
    lda (ptr),y
    cmp #PATTERN_END
    bne @scan
    jsr nextPattern
    ldy #0
@scan:
    lda insSel,x
    sta tmp2
@byte:
    lda (ptr),y
    iny
    cmp #HOLD
    bcc @note
    beq @none
    cmp #$80
    bcc @byte
    cmp #$C0
    bcs @command
    and #$3F
    sta tmp2
    jmp @byte
@command:
    cmp #CMD_ARP
    bcc @none
    sty tmp
    tay
    lda commandArgs - CMD_ARP,y
    clc
    adc tmp
    tay
    jmp @byte
@note:
.if TRACKS = 4
    cpx #3
    beq @none
.endif
    ldy tmp2
    lda insFlags,y
    bmi @none
    and #FLAG_HR_SOFT | FLAG_HR_HARD
    beq @none
    cmp #FLAG_HR_HARD
    bne @soft
    lda #$FE
    sta gateMask,x
    lda #0
    sta adVal,x
    sta srVal,x
    lda #1
    sta adsrDirty,x
    rts
@soft:
    lda #1
    sta hrNext,x
@none:
    rts

commandArgs:
    .byte 1, 1, 2, 2, 1, 1, 1, 1, 1

; Track X moves to the next pattern of its order list (or plays the same one again).
nextPattern:
    lda repeat,x
    beq @read
    dec repeat,x
    ldy patNum,x
    jmp @start
@read:
    lda ordLo,x
    sta ptr
    lda ordHi,x
    sta ptr + 1
    ldy ordPos,x
@byte:
    lda (ptr),y
    iny
    cmp #$80
    bcc @pattern
    cmp #$C0
    bcs @repeatOrJump
    sec
    sbc #$A0
    sta transpose,x
    jmp @byte
@repeatOrJump:
    cmp #$FF
    beq @jump
    and #$1F
    sta repeat,x
    jmp @byte
@jump:
    lda (ptr),y
    tay
    cpx #0
    bne @byte
    inc loops
    jmp @byte
@pattern:
    sta patNum,x
    tya
    sta ordPos,x
    ldy patNum,x
@start:
    ; arpeggio, slide and glide settings last to the end of their pattern
    lda #$FF
    sta arpSel,x
    lda #0
    sta slideLo,x
    sta slideHi,x
    lda patLoTab,y
    sta patLo,x
    sta ptr
    lda patHiTab,y
    sta patHi,x
    sta ptr + 1
    rts

; ---- voice X, every frame: wave, pitch, pulse, registers --------------------------------------
voiceFrame:
    ldy waveIdx,x
    lda waveCtl,y
    cmp #$FF
    bne @wave
    lda waveNote,y
    tay
    lda waveCtl,y
@wave:
    sta ctl,x
    iny
    tya
    sta waveIdx,x
    lda waveNote - 1,y
    ; pitch: absolute from the wave table, or note + wave offset + arpeggio
    bmi @absolute
    clc
    adc note,x
    ldy arpPos,x
    bmi @pitch
    clc
    adc arpData,y
    dec arpCount,x
    bne @pitch
    sta tmp
    lda arpSpeed,x
    sta arpCount,x
    iny
    lda arpData,y
    cmp #$80
    bne @arpNext
    lda arpData + 1,y
    tay
@arpNext:
    tya
    sta arpPos,x
    lda tmp
    jmp @pitch
@absolute:
    and #$7F
@pitch:
    cmp #NOTE_LAST + 1
    bcc @inRange
    lda #NOTE_LAST
@inRange:
    tay
    lda glideOn,x
    bne @glide
    lda freqLo,y
    sta ptr
    lda freqHi,y
    sta ptr + 1
    jmp @slide
@glide:
    lda glideDown,x
    bne @glideDown
    lda glideLo,x
    clc
    adc glideSpeed,x
    sta ptr
    lda glideHi,x
    adc #0
    sta ptr + 1
    lda ptr
    cmp targetLo,x
    lda ptr + 1
    sbc targetHi,x
    bcs @glideDone
    jmp @glideStore
@glideDown:
    lda glideLo,x
    sec
    sbc glideSpeed,x
    sta ptr
    lda glideHi,x
    sbc #0
    sta ptr + 1
    lda ptr
    cmp targetLo,x
    lda ptr + 1
    sbc targetHi,x
    bcs @glideStore
@glideDone:
    lda #0
    sta glideOn,x
    lda targetLo,x
    sta ptr
    lda targetHi,x
    sta ptr + 1
@glideStore:
    lda ptr
    sta glideLo,x
    lda ptr + 1
    sta glideHi,x
@slide:
    lda slideLo,x
    ora slideHi,x
    beq @addSlide
    lda slideOffLo,x
    clc
    adc slideLo,x
    sta slideOffLo,x
    lda slideOffHi,x
    adc slideHi,x
    sta slideOffHi,x
@addSlide:
    lda ptr
    clc
    adc slideOffLo,x
    sta ptr
    sta curLo,x
    lda ptr + 1
    adc slideOffHi,x
    sta ptr + 1
    sta curHi,x
    ; vibrato after its delay
    lda vibSpeed,x
    beq @pulse
    lda vibDelay,x
    beq @vibrato
    dec vibDelay,x
    bne @pulse
    jsr startVibrato
    jmp @pulse
@vibrato:
    lda vibDir,x
    bne @vibDown
    lda vibOffLo,x
    clc
    adc vibDeltaLo,x
    sta vibOffLo,x
    lda vibOffHi,x
    adc vibDeltaHi,x
    sta vibOffHi,x
    jmp @vibCount
@vibDown:
    lda vibOffLo,x
    sec
    sbc vibDeltaLo,x
    sta vibOffLo,x
    lda vibOffHi,x
    sbc vibDeltaHi,x
    sta vibOffHi,x
@vibCount:
    dec vibCount,x
    bne @vibAdd
    lda vibSpeed,x
    sta vibCount,x
    lda vibDir,x
    eor #1
    sta vibDir,x
@vibAdd:
    lda ptr
    clc
    adc vibOffLo,x
    sta ptr
    lda ptr + 1
    adc vibOffHi,x
    sta ptr + 1
    ; pulse sweep between the instrument's limits
@pulse:
    lda pwStep,x
    beq @write
    ldy voiceIns,x
    cmp #$80
    bcs @pulseDown
    adc pwLo,x
    sta pwLo,x
    bcc @checkMax
    inc pwHi,x
@checkMax:
    lda pwLo,x
    cmp insPwMaxLo,y
    lda pwHi,x
    sbc insPwMaxHi,y
    bcc @write
    lda insPwMaxLo,y
    sta pwLo,x
    lda insPwMaxHi,y
    sta pwHi,x
    jmp @pulseTurn
@pulseDown:
    clc
    adc pwLo,x
    sta pwLo,x
    bcs @checkMin
    dec pwHi,x
@checkMin:
    lda pwLo,x
    cmp insPwMinLo,y
    lda pwHi,x
    sbc insPwMinHi,y
    bcs @write
    lda insPwMinLo,y
    sta pwLo,x
    lda insPwMinHi,y
    sta pwHi,x
@pulseTurn:
    lda insFlags,y
    and #FLAG_PW_ONCE
    beq @reverse
    lda #0
    sta pwStep,x
    jmp @write
@reverse:
    lda #0
    sec
    sbc pwStep,x
    sta pwStep,x
@write:
    ldy sidOffset,x
    lda ptr
    sta SID + 0,y
    lda ptr + 1
    sta SID + 1,y
    lda pwLo,x
    sta SID + 2,y
    lda pwHi,x
    sta SID + 3,y
    lda adsrDirty,x
    beq @control
    lda adVal,x
    sta SID + 5,y
    lda srVal,x
    sta SID + 6,y
    lda #0
    sta adsrDirty,x
@control:
    lda ctl,x
    and gateMask,x
    sta SID + 4,y
    rts

; The vibrato of voice X starts: its step is a semitone above the note, shifted down by the
; instrument's depth; it rises for half a swing, then swings between the two extremes
; (vibSpeed frames each way), so it stays centred on the pitch.
startVibrato:
    ldy note,x
    lda freqLo + 1,y
    sec
    sbc freqLo,y
    sta vibDeltaLo,x
    lda freqHi + 1,y
    sbc freqHi,y
    sta vibDeltaHi,x
    ldy voiceIns,x
    lda insVibDepth,y
    beq @shifted
    tay
@shift:
    lsr vibDeltaHi,x
    ror vibDeltaLo,x
    dey
    bne @shift
@shifted:
    lda vibSpeed,x
    lsr
    sta vibCount,x
    lda #0
    sta vibDir,x
    rts

sidOffset:  .byte 0, 7, 14
routeOn:    .byte 1, 2, 4
routeOff:   .byte $FE, $FD, $FB

; ---- state, cleared by init ------------------------------------------------------------------
.segment "BSS"
stateStart:
songState:
loops:      .res 1          ; how often the order lists have gone round
tick:       .res 1
parity:     .res 1
curSpeed:   .res 1
framesLeft: .res 1          ; frames left in this row, while they are 1 or 2
speeds:     .res 2
volume:     .res 1
route:      .res 1
fltCut:     .res 1
fltStep:    .res 1
fltMin:     .res 1
fltMax:     .res 1
fltBounce:  .res 1
fltRes:     .res 1
fltMode:    .res 1
; per track
ordLo:      .res TRACKS
ordHi:      .res TRACKS
ordPos:     .res TRACKS
patLo:      .res TRACKS
patHi:      .res TRACKS
patNum:     .res TRACKS
repeat:     .res TRACKS
transpose:  .res TRACKS
rowsLeft:   .res TRACKS
duration:   .res TRACKS
insSel:     .res TRACKS
arpSel:     .res TRACKS
hrNext:     .res TRACKS
slideLo:    .res TRACKS
slideHi:    .res TRACKS
glideSpeed: .res TRACKS
; per voice
voiceIns:   .res 3
note:       .res 3
gateMask:   .res 3
ctl:        .res 3
waveIdx:    .res 3
adVal:      .res 3
srVal:      .res 3
adsrDirty:  .res 3
arpPos:     .res 3
arpSpeed:   .res 3
arpCount:   .res 3
pwLo:       .res 3
pwHi:       .res 3
pwStep:     .res 3
vibSpeed:   .res 3
vibDelay:   .res 3
vibCount:   .res 3
vibDir:     .res 3
vibDeltaLo: .res 3
vibDeltaHi: .res 3
vibOffLo:   .res 3
vibOffHi:   .res 3
slideOffLo: .res 3
slideOffHi: .res 3
glideOn:    .res 3
glideDown:  .res 3
glideLo:    .res 3
glideHi:    .res 3
targetLo:   .res 3
targetHi:   .res 3
curLo:      .res 3
curHi:      .res 3
stateEnd:
.assert stateEnd - stateStart < 256, error, "the state must fit in one page"

.segment "CODE"
