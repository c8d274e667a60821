#!/usr/bin/env python3
"""Writes wav_res_waves: 127 single-cycle waves of 128 samples plus a closing
sample equal to sample 0, and the contact sheets docs/waves/waves.png and
docs/waves/banks.png.

Three rows are fixed: wave 0 is a plain square, wave 3 a sine and wave 15 a
rising ramp. Every other wave is built from a harmonic spectrum - given
directly or taken from a shape by a Fourier transform - and then:
  * harmonics above 16 fade out on a raised-cosine slope that reaches zero
    at harmonic 40, so the waves stay clean up to the middle of the keyboard;
  * the DC is removed and the peak scaled to +-126 around 128.
The waves come in families whose neighbours differ by one small step of a
parameter, in the order in which the wavetable banks sweep them (see
docs/waves/README.md)."""

import math
import os

from table_writer import ROOT, format_array, write_source
import png_sheet

NUM_WAVES = 127
CYCLE = 128
TAPER_START = 16
TAPER_END = 40
ANALYSIS_POINTS = 2048
PEAK = 126.0

TWO_PI = 2 * math.pi


# --- Fixed rows ------------------------------------------------------------

def to_u8(x):
    return max(0, min(255, int(round(x))))


def square_row():
    return [2] * 64 + [128] + [255] * 63


def sine_row():
    return [to_u8(127 + 128 * math.sin(TWO_PI * i / CYCLE)) for i in range(CYCLE)]


def ramp_row():
    return [to_u8(24 + i * 231 / 127) for i in range(CYCLE)]


# --- Spectra ---------------------------------------------------------------
# A spectrum is a dict {harmonic: (sine amplitude, cosine amplitude)}.

def taper(k):
    if k <= TAPER_START:
        return 1.0
    if k >= TAPER_END:
        return 0.0
    t = (k - TAPER_START) / (TAPER_END - TAPER_START)
    return math.cos(0.5 * math.pi * t) ** 2


def analyse(shape):
    """Fourier coefficients (up to the taper end) of shape(x), x in [0, 1)."""
    xs = [shape(n / ANALYSIS_POINTS) for n in range(ANALYSIS_POINTS)]
    spectrum = {}
    for k in range(1, TAPER_END):
        s = c = 0.0
        for n, v in enumerate(xs):
            a = TWO_PI * k * n / ANALYSIS_POINTS
            s += v * math.sin(a)
            c += v * math.cos(a)
        spectrum[k] = (2 * s / ANALYSIS_POINTS, 2 * c / ANALYSIS_POINTS)
    return spectrum


def sines(amplitudes):
    """Spectrum of sine partials: amplitudes[k - 1] for harmonic k."""
    return {k + 1: (a, 0.0) for k, a in enumerate(amplitudes) if a}


def aligned(spectrum):
    """The same wave shifted in time so that its fundamental is a sine
    starting at phase 0: neighbours in a bank then crossfade without the
    partial cancellation of out-of-phase fundamentals."""
    s1, c1 = spectrum.get(1, (0.0, 0.0))
    if math.hypot(s1, c1) < 1e-6:
        return spectrum
    phi = math.atan2(c1, s1)
    out = {}
    for k, (s, c) in spectrum.items():
        # a sin(kx) + b cos(kx) = r sin(kx + p); shift x by -phi.
        r, p = math.hypot(s, c), math.atan2(c, s) - k * phi
        out[k] = (r * math.cos(p), r * math.sin(p))
    return out


def render(spectrum, align=True):
    if align:
        spectrum = aligned(spectrum)
    out = []
    for i in range(CYCLE):
        x = TWO_PI * i / CYCLE
        v = 0.0
        for k, (s, c) in spectrum.items():
            w = taper(k)
            if w:
                v += w * (s * math.sin(k * x) + c * math.cos(k * x))
        out.append(v)
    peak = max(abs(v) for v in out) or 1.0
    return [to_u8(128 + PEAK * v / peak) for v in out]


# --- Shapes ----------------------------------------------------------------

def saw(x):
    """Rising ramp, -1 ... 1."""
    return 2.0 * (x % 1.0) - 1.0


def pulse(width):
    return lambda x: 1.0 if (x % 1.0) < width else -1.0


def skewed_triangle(peak):
    """Rises from -1 to 1 over [0, peak), falls back over [peak, 1)."""
    def shape(x):
        x %= 1.0
        if x < peak:
            return -1.0 + 2.0 * x / peak
        return 1.0 - 2.0 * (x - peak) / (1.0 - peak)
    return shape


def saw_spectrum(limit=TAPER_END):
    return {k: (-1.0 / k, 0.0) for k in range(1, limit)}


def filtered_saw(response):
    return {k: (-response(k) / k, 0.0) for k in range(1, TAPER_END)}


def resonant_lowpass(cutoff, q):
    def response(k):
        r = k / cutoff
        return 1.0 / math.sqrt((1 - r * r) ** 2 + (r / q) ** 2)
    return response


def log_peak(centre, width_octaves):
    return lambda k: math.exp(-0.5 * (math.log2(k / centre) / width_octaves) ** 2)


# Formants (Hz, relative gain, bandwidth Hz) of sung vowels over a
# fundamental of 130 Hz.
VOWEL_FUNDAMENTAL = 130.0
VOWELS = {
    "a": [(800, 1.0, 110), (1150, 0.6, 120), (2900, 0.12, 160)],
    "aw": [(600, 1.0, 100), (950, 0.55, 110), (2800, 0.1, 160)],
    "o": [(450, 1.0, 90), (800, 0.45, 100), (2830, 0.06, 160)],
    "u": [(325, 1.0, 80), (700, 0.2, 100), (2530, 0.04, 160)],
    "e": [(400, 1.0, 90), (2000, 0.35, 130), (2650, 0.25, 160)],
    "i": [(290, 1.0, 80), (2250, 0.3, 130), (2900, 0.28, 170)],
    "ae": [(660, 1.0, 100), (1700, 0.5, 120), (2400, 0.2, 150)],
    "er": [(490, 1.0, 90), (1350, 0.5, 110), (1700, 0.35, 140)],
    "y": [(300, 0.9, 80), (1800, 0.45, 120), (2600, 0.35, 160)],
}


def vowel(name):
    spectrum = {}
    for k in range(1, TAPER_END):
        f = k * VOWEL_FUNDAMENTAL
        gain = sum(g / (1.0 + ((f - fc) / bw) ** 2) for fc, g, bw in VOWELS[name])
        spectrum[k] = (gain / k ** 0.5, 0.0)
    return spectrum


def fm(carrier, modulator, index):
    return lambda x: math.sin(TWO_PI * carrier * x + index * math.sin(TWO_PI * modulator * x))


def hard_sync(ratio):
    # A ramp restarted at every cycle of the master, faded towards the end
    # of the cycle so the reset does not click.
    return lambda x: saw(ratio * x) * (1.0 - 0.35 * x)


def drive(gain, bias):
    return lambda x: math.tanh(gain * (math.sin(TWO_PI * x) + bias))


def fold(gain):
    return lambda x: math.sin(gain * math.sin(TWO_PI * x))


def quantised(shape, levels):
    def q(x):
        v = (shape(x) + 1.0) / 2.0
        step = min(levels - 1, int(v * levels))
        return -1.0 + 2.0 * step / (levels - 1)
    return q


def comb(delay, depth):
    """Ramp plus a delayed copy: the flanger notches of a delay line."""
    return {k: (-(1 + depth * math.cos(TWO_PI * k * delay)) / k,
                depth * math.sin(TWO_PI * k * delay) / k) for k in range(1, TAPER_END)}


def lerp_spectra(a, b, t):
    keys = set(a) | set(b)
    return {k: tuple((1 - t) * p + t * q for p, q in zip(a.get(k, (0, 0)), b.get(k, (0, 0))))
            for k in keys}


# --- The families ----------------------------------------------------------

def design():
    """Returns {wave number: 128 samples} and {wave number: short label}."""
    spec = {}
    label = {}

    unaligned = set()

    def put(n, spectrum, name, align=True):
        spec[n] = spectrum
        label[n] = name
        if not align:
            unaligned.add(n)

    # 0-15 Basic shapes: square, rounding into the sine, then sine ->
    # triangle -> ramp -> narrowing pulse (ramp minus a shifted ramp). The
    # square (low half first) and the sine (high half first) are half a
    # cycle apart, so waves 1 and 2 move the square along in thirds of that.
    def keep(spectrum, limit):
        return {k: v for k, v in spectrum.items() if k <= limit}
    put(1, keep(analyse(lambda x: -pulse(0.5)(x - 1.0 / 6)), 15), "square 15", align=False)
    put(2, keep(analyse(lambda x: -pulse(0.5)(x - 2.0 / 6)), 5), "round square", align=False)
    tri = analyse(skewed_triangle(0.5))
    put(4, lerp_spectra(sines([1.0]), tri, 0.5), "sine/tri")
    put(5, tri, "triangle")
    for n, p in zip((6, 7, 8), (0.65, 0.8, 0.94)):
        put(n, analyse(skewed_triangle(p)), "skew %.2f" % p)
    for j, n in enumerate(range(9, 15)):
        m = (j + 1) / 6.0
        put(n, analyse(lambda x, m=m: saw(x) - m * saw(x + 0.125)), "saw-pulse %.2f" % m)

    # 16-24 Pulse widths from square to needle.
    for n, w in zip(range(16, 25), (0.5, 0.4, 0.31, 0.23, 0.17, 0.12, 0.08, 0.05, 0.03)):
        put(n, analyse(pulse(w)), "pulse %d%%" % round(100 * w))

    # 25-34 A resonant peak moving up through the harmonics of a soft ramp
    # (25-27 low, then - past the "aw" vowel 87 - 28-34 up to harmonic 24).
    for n, c in zip(range(25, 35), (2.0, 2.6, 3.3, 6.0, 7.5, 9.5, 12.0, 15.0, 19.0, 24.0)):
        peak = log_peak(c, 0.35)
        put(n, filtered_saw(lambda k, peak=peak: 0.25 + 2.0 * peak(k)), "peak h%g" % c)

    # 35-46 Hard sync: ramp restarted by the master at rising ratios.
    for j, n in enumerate(range(35, 47)):
        r = 1.0 + 4.5 * (j / 11.0) ** 1.3
        put(n, analyse(hard_sync(r)), "sync %.2f" % r)

    # 47-53 Drawbar organ registrations, stop by stop.
    organ = [
        [1, 0.7],
        [1, 0.7, 0.5],
        [1, 0.7, 0.5, 0.5],
        [1, 0.8, 0.6, 0.5, 0, 0.4],
        [1, 0.8, 0.6, 0.5, 0, 0.5, 0, 0.4],
        [1, 0.8, 0.7, 0.6, 0.4, 0.5, 0, 0.5],
        [1, 0.9, 0.8, 0.7, 0.5, 0.6, 0, 0.6, 0, 0.3, 0, 0.3, 0, 0, 0, 0.3],
    ]
    for n, regs in zip(range(47, 54), organ):
        put(n, sines(regs), "organ %d" % (n - 46))

    # 54-57 Asymmetric drive of a sine, from warm to fuzz.
    for n, g in zip(range(54, 58), (1.5, 3.0, 6.0, 12.0)):
        put(n, analyse(drive(g, 0.3)), "drive %g" % g)

    # 58-68 and 120: two-operator FM at 1:1, rising index.
    fm_index = {58: 0.35, 120: 0.7, 59: 1.0, 60: 1.4, 61: 1.8, 62: 2.3, 63: 2.8,
                64: 3.4, 65: 4.0, 66: 4.8, 67: 5.7, 68: 6.8}
    for n, i in fm_index.items():
        put(n, analyse(fm(1, 1, i)), "fm 1:1 %.2f" % i)

    # 69-81 Ramp through a resonant low-pass, cutoff (in harmonics) rising in
    # the order bank 7 plays them.
    cutoffs = {69: 1.5, 70: 2.0, 71: 2.7, 72: 3.5, 73: 4.5, 74: 6.0, 75: 8.0,
               76: 10.0, 81: 12.0, 77: 14.5, 78: 17.0, 80: 20.0, 79: 24.0}
    for n, c in cutoffs.items():
        put(n, filtered_saw(resonant_lowpass(c, 4.0)), "reso h%g" % c)

    # 82-83, 92-94 Wind and brass: flute, oboe, brass, clarinet (soft and
    # bright).
    put(92, sines([1, 0.3, 0.12, 0.05, 0.02]), "flute")
    put(93, sines([0.5, 0.7, 0.9, 1.0, 0.8, 0.6, 0.4, 0.3, 0.2, 0.15, 0.1, 0.08]), "oboe")
    put(94, sines([0.8 * (k ** -0.6) * (1 + 0.8 * math.exp(-0.5 * ((k - 4) / 2) ** 2))
                   for k in range(1, 25)]), "brass")
    put(82, sines([1, 0.04, 0.75, 0.03, 0.5, 0.02, 0.14, 0.02, 0.5, 0, 0.12, 0, 0.17]),
        "clarinet")
    put(83, sines([1, 0.05, 0.8, 0.04, 0.7, 0.03, 0.45, 0.02, 0.6, 0, 0.35, 0, 0.3, 0,
                   0.2, 0, 0.15]), "clarinet bright")

    # 84-87, 116-119, 121 Sung vowels.
    for n, v in ((87, "aw"), (84, "o"), (116, "a"), (85, "e"), (86, "i"),
                 (117, "ae"), (118, "er"), (119, "u"), (121, "y")):
        put(n, vowel(v), "vowel %s" % v)

    # 88-91 Sparse harmonic chords with a glassy, bell-like colour.
    put(88, sines([1, 0, 0.5, 0, 0, 0, 0.35]), "partials 1 3 7")
    put(89, sines([1, 0.5, 0, 0, 0.4, 0, 0, 0, 0.3]), "partials 1 2 5 9")
    put(90, sines([1, 0, 0, 0.5, 0, 0, 0, 0, 0, 0, 0.4]), "partials 1 4 11")
    put(91, sines([1, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0, 0, 0.4, 0, 0, 0, 0.3]),
        "partials 1 6 13 17")

    # 95-110 Flanger: a ramp plus a delayed copy, the delay rising
    # geometrically from 1/64 to 1/2 cycle.
    for j, n in enumerate(range(95, 111)):
        d = 2.0 ** (-6 + 5 * j / 15)
        put(n, comb(d, 0.85), "comb 1/%d" % round(1 / d))

    # 111-113 Bit-reduced shapes.
    put(111, analyse(quantised(saw, 6)), "6-level ramp")
    put(112, analyse(quantised(lambda x: math.sin(TWO_PI * x), 4)), "4-level sine")
    put(113, analyse(quantised(skewed_triangle(0.5), 3)), "3-level triangle")

    # 114-115 FM bells (hollow 1:2, then 2:7).
    put(114, analyse(fm(1, 2, 1.5)), "fm 1:2 bell")
    put(115, analyse(fm(2, 7, 1.2)), "fm 2:7 bell")

    # 122-126 A folded sine unfolding back to the sine that ends bank 17.
    for n, g in zip(range(122, 127), (6.0, 4.5, 3.2, 2.2, 1.3)):
        put(n, analyse(fold(g)), "fold %g" % g)

    waves = {n: render(s, n not in unaligned) for n, s in spec.items()}
    waves[0], label[0] = square_row(), "square"
    waves[3], label[3] = sine_row(), "sine"
    waves[15], label[15] = ramp_row(), "ramp"
    assert sorted(waves) == list(range(NUM_WAVES)), sorted(set(range(NUM_WAVES)) - set(waves))
    return [waves[n] for n in range(NUM_WAVES)], [label[n] for n in range(NUM_WAVES)]


def read_banks():
    """The bank lists, read back from Wavetables.cpp."""
    path = os.path.join(ROOT, "src", "voice", "resources", "Wavetables.cpp")
    text = open(path).read()
    body = text[text.index("= {") + 3:text.index("};")]
    values = [int(v) for v in body.replace("\n", " ").split(",") if v.strip()]
    banks = []
    for b in range(18):
        row = values[b * 18:(b + 1) * 18]
        banks.append(row[1:row[0] + 2])
    return banks


def main():
    waves, labels = design()
    flat = []
    for w in waves:
        flat += w + [w[0]]
    write_source(
        "Waves.cpp", "gen_waves.py",
        "The 127 single-cycle waves of the wavetable banks, 129 samples each\n"
        "(128 plus a closing sample equal to sample 0). Families and design\n"
        "rules are described in docs/waves/README.md.",
        [format_array("const uint8_t wav_res_waves[kWavesSize]", flat, per_line=16)])
    out = os.path.join(ROOT, "docs", "waves")
    os.makedirs(out, exist_ok=True)
    png_sheet.wave_sheet(os.path.join(out, "waves.png"), waves, labels)
    png_sheet.bank_sheet(os.path.join(out, "banks.png"), waves, read_banks())


if __name__ == "__main__":
    main()
