#!/usr/bin/env python3
"""Writes the fixed waveforms of the oscillators and the voice: the sine, the
band-limited saw / square / triangle families, the formant oscillators of
the "Vowel" model, the distortion curve, the envelope curve and the two
small tables only listed in the waveform table."""

import math

from table_writer import format_array, write_source

# Highest harmonic of band-limited table 0 ... 5 (a 256-sample cycle holds
# harmonics below 128).
SAW_SQUARE_LIMITS = [127, 127, 127, 52, 21, 8]
TRIANGLE_LIMITS = {0: 9, 3: 9, 4: 9, 5: 7}


def to_u8(x):
    return max(0, min(255, int(round(x))))


def close_cycle(samples):
    return samples + [samples[0]]


def sine():
    # Raised cosine starting at its minimum.
    return close_cycle([to_u8(128 - 126 * math.cos(2 * math.pi * i / 256)) for i in range(256)])


def additive(harmonics, scale, size=256):
    out = []
    for i in range(size):
        x = 2 * math.pi * i / size
        out.append(scale * sum(a * f(k * x) for k, a, f in harmonics))
    return out


def saw(limit):
    # Rising ramp: harmonic k at -69/k; the fundamental of 69 / 127 of full
    # scale leaves room for the overshoot of the full-band table.
    h = [(k, -69.0 / k, math.sin) for k in range(1, limit + 1)]
    return close_cycle([to_u8(128 + v) for v in additive(h, 1.0)])


SQUARE_FUNDAMENTAL = 136.0  # full-band peak just inside 255


def square(limit):
    h = [(k, SQUARE_FUNDAMENTAL / k, math.sin) for k in range(1, limit + 1, 2)]
    return close_cycle([to_u8(128 + v) for v in additive(h, 1.0)])


def triangle(limit):
    # Minimum at index 0, maximum at 128; the peak is set to +-126.
    h = [(k, -1.0 / (k * k), math.cos) for k in range(1, limit + 1, 2)]
    raw = additive(h, 1.0)
    scale = 126.0 / max(abs(v) for v in raw)
    return close_cycle([to_u8(128 + scale * v) for v in raw])


# Formant oscillators: row p (phase p / 16 of a cycle) times level a. Rows 1-4
# of the sine are a quarter cycle at 16 levels spaced about 1.5 dB apart; the
# remaining rows follow by symmetry.
FORMANT_SINE_QUARTER = [
    [0] * 16,
    [0, 2, 2, 3, 3, 4, 5, 6, 7, 8, 10, 12, 14, 17, 20, 24],
    [0, 3, 4, 5, 6, 7, 9, 10, 12, 15, 18, 21, 26, 31, 37, 45],
    [0, 4, 5, 6, 8, 9, 11, 13, 16, 19, 23, 28, 34, 40, 49, 58],
    [0, 5, 6, 7, 8, 10, 12, 15, 17, 21, 25, 30, 36, 44, 53, 63],
]
FORMANT_SQUARE_LEVELS = [0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 8, 9, 11, 13, 16]


def formant_sine():
    q = FORMANT_SINE_QUARTER
    rows = q + [q[3], q[2], q[1]] + [[0] * 16]
    rows += [[-v for v in rows[p]] for p in range(1, 8)]
    return [v for row in rows for v in row]


def formant_square():
    rows = [FORMANT_SQUARE_LEVELS] * 8 + [[-v for v in FORMANT_SQUARE_LEVELS]] * 8
    return [v for row in rows for v in row]


def pchip(xs, ys, x):
    """Monotone cubic (Fritsch-Carlson) interpolation through (xs, ys)."""
    n = len(xs)
    d = [(ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) for i in range(n - 1)]
    m = [d[0]] + [0.0] * (n - 2) + [d[-1]]
    for i in range(1, n - 1):
        if d[i - 1] * d[i] > 0:
            w1 = 2 * (xs[i + 1] - xs[i]) + (xs[i] - xs[i - 1])
            w2 = (xs[i + 1] - xs[i]) + 2 * (xs[i] - xs[i - 1])
            m[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i])
    for i in range(n - 1):
        if xs[i] <= x <= xs[i + 1]:
            h = xs[i + 1] - xs[i]
            t = (x - xs[i]) / h
            h00 = 2 * t ** 3 - 3 * t ** 2 + 1
            h10 = t ** 3 - 2 * t ** 2 + t
            h01 = -2 * t ** 3 + 3 * t ** 2
            h11 = t ** 3 - t ** 2
            return h00 * ys[i] + h10 * h * m[i] + h01 * ys[i + 1] + h11 * h * m[i + 1]
    raise ValueError(x)


# Upper half of the soft clipper: linear gain of about 5.6 around the centre,
# bending into the rails 253 / 254. The lower half mirrors it around 128.
DISTORTION_KNOTS = [(128, 128), (136, 173), (144, 208), (160, 242), (168, 248),
                    (176, 252.4), (177, 253)]


def distortion():
    xs, ys = zip(*DISTORTION_KNOTS)
    upper = {}
    for x in range(128, 257):
        if x >= 193:
            upper[x] = 254
        elif x >= 177:
            upper[x] = 253
        else:
            upper[x] = int(round(pchip(xs, ys, x)))
    return [upper[x] if x >= 128 else 256 - upper[256 - x] for x in range(256)]


def env_expo():
    # The curve closes at full scale: entries 255 and 256 are 255.
    norm = 1 - math.exp(-5)
    values = [math.floor(255 * (1 - math.exp(-5 * i / 256)) / norm + 1e-9) for i in range(257)]
    values[255] = values[256] = 255
    return values


def linearisation():
    # Square-root curve from 0 to 255.
    return [to_u8(255 * math.sqrt(i / 63)) for i in range(64)]


VERSION_STAMP = [1, 0]


def check(values, anchors):
    for i, v in anchors.items():
        assert values[i] == v, (i, values[i], v)


def main():
    s = sine()
    check(s, {0: 2, 192: 128, 256: 2})
    dist = distortion()
    check(dist, {0: 2, 63: 2, 64: 3, 79: 3, 88: 8, 112: 48, 120: 83, 128: 128,
                 136: 173, 144: 208, 160: 242, 184: 253, 200: 254, 255: 254})
    assert all(a <= b for a, b in zip(dist, dist[1:]))
    env = env_expo()
    check(env, {0: 0, 1: 4, 2: 9, 120: 232, 255: 255, 256: 255})
    assert all(a <= b for a, b in zip(env, env[1:]))

    u8 = "const uint8_t "
    defs = [format_array(u8 + "wav_res_sine[kSineSize]", s)]
    for n, limit in enumerate(SAW_SQUARE_LIMITS):
        defs.append(format_array(u8 + "wav_res_bandlimited_saw_%d[kBandLimitedSize]" % n, saw(limit)))
    for n, limit in enumerate(SAW_SQUARE_LIMITS):
        defs.append(format_array(u8 + "wav_res_bandlimited_square_%d[kBandLimitedSize]" % n, square(limit)))
    for n, limit in TRIANGLE_LIMITS.items():
        defs.append(format_array(u8 + "wav_res_bandlimited_triangle_%d[kBandLimitedSize]" % n, triangle(limit)))
    write_source(
        "BandLimitedWaves.cpp", "gen_waveforms.py",
        "The sine and the band-limited saw, square and triangle cycles of the\n"
        "analog-style oscillators, one table per pitch zone; each cycle is 256\n"
        "samples plus a closing sample for interpolation.", defs)

    write_source(
        "FormantWaves.cpp", "gen_waveforms.py",
        "Signed formant oscillators of the \"Vowel\" model: index phase * 16 + level.",
        [format_array("const int8_t wav_res_formant_sine[kFormantTableSize]", formant_sine()),
         format_array("const int8_t wav_res_formant_square[kFormantTableSize]", formant_square())])

    write_source(
        "Distortion.cpp", "gen_waveforms.py",
        "Soft-clipping transfer curve: a monotone cubic through hand-set knots,\n"
        "symmetric around 128, flat at the rails.",
        [format_array(u8 + "wav_res_distortion[kDistortionSize]", dist)])

    write_source(
        "EnvelopeCurve.cpp", "gen_waveforms.py",
        "Envelope segment curve: 255 * (1 - exp(-5 i / 256)) / (1 - exp(-5)),\n"
        "rounded down, closing at full scale.",
        [format_array(u8 + "wav_res_env_expo[kEnvExpoSize]", env)])

    write_source(
        "UnreadWaveforms.cpp", "gen_waveforms.py",
        "Two small tables listed in the waveform table that nothing reads: a\n"
        "square-root linearisation curve and the version stamp of the set.",
        [format_array(u8 + "wav_res_linearisation[kLinearisationSize]", linearisation()),
         format_array(u8 + "wav_res_version[kVersionStampSize]", VERSION_STAMP)])


if __name__ == "__main__":
    main()
