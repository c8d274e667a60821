#!/usr/bin/env python3
"""Writes the increment tables: oscillator pitch, LFO rate, envelope and
portamento times, sequencer tempo.

The internal sample rate is 20 MHz / 510 and the control rate one block of
40 samples; exact fractions keep the floor() of every entry reproducible."""

import math
from fractions import Fraction

from table_writer import format_array, write_source

SAMPLE_RATE = Fraction(20000000, 510)
CONTROL_RATE = SAMPLE_RATE / 40


def oscillator_increments():
    # 16-bit phase increment per sample, 1/8 semitone steps from note 116.
    values = []
    for i in range(97):
        f = 440.0 * 2.0 ** ((116 + i / 8.0 - 69) / 12.0)
        values.append(math.floor(65536.0 * f / float(SAMPLE_RATE)))
    return values


def lfo_increments():
    # 1/16 Hz ... 100 Hz, exponential over the 128 rate values.
    return [math.floor(65536 * 0.0625 * 1600.0 ** (i / 127.0) / float(CONTROL_RATE))
            for i in range(128)]


# Anchors of the envelope / portamento time curve: a stage of time value 0
# takes one control block, value 127 about 65536 blocks (close to 67 s).
ENV_ANCHORS = [(0, 65535), (1, 18904), (2, 16417), (8, 7525), (16, 3066),
               (32, 713), (48, 223), (64, 85), (80, 37), (96, 18), (112, 9),
               (127, 1)]


def env_portamento_increments():
    # Geometric interpolation between the anchors. Below about 18 the integer
    # resolution no longer allows a new value for every step, so the curve
    # is then spread as evenly as possible over the values left, never rising.
    values = [0] * 128
    for (i0, v0), (i1, v1) in zip(ENV_ANCHORS, ENV_ANCHORS[1:]):
        n = i1 - i0
        for k in range(n + 1):
            t = k / n
            if v0 - v1 >= n:
                v = round(v0 * (v1 / v0) ** t)
            else:
                v = round(v0 + (v1 - v0) * t)
            values[i0 + k] = v
    return values


def tempo_phase_increments():
    # 32-bit phase per control block for 24 ticks per quarter note.
    return [math.floor(Fraction(2 ** 31) * 24 * Fraction(bpm, 60) / CONTROL_RATE)
            for bpm in range(40, 241)]


def check(values, anchors):
    for i, v in anchors.items():
        assert values[i] == v, (i, values[i], v)


def main():
    osc = oscillator_increments()
    check(osc, {0: 11104, 48: 15704, 96: 22209})
    lfo = lfo_increments()
    check(lfo, {0: 4, 64: 172, 127: 6684})
    env = env_portamento_increments()
    check(env, dict(ENV_ANCHORS))
    assert all(a >= b for a, b in zip(env, env[1:]))
    tempo = tempo_phase_increments()
    check(tempo, {0: 35046933, 80: 105140799})

    write_source(
        "Increments.cpp", "gen_increments.py",
        "Phase increments of the oscillators (per sample), the LFOs, envelopes,\n"
        "portamento and the sequencer clock (per 40-sample control block).",
        [format_array("const uint16_t lut_res_oscillator_increments[kOscillatorIncrementsSize]", osc),
         format_array("const uint16_t lut_res_lfo_increments[kLfoIncrementsSize]", lfo),
         format_array("const uint16_t lut_res_env_portamento_increments[kEnvPortamentoIncrementsSize]", env),
         format_array("const uint32_t lut_res_tempo_phase_increment[kTempoPhaseIncrementSize]", tempo,
                      per_line=8, fmt=lambda v: "%dU" % v)])


if __name__ == "__main__":
    main()
