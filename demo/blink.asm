; blink.asm - LED blinker for the AT89C2051, the demo image of Tarnix.
;
; An LED with a 470 ohm resistor from VCC to P1.7 (the pin sinks the current, so
; a 0 lights it). With a 12 MHz crystal timer 0 counts 50 ms per overflow;
; DELAY overflows make one half-period. P3.2 pulled low by a button holds the
; LED lit. The text at the end names the program in the chip.
;
; Assembled by demo/assemble.py (no outside assembler): blink.bin is this
; program, blink.hex the same with DELAY 20 (a slower blink), one byte apart.

DELAY   EQU 10                  ; 10 x 50 ms = 0.5 s on, 0.5 s off

        ORG 0000h
reset:  LJMP start

        ORG 0030h
start:  MOV  SP,#2Fh            ; stack above the register banks and bit space
        MOV  TMOD,#01h          ; timer 0: 16-bit, counts machine cycles
        MOV  P1,#0FFh           ; LED off, comparator pins high
loop:   JNB  P3.2,hold          ; button pressed: keep the LED on
        CPL  P1.7               ; toggle the LED
        MOV  R7,#DELAY
wait:   MOV  TH0,#3Ch           ; 65536 - 50000 = 3CB0h
        MOV  TL0,#0B0h
        CLR  TF0
        SETB TR0
tick:   JNB  TF0,tick           ; 50 ms
        CLR  TR0
        DJNZ R7,wait
        SJMP loop
hold:   CLR  P1.7
        SJMP loop

name:   DB   "Tarnix demo: blink P1.7, 12 MHz", 0
