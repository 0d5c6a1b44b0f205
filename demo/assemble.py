#!/usr/bin/env python3
"""Assembles blink.asm into blink.bin and blink.hex.

A two-pass assembler for exactly the 8051 instructions the demo uses, so the
demo needs nothing beyond Python. blink.hex gets the program with DELAY 20:
comparing it with a chip holding blink.bin shows one byte in red.
"""
import pathlib
import re
import sys

SFR = {"SP": 0x81, "TMOD": 0x89, "TCON": 0x88, "TH0": 0x8C, "TL0": 0x8A, "P1": 0x90, "P3": 0xB0}
BITS = {"TF0": 0x8D, "TR0": 0x8C}


def number(text, symbols):
    text = text.strip()
    if text in symbols:
        return symbols[text]
    if re.fullmatch(r"[0-9][0-9A-Fa-f]*[hH]", text):
        return int(text[:-1], 16)
    if re.fullmatch(r"[0-9]+", text):
        return int(text)
    raise ValueError(f"not a number: {text}")


def bit(text):
    text = text.strip().upper()
    if text in BITS:
        return BITS[text]
    port, _, index = text.partition(".")
    if port in ("P1", "P3") and index.isdigit() and int(index) < 8:
        return SFR[port] + int(index)
    raise ValueError(f"not a bit: {text}")


def direct(text):
    text = text.strip().upper()
    if text in SFR:
        return SFR[text]
    raise ValueError(f"not a register: {text}")


def relative(target, after):
    offset = target - after
    if not -128 <= offset <= 127:
        raise ValueError(f"jump out of reach: {offset}")
    return offset & 0xFF


def encode(op, args, pc, symbols):
    """Bytes of one instruction at pc; a label not yet seen reads as pc."""
    label = lambda name: symbols.get(name.strip(), pc)
    if op == "LJMP":
        target = label(args[0])
        return [0x02, target >> 8, target & 0xFF]
    if op == "SJMP":
        return [0x80, relative(label(args[0]), pc + 2)]
    if op == "MOV" and re.fullmatch(r"R[0-7]", args[0].upper()):
        return [0x78 + int(args[0][1]), number(args[1].lstrip("#"), symbols)]
    if op == "MOV":
        return [0x75, direct(args[0]), number(args[1].lstrip("#"), symbols)]
    if op == "CPL":
        return [0xB2, bit(args[0])]
    if op == "CLR":
        return [0xC2, bit(args[0])]
    if op == "SETB":
        return [0xD2, bit(args[0])]
    if op == "JNB":
        return [0x30, bit(args[0]), relative(label(args[1]), pc + 3)]
    if op == "DJNZ":
        return [0xD8 + int(args[0][1]), relative(label(args[1]), pc + 2)]
    raise ValueError(f"unknown instruction: {op}")


def split_args(text):
    parts, current, quoted = [], "", False
    for ch in text:
        if ch == '"':
            quoted = not quoted
        if ch == "," and not quoted:
            parts.append(current.strip())
            current = ""
        else:
            current += ch
    if current.strip():
        parts.append(current.strip())
    return parts


def assemble(source, overrides):
    lines = []
    for raw in source.splitlines():
        code = re.sub(r';(?=(?:[^"]*"[^"]*")*[^"]*$).*', "", raw).rstrip()
        if code.strip():
            lines.append(code)
    symbols = {}
    for final in (False, True):
        memory, pc = {}, 0
        for code in lines:
            m = re.match(r"^(\w+)\s+EQU\s+(.+)$", code.strip(), re.I)
            if m:
                symbols[m.group(1)] = overrides.get(m.group(1), number(m.group(2), symbols))
                continue
            m = re.match(r"^(\w+):\s*(.*)$", code.strip())
            if m:
                if not final:
                    symbols[m.group(1)] = pc
                code = m.group(2)
            if not code.strip():
                continue
            op, _, rest = code.strip().partition(" ")
            op, args = op.upper(), split_args(rest)
            if op == "ORG":
                pc = number(args[0], symbols)
                continue
            if op == "DB":
                data = []
                for a in args:
                    data += list(a[1:-1].encode("ascii")) if a.startswith('"') else [number(a, symbols)]
            else:
                data = encode(op, args, pc, symbols)
            for value in data:
                memory[pc] = value
                pc += 1
    size = max(memory) + 1
    return bytes(memory.get(a, 0xFF) for a in range(size))


def intel_hex(image):
    out = []
    for start in range(0, len(image), 16):
        chunk = image[start:start + 16]
        record = [len(chunk), start >> 8, start & 0xFF, 0] + list(chunk)
        record.append(-sum(record) & 0xFF)
        out.append(":" + "".join(f"{b:02X}" for b in record))
    out.append(":00000001FF")
    return "\r\n".join(out) + "\r\n"


def main():
    here = pathlib.Path(__file__).resolve().parent
    source = (here / "blink.asm").read_text()
    program = assemble(source, {})
    slower = assemble(source, {"DELAY": 20})
    differences = [a for a in range(len(program)) if program[a] != slower[a]]
    if len(program) > 2048 or len(differences) != 1:
        sys.exit("assemble: the demo must fit 2 KB and the two images differ in one byte")
    (here / "blink.bin").write_bytes(program)
    (here / "blink.hex").write_bytes(intel_hex(slower).encode("ascii"))
    print(f"blink.bin: {len(program)} bytes; blink.hex differs at {differences[0]:04X}h")


if __name__ == "__main__":
    main()
