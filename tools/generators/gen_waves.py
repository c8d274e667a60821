#!/usr/bin/env python3
"""Writes wav_res_waves (127 single-cycle waves of 129 samples)."""

import math

from table_writer import format_array, write_source

NUM_WAVES = 127
CYCLE = 128


def to_u8(x):
    return max(0, min(255, int(round(x))))


def square_row():
    return [2] * 64 + [128] + [255] * 63


def sine_row():
    return [to_u8(127 + 128 * math.sin(2 * math.pi * i / CYCLE)) for i in range(CYCLE)]


def ramp_row():
    return [to_u8(24 + i * 231 / 127) for i in range(CYCLE)]


def design():
    waves = [sine_row() for _ in range(NUM_WAVES)]
    waves[0] = square_row()
    waves[3] = sine_row()
    waves[15] = ramp_row()
    return waves


def main():
    waves = design()
    flat = []
    for w in waves:
        flat += w + [w[0]]
    write_source("Waves.cpp", "gen_waves.py", "Single-cycle waves of the wavetable banks.",
                 [format_array("const uint8_t wav_res_waves[kWavesSize]", flat, per_line=16)])


if __name__ == "__main__":
    main()
