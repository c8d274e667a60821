#!/usr/bin/env python3
"""Writes the factory preset catalogues from tools/presets/preset_designs.py.

    python3 tools/presets/generate_presets.py

Outputs, in src/processor/generated/ (generated, never edited by hand):
  OstraFactoryPresets.cpp    programs 11-50, raw patch images
  HaldenFactoryOverrides.cpp parameter lists replacing 11 of them
  UserFactoryPresets.cpp     programs 51-75, parameter lists

Each design is expanded over the parameter defaults; names of shapes,
operators, sources and so on are resolved to their indices; every value is
range-checked against the parameter layout.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import preset_designs as designs  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "src", "processor", "generated")
GENERATOR = "tools/presets/generate_presets.py"

SHAPES = ["None", "Analog Saw", "Analog Square", "Analog Triangle", "CZ Saw", "CZ Resonant", "CZ Triangle",
          "CZ Pulse", "CZ Sync", "Quad Saw Pad", "Linear FM"] + ["Wavetable %d" % i for i in range(1, 9)] + [
          "User Wavetable", "8-bit Land", "Crushed Sine", "Dirty PWM", "Filtered Noise", "Vowel"] + [
          "Wavetable %d" % i for i in range(9, 19)]
OPERATORS = ["Sum", "Sync", "Ring", "XOR", "Fuzz", "Crush 4", "Crush 8", "Fold", "Bits", "Duo",
             "Ping 2", "Ping 4", "Ping 8", "Ping Seq"]
SUB_SHAPES = ["Square -1", "Triangle -1", "Pulse -1", "Square -2", "Triangle -2", "Pulse -2",
              "Click", "Glitch", "Blow", "Metallic", "Pop"]
LFO_WAVES = ["Triangle", "Square", "Sample/Hold", "Ramp", "Step Seq"] + ["Wave %d" % i for i in range(1, 17)]
RETRIGGER = ["Free phase", "Retrigger", "Env master", "One-shot"]
SOURCES = ["LFO 1", "LFO 2", "Seq", "Seq 1", "Seq 2", "Step", "Mod Wheel", "Aftertouch", "Pitch Bend", "Offset",
           "CV 1", "CV 2", "CV 3", "CV 4", "CC A", "CC B", "CC C", "CC D", "Noise", "Env 1", "Env 2",
           "Velocity", "Random", "Note", "Gate", "Audio", "Op 1", "Op 2", "Value 4", "Value 8", "Value 16",
           "Value 32"]
DESTINATIONS = ["Filter Cutoff", "VCA", "Timbre 1", "Timbre 2", "VCO 1", "VCO 2", "VCO Coarse", "VCO Fine",
                "Mix Balance", "Mix Noise", "Mix Sub", "Filter Res", "CV 1", "CV 2", "Attack", "LFO 1 Rate",
                "LFO 2 Rate", "Trig Env 1", "Trig Env 2", "Env1 A", "Env1 D", "Env1 S", "Env1 R", "Env2 A",
                "Env2 D", "Env2 S", "Env2 R"]
SEQ_MODES = ["Step", "Arp", "Sequence"]
ARP_DIRECTIONS = ["Up", "Down", "Up/Down", "Random", "Played"]

NAMES = {
    "osc1.shape": SHAPES, "osc2.shape": SHAPES, "osc1.option": OPERATORS, "mix.subShape": SUB_SHAPES,
    "lfo1.waveform": LFO_WAVES, "lfo2.waveform": LFO_WAVES, "lfo1.retrigger": RETRIGGER,
    "lfo2.retrigger": RETRIGGER, "seq.mode": SEQ_MODES, "arp.direction": ARP_DIRECTIONS,
}

# (ID, kind, minimum, maximum, default) in the host's parameter order.
LAYOUT = [
    ("master.level", "float", 0.0, 1.0, 0.85),
    ("filter_cutoff", "float", 10.0, 20000.0, 8000.0),
    ("filter_resonance", "float", 0.0, 1.0, 0.15),
    ("filter_env_amount", "float", 0.0, 1.0, 0.35),
    ("filter_key_tracking", "float", 0.0, 1.0, 0.5),
    ("filter_mod_amount", "float", 0.0, 1.0, 0.0),
    ("filter.ostra_env", "int", -128, 127, 32),
    ("filter.ostra_lfo", "int", -128, 127, 0),
    ("osc1.shape", "int", 0, 34, 1), ("osc1.parameter", "int", 0, 127, 0), ("osc1.range", "int", -48, 48, 0),
    ("osc1.option", "int", 0, 13, 0), ("osc2.shape", "int", 0, 34, 1), ("osc2.parameter", "int", 0, 127, 16),
    ("osc2.range", "int", -48, 48, -12), ("osc2.option", "int", 0, 127, 12),
    ("mix.balance", "int", 0, 127, 32), ("mix.sub", "int", 0, 127, 0), ("mix.noise", "int", 0, 127, 0),
    ("mix.subShape", "int", 0, 10, 0),
    ("env1.attack", "int", 0, 127, 0), ("env1.decay", "int", 0, 127, 50), ("env1.sustain", "int", 0, 127, 20),
    ("env1.release", "int", 0, 127, 60), ("env2.attack", "int", 0, 127, 0), ("env2.decay", "int", 0, 127, 40),
    ("env2.sustain", "int", 0, 127, 90), ("env2.release", "int", 0, 127, 30),
    ("lfo1.waveform", "int", 0, 20, 1), ("lfo1.rate", "int", 0, 127, 80), ("lfo1.attack", "int", 0, 127, 0),
    ("lfo1.retrigger", "int", 0, 3, 0), ("lfo1.sync", "int", 0, 1, 0), ("lfo1.division", "int", 0, 7, 3),
    ("lfo2.waveform", "int", 0, 20, 1), ("lfo2.rate", "int", 0, 127, 3), ("lfo2.attack", "int", 0, 127, 0),
    ("lfo2.retrigger", "int", 0, 3, 0), ("lfo2.sync", "int", 0, 1, 0), ("lfo2.division", "int", 0, 7, 3),
]
MOD_DEFAULTS = [(0, 4, 0), (19, 5, 0), (19, 2, 0), (0, 3, 0), (1, 8, 0), (2, 8, 0), (21, 2, 0), (21, 3, 0),
                (20, 1, 63), (21, 1, 16), (8, 6, 32), (0, 6, 16)]
for _row, (_s, _d, _a) in enumerate(MOD_DEFAULTS, start=1):
    LAYOUT += [("mod.row%d.source" % _row, "int", 0, 31, _s), ("mod.row%d.destination" % _row, "int", 0, 26, _d),
               ("mod.row%d.amount" % _row, "int", -63, 63, _a)]
LAYOUT += [
    ("perf.portamento", "int", 0, 127, 0), ("perf.legato", "int", 0, 1, 0), ("midi.channel", "int", 0, 16, 0),
    ("seq.mode", "int", 0, 2, 0), ("seq.tempo", "int", 40, 240, 120), ("seq.swing", "int", 0, 127, 0),
    ("seq.clockMode", "int", 0, 1, 0), ("seq.gate", "int", 5, 100, 50), ("arp.direction", "int", 0, 4, 0),
    ("arp.pattern", "int", 0, 7, 1), ("arp.octaves", "int", 1, 4, 1), ("arp.gate", "int", 0, 11, 7),
]
assert len(LAYOUT) == 88
PARAMETER_LAYOUT = {entry[0]: entry for entry in LAYOUT}
DEPTHS = ("filter.ostra_env", "filter.ostra_lfo")

# Parameters a raw patch image cannot carry: the loader sets them itself.
NOT_IN_RAW = {"master.level", "filter_env_amount", "filter_key_tracking", "filter_mod_amount", "lfo1.sync",
              "lfo1.division", "lfo2.sync", "lfo2.division", "perf.portamento", "perf.legato", "midi.channel",
              "seq.mode", "seq.tempo", "seq.swing", "seq.clockMode", "seq.gate", "arp.direction", "arp.pattern",
              "arp.octaves", "arp.gate"}


def resolve(design):
    """Full parameter values of a design: the defaults with its changes on top."""
    values = {pid: entry[4] for pid, entry in PARAMETER_LAYOUT.items()}
    name = design["name"]
    changes = dict(design["params"])
    for _, row, source, destination, amount in design["mods"]:
        changes["mod.row%d.source" % row] = SOURCES.index(source)
        changes["mod.row%d.destination" % row] = DESTINATIONS.index(destination)
        changes["mod.row%d.amount" % row] = amount
    for pid, value in changes.items():
        if pid not in PARAMETER_LAYOUT:
            raise SystemExit("%s: unknown parameter %s" % (name, pid))
        if isinstance(value, str):
            value = NAMES[pid].index(value)
        _, kind, lo, hi, _ = PARAMETER_LAYOUT[pid]
        if kind == "int" and value != int(value):
            raise SystemExit("%s: %s needs an integer" % (name, pid))
        if not lo <= value <= hi:
            raise SystemExit("%s: %s = %s outside %s-%s" % (name, pid, value, lo, hi))
        values[pid] = int(value) if kind == "int" else float(value)
    return values


def signed_byte(v):
    return v & 0xFF


def raw_image(name, v):
    """The stored patch image of a full set of values (fields it cannot hold are dropped)."""
    cutoff = int(round(12.0 * math.log2(v["filter_cutoff"] / 20000.0) + 127.0))
    image = [v["osc1.shape"], v["osc1.parameter"], signed_byte(v["osc1.range"]), v["osc1.option"],
             v["osc2.shape"], v["osc2.parameter"], signed_byte(v["osc2.range"]), v["osc2.option"],
             min(63, (v["mix.balance"] + 1) // 2), v["mix.sub"], v["mix.noise"], v["mix.subShape"],
             max(0, min(127, cutoff)), int(round(v["filter_resonance"] * 63.0)),
             signed_byte(v["filter.ostra_env"]), signed_byte(v["filter.ostra_lfo"])]
    for prefix in ("env1.", "env2."):
        image += [v[prefix + s] for s in ("attack", "decay", "sustain", "release")]
    for prefix in ("lfo1.", "lfo2."):
        image += [v[prefix + s] for s in ("waveform", "rate", "attack", "retrigger")]
    for row in range(1, 13):
        image += [v["mod.row%d.source" % row], v["mod.row%d.destination" % row],
                  signed_byte(v["mod.row%d.amount" % row])]
    image += [ord(c) for c in (name[:8] + " " * 8)[:8]]
    image += [0] * 15 + [0x21]
    assert len(image) == 92 and all(0 <= b < 256 for b in image)
    assert all(b < 128 for b in image[8:24]), name
    return image


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def c_float(x):
    text = "%.6g" % x
    if "." not in text and "e" not in text:
        text += ".0"
    return text + "f"


def pair_lines(values, ids):
    lines = []
    for pid in ids:
        value = values[pid]
        text = c_float(value) if PARAMETER_LAYOUT[pid][1] == "float" else "%d.0f" % value
        lines.append("    { %s, %s }," % (c_string(pid), text))
    return lines


def sorted_ids():
    return sorted((pid for pid in PARAMETER_LAYOUT if pid not in DEPTHS), key=lambda s: s.encode())


def header(description):
    lines = ["// Generated by %s from tools/presets/preset_designs.py - do not edit by hand." % GENERATOR]
    lines += ["// " + line for line in description]
    return "\n".join(lines) + "\n\n#include \"processor/FactoryCatalogues.h\"\n\nnamespace nimbra\n{\n\n"


def intent_comment(design):
    return "// %s: %s" % (design["name"], design["intent"])


def write(file_name, text):
    path = os.path.join(OUT, file_name)
    with open(path, "w") as f:
        f.write(text)
    print("wrote", os.path.relpath(path, ROOT))


def check_catalogue():
    raw_names = [d["name"] if d else "Follow!" for d in designs.RAW]
    assert len(raw_names) == 40 and len(designs.LISTS) == 25
    assert raw_names[1] == "Follow!" and designs.RAW[1] is None
    for name in designs.OVERRIDES:
        assert name in raw_names, name
    for design in designs.RAW:
        if design is not None and design["name"] not in designs.OVERRIDES:
            changed = set(design["params"]) & NOT_IN_RAW
            if changed:
                raise SystemExit("%s is stored as a raw image and cannot set %s" % (design["name"], sorted(changed)))
    return raw_names


def generate():
    raw_names = check_catalogue()

    # Raw images.
    out = [header(["Programs 11-50: patch images in the voice core's stored format. Bytes 0-67 follow",
                   "the patch layout (oscillators, mixer, filter, envelopes, LFOs, modulation slots),",
                   "68-75 hold the patch name, 91 the format marker."])]
    out.append("const RawPatchPreset kOstraFactoryPresets[kNumOstraFactoryPresets] = {\n")
    for design, name in zip(designs.RAW, raw_names):
        if design is None:
            image = designs.FOLLOW_IMAGE
            out.append("    // Follow!: the historic image, kept byte for byte.\n")
        else:
            image = raw_image(name, resolve(design))
            note = " (loaded through its override list)" if name in designs.OVERRIDES else ""
            out.append("    %s%s\n" % (intent_comment(design), note))
        out.append("    { %s, \"Corvanta\", %s,\n      {\n" % (c_string(name), c_string(name.lower())))
        for start in range(0, 92, 16):
            out.append("          " + ", ".join(str(b) for b in image[start:start + 16]) + ",\n")
        out.append("      } },\n")
    out.append("};\n\n} // namespace nimbra\n")
    write("OstraFactoryPresets.cpp", "".join(out))

    ids = sorted_ids()

    # Override lists.
    by_name = {d["name"]: d for d in designs.RAW if d is not None}
    out = [header(["Parameter lists that replace the conversion of eleven raw patch images, matched by",
                   "name in this order. Each lists every parameter except the two filter depths in",
                   "byte order of the ID, then the depths (\"ElectroB\" carries only the envelope depth)."])]
    arrays = []
    for k, name in enumerate(designs.OVERRIDES):
        design = by_name[name]
        values = resolve(design)
        tail = ["filter.ostra_env"] if name == "ElectroB" else list(DEPTHS)
        arrays.append("%s\nconst ApvtsFactoryParam kHaldenOverrideParams%d[] = {\n%s\n};\n"
                      % (intent_comment(design), k, "\n".join(pair_lines(values, ids + tail))))
    out.append("\n".join(arrays))
    out.append("\nconst FactoryParamPreset kHaldenFactoryOverrides[kNumHaldenFactoryOverrides] = {\n")
    for k, name in enumerate(designs.OVERRIDES):
        out.append("    { %s, \"\", kHaldenOverrideParams%d, std::size (kHaldenOverrideParams%d) },\n"
                   % (c_string(name), k, k))
    out.append("};\n\n} // namespace nimbra\n")
    write("HaldenFactoryOverrides.cpp", "".join(out).replace("#include \"processor/FactoryCatalogues.h\"\n",
                                                             "#include \"processor/FactoryCatalogues.h\"\n\n#include <iterator>\n"))

    # Parameter-list programs.
    out = [header(["Programs 51-75: every parameter except the two filter depths, in byte order of the ID."])]
    arrays = []
    for k, design in enumerate(designs.LISTS):
        values = resolve(design)
        arrays.append("%s\nconst ApvtsFactoryParam kUserFactoryParams%d[] = {\n%s\n};\n"
                      % (intent_comment(design), k, "\n".join(pair_lines(values, ids))))
    out.append("\n".join(arrays))
    out.append("\nconst FactoryParamPreset kUserFactoryPresets[kNumUserFactoryPresets] = {\n")
    for k, design in enumerate(designs.LISTS):
        out.append("    { %s, \"\", kUserFactoryParams%d, std::size (kUserFactoryParams%d) },\n"
                   % (c_string(design["name"]), k, k))
    out.append("};\n\n} // namespace nimbra\n")
    write("UserFactoryPresets.cpp", "".join(out).replace("#include \"processor/FactoryCatalogues.h\"\n",
                                                         "#include \"processor/FactoryCatalogues.h\"\n\n#include <iterator>\n"))


if __name__ == "__main__":
    generate()
