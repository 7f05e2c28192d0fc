#!/usr/bin/env python3
"""Compares two 16-bit stereo WAV renders by their loudness envelopes and stereo balance.

Each render is cut after its leading silence and reduced to the RMS of 50 ms windows (both
channels). The start is then aligned finely: the reference's windows are shifted by up to
+-250 ms in steps of 49 frames and the shift with the best Pearson correlation counts.
At that shift the left/right balance of each window, (L - R) / (L + R) of the channels'
RMS, is correlated too: near 1 when both put the voices on the same sides, near -1 when
one render is mirrored.
Prints: correlation, loudness ratio (ours / reference), window count, shift in ms, balance
correlation; "silent" when both renders are silent.
"""
import array
import math
import sys
import wave

STEP = 49            # frames per fine step
STEPS_PER_WINDOW = 45  # 45 * 49 = 2205 frames = 50 ms at 44100 Hz
MAX_SHIFT = 225      # steps, about 250 ms
SILENCE = 64         # sample magnitude below which the start counts as silence


def step_energies(path):
    """Per step of 49 frames: the energy of the left and of the right channel."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 2:
            sys.exit(f"{path}: not 16-bit stereo")
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        samples.byteswap()
    start = next((i for i, s in enumerate(samples) if abs(s) > SILENCE), len(samples)) // 2 * 2
    size = 2 * STEP
    return [(sum(s * s for s in samples[at:at + size:2]), sum(s * s for s in samples[at + 1:at + size:2]))
            for at in range(start, len(samples) - size + 1, size)]


def windows(energies, offset):
    out = []
    span = STEPS_PER_WINDOW
    for at in range(offset, len(energies) - span + 1, span):
        out.append(math.sqrt(sum(l + r for l, r in energies[at:at + span]) / (2 * STEP * span)))
    return out


def balances(energies, offset):
    out = []
    span = STEPS_PER_WINDOW
    for at in range(offset, len(energies) - span + 1, span):
        left = math.sqrt(sum(l for l, _ in energies[at:at + span]))
        right = math.sqrt(sum(r for _, r in energies[at:at + span]))
        out.append((left - right) / (left + right) if left + right > 0 else 0.0)
    return out


def correlation(a, b):
    n = min(len(a), len(b))
    if n < 2:
        return float("nan"), n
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
    ours, reference = step_energies(sys.argv[1]), step_energies(sys.argv[2])
    if not ours and not reference:
        print("silent 1.000 0 0 -")
        return
    best = (float("-inf"), 0, 0, [], [])
    for shift in range(-MAX_SHIFT, MAX_SHIFT + 1, 3):
        a = windows(ours, max(0, -shift))
        b = windows(reference, max(0, shift))
        r, n = correlation(a, b)
        if r == r and r > best[0]:
            best = (r, shift, n, a[:n], b[:n])
    r, shift, n, a, b = best
    if not n:
        print("nan nan 0 0 nan")
        return
    ratio = sum(a) / max(sum(b), 1e-9)
    balance, _ = correlation(balances(ours, max(0, -shift)), balances(reference, max(0, shift)))
    print(f"{r:.4f} {ratio:.3f} {n} {shift * STEP * 1000 / 44100:.0f} {balance:.4f}")


if __name__ == "__main__":
    main()
