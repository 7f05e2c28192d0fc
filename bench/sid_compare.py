#!/usr/bin/python3
"""Compares our SID player with sidplayfp (Debian, run as a black box) on real tunes.

For every PSID in a folder (default ../shared/testdata/sid) and every song, renders the
same seconds with `quarnex-tool render-sid` and with `sidplayfp --delay=0`, then prints
  - the correlation of the loudness envelopes (RMS per 50 ms),
  - the agreement of the dominant pitch class per 20 ms frame (frames where both sound),
each at the best shift within +-200 ms (the players start their first frame differently).
Usage: sid_compare.py BUILD_DIR [FOLDER] [SECONDS]
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 44100


def read_wav(path):
    with wave.open(path) as w:
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)
        if w.getnchannels() > 1:
            data = data.reshape(-1, w.getnchannels()).mean(axis=1)
        assert w.getframerate() == RATE, path
    return data


def rms_envelope(x, window=RATE // 20):
    n = len(x) // window
    return np.sqrt((x[: n * window].reshape(n, window) ** 2).mean(axis=1))


def pitch_classes(x, frame=882, size=8192):
    """Dominant pitch class (0 = C) per frame, -1 where the frame is near silent."""
    n = len(x) // frame
    freqs = np.fft.rfftfreq(size, 1 / RATE)
    band = (freqs > 60) & (freqs < 4000)
    classes = (np.round(12 * np.log2(freqs[band] / 261.6256)) % 12).astype(int)
    window = np.hanning(frame)
    out = np.full(n, -1)
    for i in range(n):
        chunk = x[i * frame:(i + 1) * frame]
        if np.sqrt((chunk ** 2).mean()) < 200:
            continue
        power = np.abs(np.fft.rfft(chunk * window, size))[band] ** 2
        out[i] = np.argmax(np.bincount(classes, weights=power, minlength=12))
    return out


def best_shift(a, b, score, max_shift):
    best = (-2.0, 0)
    for shift in range(-max_shift, max_shift + 1):
        if shift >= 0:
            x, y = a[shift:], b[: len(b) - shift] if shift else b
        else:
            x, y = a[: len(a) + shift], b[-shift:]
        m = min(len(x), len(y))
        best = max(best, (score(x[:m], y[:m]), shift))
    return best


def correlation(x, y):
    return float(np.corrcoef(x, y)[0, 1]) if x.std() > 0 and y.std() > 0 else 0.0


def agreement(x, y):
    both = (x >= 0) & (y >= 0)
    return float((x[both] == y[both]).mean()) if both.any() else 0.0


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    folder = sys.argv[2] if len(sys.argv) > 2 else "../shared/testdata/sid"
    seconds = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    tool = os.path.join(build, "tools", "quarnex-tool", "quarnex-tool")
    print(f"{'tune':40} {'song':>4} {'RMS corr':>9} {'shift ms':>8} {'pitch agree':>11} {'shift ms':>8}")
    with tempfile.TemporaryDirectory() as work:
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".sid"):
                continue
            path = os.path.abspath(os.path.join(folder, name))
            with open(path, "rb") as f:
                header = f.read(0x10)
            songs = max(1, header[0x0E] << 8 | header[0x0F])
            for song in range(1, songs + 1):
                ours = os.path.join(work, "ours.wav")
                theirs = os.path.join(work, "theirs.wav")
                subprocess.run([tool, "render-sid", path, "--song", str(song), "--seconds",
                                str(seconds), "-o", ours], check=True)
                subprocess.run(["sidplayfp", "-q", "--delay=0", f"-t{seconds}", f"-o{song}",
                                f"-w{theirs}", path], check=True, cwd=work,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                a, b = read_wav(ours), read_wav(theirs)
                n = min(len(a), len(b), seconds * RATE)
                a, b = a[:n], b[:n]
                rms, rms_shift = best_shift(rms_envelope(a), rms_envelope(b), correlation, 4)
                pitch, pitch_shift = best_shift(pitch_classes(a), pitch_classes(b), agreement, 10)
                print(f"{name:40} {song:4} {rms:9.3f} {rms_shift * 50:8} {pitch:11.3f} {pitch_shift * 20:8}")


if __name__ == "__main__":
    main()
