#!/usr/bin/python3
"""Do our twelve intro tunes play the notes a C64 plays? A black-box comparison with sidplayfp.

Renders the first SECONDS of every song of every tune in assets/tunes with `quarnex-tool
render-sid` and with `sidplayfp` (Debian's player, run as a whole process), then compares the
two per play-call frame by 12-bin chroma (pitch-class energy) with cosine similarity.

sidplayfp calls a PSID play routine at the PAL frame rate, about 50.11 times a second (880.0
samples a frame, measured on a tune of isolated clicks), while our player calls it every 882
samples: frame k of each render is taken at its own rate, sidplayfp's from 60 samples (1.4 ms) after ours,
measured the same way. Frames where either render is near silence are left out.

Prints per tune and song: the median and the 10th percentile of the similarity and how many
frames were compared. The target is a median of at least 0.95 for every tune.
Usage: sid_tunes_chroma.py BUILD_DIR [SECONDS] [TUNE ...]
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

from sid_compare import read_wav

RATE = 44100
OUR_FRAME = 882.0
C64_FRAME = 880.0
C64_START = 60
WINDOW = 4096


def pitch_class_map():
    freqs = np.fft.rfftfreq(WINDOW, 1 / RATE)
    band = (freqs > 60) & (freqs < 5000)
    classes = np.zeros(len(freqs), dtype=int)
    classes[band] = (np.round(12 * np.log2(freqs[band] / 440.0)) + 9).astype(int) % 12
    return band, classes


BAND, CLASSES = pitch_class_map()
HANN = np.hanning(WINDOW)


def frame_features(x, frame_length, offset, count):
    """Per frame: chroma (12) and RMS, from a window centred on the frame."""
    chroma = np.zeros((count, 12))
    rms = np.zeros(count)
    for k in range(count):
        centre = int(round(offset + (k + 0.5) * frame_length))
        lo = centre - WINDOW // 2
        if lo < 0 or lo + WINDOW > len(x):
            continue
        chunk = x[lo:lo + WINDOW]
        core = x[max(0, centre - int(frame_length) // 2):centre + int(frame_length) // 2]
        rms[k] = np.sqrt((core ** 2).mean())
        power = np.abs(np.fft.rfft(chunk * HANN)) ** 2
        chroma[k] = np.bincount(CLASSES[BAND], weights=power[BAND], minlength=12)
    return chroma, rms


def compare(ours, theirs):
    frames = int(min(len(ours) / OUR_FRAME, len(theirs) / C64_FRAME)) - 20
    a, rms_a = frame_features(ours, OUR_FRAME, 0, frames)
    b, rms_b = frame_features(theirs, C64_FRAME, C64_START, frames)
    loud = (rms_a > 0.05 * np.median(rms_a[rms_a > 0])) & (rms_b > 0.05 * np.median(rms_b[rms_b > 0]))
    norms = np.linalg.norm(a, axis=1) * np.linalg.norm(b, axis=1)
    use = loud & (norms > 0)
    return (a[use] * b[use]).sum(axis=1) / norms[use]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    only = set(sys.argv[3:])
    tool = os.path.join(build, "tools", "quarnex-tool", "quarnex-tool")
    folder = "assets/tunes"
    print(f"{'tune':12} {'song':>4} {'median':>7} {'10th pct':>8} {'frames':>6}")
    worst = 1.0
    with tempfile.TemporaryDirectory() as work:
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".sid") or (only and name not in only):
                continue
            path = os.path.abspath(os.path.join(folder, name))
            with open(path, "rb") as f:
                header = f.read(0x10)
            songs = max(1, header[0x0E] << 8 | header[0x0F])
            for song in range(1, songs + 1):
                ours = os.path.join(work, "ours.wav")
                theirs = os.path.join(work, "theirs.wav")
                subprocess.run([tool, "render-sid", path, "--song", str(song), "--seconds", str(seconds),
                                "-o", ours], check=True)
                subprocess.run(["sidplayfp", "-q", "--delay=0", f"-t{seconds}", "-f44100", f"-o{song}",
                                f"-w{theirs}", path], check=True, cwd=work,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                similarity = compare(read_wav(ours), read_wav(theirs))
                median = float(np.median(similarity)) if len(similarity) else 0.0
                tenth = float(np.percentile(similarity, 10)) if len(similarity) else 0.0
                if song == 1:
                    worst = min(worst, median)
                print(f"{name:12} {song:4} {median:7.3f} {tenth:8.3f} {len(similarity):6}")
    print(f"lowest median of a first song: {worst:.3f} (target 0.95)")


if __name__ == "__main__":
    main()
