#!/usr/bin/env python3
"""Compares two 16-bit stereo WAV renders by their loudness envelopes.

Each render is cut after its leading silence, reduced to the RMS of every 50 ms window
(both channels), and the two envelopes are compared by Pearson correlation over their
common length. Prints: correlation, loudness ratio (ours / reference), window count.
"""
import array
import math
import sys
import wave

WINDOW_SECONDS = 0.05
SILENCE = 64  # sample magnitude below which the start counts as silence


def envelope(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 2:
            sys.exit(f"{path}: not 16-bit stereo")
        rate = w.getframerate()
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        samples.byteswap()
    start = next((i for i, s in enumerate(samples) if abs(s) > SILENCE), len(samples)) // 2 * 2
    window = int(rate * WINDOW_SECONDS) * 2
    out = []
    for at in range(start, len(samples) - window + 1, window):
        chunk = samples[at:at + window]
        out.append(math.sqrt(sum(s * s for s in chunk) / window))
    return out


def correlation(a, b):
    n = min(len(a), len(b))
    if n == 0:
        return float("nan"), 0
    a, b = a[:n], b[:n]
    ma, mb = sum(a) / n, sum(b) / n
    cov = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    va = sum((x - ma) ** 2 for x in a)
    vb = sum((y - mb) ** 2 for y in b)
    if va == 0 or vb == 0:
        return float("nan"), n
    return cov / math.sqrt(va * vb), n


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: xm_envelope.py OURS.wav REFERENCE.wav")
    ours, reference = envelope(sys.argv[1]), envelope(sys.argv[2])
    r, n = correlation(ours, reference)
    ratio = (sum(ours[:n]) / max(sum(reference[:n]), 1e-9)) if n else float("nan")
    print(f"{r:.4f} {ratio:.3f} {n}")


if __name__ == "__main__":
    main()
