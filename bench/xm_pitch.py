#!/usr/bin/env python3
"""Compares two 16-bit stereo WAV renders of the same module by their harmony.

Both renders are mixed to mono and cut after their leading silence; the reference is shifted
(within +-250 ms) to where the loudness envelopes agree best. Each 500 ms window gets a
12-bin pitch-class profile (spectral power from 55 Hz to 5 kHz folded onto the semitones);
the dominant pitch class is the strongest bin. Windows where either render is near silence
are left out.
Prints: share of windows whose dominant pitch classes agree, mean correlation of the
profiles, number of windows compared, shift in ms.
"""
import sys
import wave

import numpy as np

RATE = 44100
WINDOW = RATE // 2
FRAME = 8192
HOP = 2048
SILENCE = 64


def load(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 2 or w.getframerate() != RATE:
            sys.exit(f"{path}: not 16-bit stereo at 44100 Hz")
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)
    mono = data.reshape(-1, 2).sum(axis=1) / 2
    loud = np.flatnonzero(np.abs(mono) > SILENCE)
    return mono[loud[0]:] if loud.size else mono[:0]


def envelope(x, step=441):
    n = len(x) // step
    return np.sqrt((x[: n * step].reshape(n, step) ** 2).mean(axis=1))


def best_shift(ours, reference, max_steps=25, step=441):
    a, b = envelope(ours, step), envelope(reference, step)
    best, shift = -2.0, 0
    for s in range(-max_steps, max_steps + 1):
        x = a[max(0, -s):]
        y = b[max(0, s):]
        n = min(len(x), len(y))
        if n < 10:
            continue
        r = np.corrcoef(x[:n], y[:n])[0, 1]
        if r > best:
            best, shift = r, s
    return shift * step


def profiles(x):
    window = np.hanning(FRAME)
    freqs = np.fft.rfftfreq(FRAME, 1 / RATE)
    band = (freqs >= 55) & (freqs <= 5000)
    classes = (np.round(12 * np.log2(freqs[band] / 440.0)).astype(int) + 9) % 12
    fold = np.zeros((band.sum(), 12))
    fold[np.arange(band.sum()), classes] = 1
    out, level = [], []
    for start in range(0, len(x) - WINDOW + 1, WINDOW):
        chunk = x[start:start + WINDOW]
        power = np.zeros(12)
        for at in range(0, WINDOW - FRAME + 1, HOP):
            spectrum = np.abs(np.fft.rfft(chunk[at:at + FRAME] * window)) ** 2
            power += spectrum[band] @ fold
        out.append(power)
        level.append(np.sqrt((chunk ** 2).mean()))
    return np.array(out), np.array(level)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: xm_pitch.py OURS.wav REFERENCE.wav")
    ours, reference = load(sys.argv[1]), load(sys.argv[2])
    shift = best_shift(ours, reference)
    if shift > 0:
        reference = reference[shift:]
    else:
        ours = ours[-shift:]
    n = min(len(ours), len(reference))
    a, la = profiles(ours[:n])
    b, lb = profiles(reference[:n])
    keep = (la > 0.05 * max(la.max(), 1)) & (lb > 0.05 * max(lb.max(), 1))
    if not keep.any():
        print("silent 1.000 0 0")
        return
    a, b = a[keep], b[keep]
    agree = np.mean(a.argmax(axis=1) == b.argmax(axis=1))
    za = (a - a.mean(axis=1, keepdims=True)) / (a.std(axis=1, keepdims=True) + 1e-12)
    zb = (b - b.mean(axis=1, keepdims=True)) / (b.std(axis=1, keepdims=True) + 1e-12)
    correlation = np.mean((za * zb).mean(axis=1))
    print(f"{agree:.4f} {correlation:.4f} {len(a)} {shift * 1000 / RATE:.0f}")


if __name__ == "__main__":
    main()
