#!/usr/bin/env python3
"""Note density of XM modules: note-ons per second over the first pass.

The first pass runs the order list once from position 0 to its end, following Fxx speed and
BPM changes, Dxx breaks, E6x pattern loops and EEx row delays (a Bxx jump ends the pass). A note-on is any
cell with a note 1..96 (key offs do not count). Scene modules run 14-39 notes a second.
Prints per module: channels, notes, seconds, notes per second, and notes per second of
each channel.
Usage: xm_density.py MODULE.xm...
"""
import struct
import sys


def read_module(path):
    data = open(path, "rb").read()
    header_size = struct.unpack_from("<I", data, 60)[0]
    length, restart, channels, patterns, _, _, speed, bpm = struct.unpack_from("<8H", data, 64)
    order = list(data[80:80 + length])
    offset = 60 + header_size
    rows_of = []
    for _ in range(patterns):
        head_len, _, rows, packed = struct.unpack_from("<IBHH", data, offset)
        offset += head_len
        cells, pos, end = [], offset, offset + packed
        while pos < end:
            row = []
            for _ in range(channels):
                b = data[pos]
                pos += 1
                if b & 0x80:
                    fields = []
                    for bit in range(5):
                        if b & (1 << bit):
                            fields.append(data[pos])
                            pos += 1
                        else:
                            fields.append(0)
                else:
                    fields = [b] + list(data[pos:pos + 4])
                    pos += 4
                row.append(fields)
            cells.append(row)
        rows_of.append(cells if packed else [[[0] * 5] * channels] * rows)
        offset = end
    return channels, order, rows_of, speed, bpm


def density(path):
    channels, order, patterns, speed, bpm = read_module(path)
    per_channel = [0] * channels
    seconds = 0.0
    start_row = 0
    for position in order:
        rows = patterns[position]
        row = start_row
        start_row = 0
        ended = False
        loop_start, loops_left = 0, {}
        while row < len(rows):
            delay, jump, loop_back = 0, None, False
            for channel, (note, _, _, effect, param) in enumerate(rows[row]):
                if 1 <= note <= 96:
                    per_channel[channel] += 1
                if effect == 0xF and param:
                    if param < 0x20:
                        speed = param
                    else:
                        bpm = param
                elif effect == 0xD:
                    jump = 10 * (param >> 4) + (param & 15)
                elif effect == 0xB:
                    ended = True
                elif effect == 0xE and param >> 4 == 0xE:
                    delay = param & 15
                elif effect == 0xE and param >> 4 == 6:
                    if param & 15 == 0:
                        loop_start = row
                    else:
                        left = loops_left.get(channel, param & 15)
                        if left:
                            loops_left[channel] = left - 1
                            loop_back = True
                        else:
                            loops_left.pop(channel)
            seconds += speed * (1 + delay) * 2.5 / bpm
            if ended:
                break
            if jump is not None:
                start_row = jump
                break
            row = loop_start if loop_back else row + 1
        if ended:
            break
    return channels, per_channel, seconds


def main():
    for path in sys.argv[1:]:
        channels, per_channel, seconds = density(path)
        notes = sum(per_channel)
        each = " ".join(f"{n / seconds:.1f}" for n in per_channel)
        print(f"{path}: {channels} channels, {notes} notes in {seconds:.1f} s, "
              f"{notes / seconds:.1f} notes/s (per channel {each})")


if __name__ == "__main__":
    main()
