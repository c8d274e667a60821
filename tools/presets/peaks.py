#!/usr/bin/env python3
"""Peak level of each WAV file given, in dBFS, checked against a window.

    python3 tools/presets/peaks.py [--min -12] [--max -1] FILE.wav ...

Reads 16-bit, 24-bit and 32-bit integer PCM and 32-bit float WAV files with
the standard library only. Prints one line per file and exits with status 1
when any peak lies outside the window or reaches full scale (clipping).
"""

import argparse
import math
import struct
import sys


def read_samples(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("%s is not a WAV file" % path)
    pos, fmt, frames = 12, None, None
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if chunk == b"fmt ":
            tag, channels, _, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if tag == 0xFFFE:
                tag = struct.unpack("<H", body[24:26])[0]
            fmt = (tag, bits)
        elif chunk == b"data":
            frames = body
        pos += 8 + size + (size & 1)
    tag, bits = fmt
    if tag == 3 and bits == 32:
        return struct.unpack("<%df" % (len(frames) // 4), frames)
    if tag == 1 and bits == 16:
        return [v / 32768.0 for v in struct.unpack("<%dh" % (len(frames) // 2), frames)]
    if tag == 1 and bits == 32:
        return [v / 2147483648.0 for v in struct.unpack("<%di" % (len(frames) // 4), frames)]
    if tag == 1 and bits == 24:
        out = []
        for i in range(0, len(frames) - 2, 3):
            v = frames[i] | (frames[i + 1] << 8) | (frames[i + 2] << 16)
            out.append((v - (1 << 24) if v & 0x800000 else v) / 8388608.0)
        return out
    raise ValueError("%s: unsupported sample format %d/%d" % (path, tag, bits))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--min", type=float, default=-12.0)
    parser.add_argument("--max", type=float, default=-1.0)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    failures = 0
    for path in args.files:
        samples = read_samples(path)
        peak = max((abs(s) for s in samples), default=0.0)
        db = 20.0 * math.log10(peak) if peak > 0 else -math.inf
        verdict = "ok"
        if peak >= 0.9999:
            verdict = "CLIPS"
        elif db < args.min:
            verdict = "TOO QUIET"
        elif db > args.max:
            verdict = "TOO LOUD"
        failures += verdict != "ok"
        print("%7.2f dBFS  %-9s %s" % (db, verdict, path))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
