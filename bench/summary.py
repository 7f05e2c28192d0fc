#!/usr/bin/env python3
"""Prints the project's benchmark summary: figure, measured value, target, met or not.

Reads bench/targets.tsv and the JSON results that run-benchmarks wrote into a folder: those
of the benchmark binaries and those the whole-process comparison scripts write in the same
shape. A baseline "-" takes the benchmark's CPU time in ms, "wall" its real (wall-clock)
time in ms, "counter:NAME" its value NAME, and any other baseline the ratio of the two CPU
times. A target met at or below its value
is written as is; one met at or above it starts with ">=".
"""
import json
import pathlib
import sys


def load(folder):
    results = {}
    for path in pathlib.Path(folder).glob("*.json"):
        data = json.loads(path.read_text())
        results[path.stem] = {b["name"]: b for b in data.get("benchmarks", [])}
    return results


def in_ms(entry, field):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry.get("time_unit", "ns")]
    return entry[field] * scale


def cpu_ms(entry):
    return in_ms(entry, "cpu_time")


def main():
    targets, folder = sys.argv[1], sys.argv[2]
    results = load(folder)
    rows = []
    for line in pathlib.Path(targets).read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        figure, binary, name, baseline, target, unit = line.split("\t")
        bench = results.get(binary, {})
        absolute = baseline in ("-", "wall") or baseline.startswith("counter:")
        if name not in bench or (not absolute and baseline not in bench):
            rows.append((figure, "not run", target, unit, "-"))
            continue
        if baseline == "-":
            value = cpu_ms(bench[name])
        elif baseline == "wall":
            value = in_ms(bench[name], "real_time")
        elif baseline.startswith("counter:"):
            value = float(bench[name][baseline[len("counter:"):]])
        else:
            value = cpu_ms(bench[name]) / cpu_ms(bench[baseline])
        if target == "-":
            met = "-"
        elif target.startswith(">="):
            met = "met" if value >= float(target[2:]) else "NOT MET"
        else:
            met = "met" if value <= float(target) else "NOT MET"
        rows.append((figure, f"{value:.2f}", target, unit, met))
    width = max(len(r[0]) for r in rows)
    print(f"{'figure':<{width}}  {'measured':>9}  {'target':>6}  {'unit':<9}  result")
    for figure, value, target, unit, met in rows:
        print(f"{figure:<{width}}  {value:>9}  {target:>6}  {unit:<9}  {met}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
