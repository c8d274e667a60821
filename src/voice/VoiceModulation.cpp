// The voice's control block: envelopes, modulation operators, the
// twelve-slot matrix, the VCA level, the filter offsets, the envelope times
// and the pitch of each oscillator.

#include "voice/ModulationOperator.h"
#include "voice/OscillatorShape.h"
#include "voice/Part.h"
#include "voice/Voice.h"

namespace ostra {

namespace {

constexpr int kDestinationMax = 16383;
// Bipolar destinations (the VCO offsets, "Attack" and the LFO rates) rest at this midpoint of the
// 14-bit range.
constexpr int kDestinationCentre = 8192;
// "Trig Env 1/2" above this value start the envelope (rising edge).
constexpr int kTriggerThreshold = 6000;
// A VCA amount that passes the source unchanged.
constexpr int kVcaFullAmount = 63;
// Range byte handed to the oscillators: patch range + 24.
constexpr int kRangeOffset = 24;
// Time values of the envelope/portamento table.
constexpr int kMaxTimeValue = 127;

// Arithmetic right shift, rounding towards minus infinity.
inline int32_t Sar(int32_t x, int n) { return x >= 0 ? (x >> n) : ~((~x) >> n); }

// Values below 0 or above 16383 are pinned; for example, a byte of 200 shifted by 7 gives 25600
// and becomes 16383.
inline uint16_t Clamp14(int32_t x) {
  return static_cast<uint16_t>(x < 0 ? 0 : (x > kDestinationMax ? kDestinationMax : x));
}

// Sources centred on 128 when the matrix scales them.
inline bool IsBipolarSource(uint8_t source) {
  // These sources rest at 128, so the matrix scales s - 128 and they can move a destination down
  // as well as up; every other source only adds in the direction of the amount.
  return source == kSourceLfo1 || source == kSourceLfo2 ||
         source == kSourcePitchBend || source == kSourceNote ||
         source == kSourceAudio;
}

}  // namespace

void Voice::RebuildDestinations() {
  const Patch& patch = part_->patch();
  uint16_t* d = destination_values_;
  d[kDestinationFilterCutoff] = Clamp14(patch.filterCutoff << 7);
  d[kDestinationVca] = 0;  // the VCA is multiplicative: vca_level_
  d[kDestinationTimbre1] = Clamp14(patch.osc1Parameter << 7);
  d[kDestinationTimbre2] = Clamp14(patch.osc2Parameter << 7);
  d[kDestinationVco1] = kDestinationCentre;
  d[kDestinationVco2] = kDestinationCentre;
  d[kDestinationVcoCoarse] = kDestinationCentre;
  d[kDestinationVcoFine] = kDestinationCentre;
  d[kDestinationMixBalance] = Clamp14(patch.mixBalance << 8);
  d[kDestinationMixNoise] = Clamp14(patch.mixNoiseLevel << 8);
  d[kDestinationMixSub] = Clamp14(patch.mixSubLevel << 8);
  d[kDestinationFilterResonance] = Clamp14(patch.filterResonance << 8);
  // Cv1 and Cv2 take their patch values only when an expansion is selected; otherwise they start
  // at 0.
  if (part_->system_settings().expansionSelector != 0) {
    d[kDestinationCv1] = Clamp14(patch.expansionA << 7);
    d[kDestinationCv2] = Clamp14(patch.expansionB << 8);
  } else {
    d[kDestinationCv1] = 0;
    d[kDestinationCv2] = 0;
  }
  d[kDestinationAttack] = kDestinationCentre;
  d[kDestinationLfo1Rate] = kDestinationCentre;
  d[kDestinationLfo2Rate] = kDestinationCentre;
  d[kDestinationTriggerEnv1] = 0;
  d[kDestinationTriggerEnv2] = 0;
  for (int e = 0; e < kNumEnvelopes; ++e) {
    const EnvelopeSettings& settings = patch.envelope[e];
    // Each envelope's four times sit in consecutive destinations starting at
    // kDestinationEnv1Attack, with envelope 2 directly after envelope 1.
    uint16_t* times = d + kDestinationEnv1Attack + 4 * e;
    times[0] = Clamp14(settings.attack << 7);
    times[1] = Clamp14(settings.decay << 7);
    times[2] = Clamp14(settings.sustain << 7);
    times[3] = Clamp14(settings.release << 7);
  }
}

void Voice::ApplySlot(uint8_t source, uint8_t destination, int amount) {
  if (source >= kNumModulationSources || destination >= kNumModulationDestinations) {
    return;
  }
  int s = source_values_[source];
  // A VCA slot never adds; it multiplies vca_level_, so several VCA slots compound. A negative
  // amount inverts the source, amount 63 uses it as it is, and a smaller amount blends it towards
  // 255 with factor 4 · amount; amount 32 with source 0 gives (127 · 255) >> 8 = 126, about half
  // volume.
  if (destination == kDestinationVca) {
    int a = amount;
    if (a < 0) {
      a = -a;
      s = 255 - s;
    }
    if (a != kVcaFullAmount) {
      const int factor = (4 * a) & 0xFF;
      s = (s * factor + (255 - factor) * 255) >> 8;
    }
    vca_level_ = static_cast<uint8_t>((vca_level_ * s) >> 8);
    return;
  }
  // The flag is set for any non-zero amount, whatever the source value, and this is what makes
  // NoteOn skip note triggers for that envelope.
  if (amount != 0) {
    if (destination == kDestinationTriggerEnv1) {
      envelope_trigger_routed_[0] = 1;
    } else if (destination == kDestinationTriggerEnv2) {
      envelope_trigger_routed_[1] = 1;
    }
  }
  // For example, amount 10 with LFO 1 at 200 adds 10 · 72 = 720, while "Env 1" at 200 adds 2000.
  const int scaled = amount * (IsBipolarSource(source) ? s - 128 : s);
  destination_values_[destination] =
      Clamp14(static_cast<int32_t>(destination_values_[destination]) + scaled);
}

void Voice::ProcessControlBlock() {
  const Patch& patch = part_->patch();

  // 1. Envelopes.
  source_values_[kSourceEnv1] = envelope_[0].Advance();
  source_values_[kSourceEnv2] = envelope_[1].Advance();

  // 2. "Note" (twice the note number); "Gate" is kept by NoteOn/Release.
  source_values_[kSourceNote] = static_cast<uint8_t>(current_pitch_ >> 6);
  source_values_[kSourceAudio] = audio_sample_;

  // 3. Operators; operator 2 sees this block's "Op 1".
  for (int i = 0; i < kNumModulationOperators; ++i) {
    const ModulationOperator& op = patch.modulationOperator[i];
    // An operand index beyond the sources reads as 0, and each operator also receives its own
    // output from the previous block.
    const uint8_t a = op.operand[0] < kNumModulationSources ? source_values_[op.operand[0]] : 0;
    const uint8_t b = op.operand[1] < kNumModulationSources ? source_values_[op.operand[1]] : 0;
    uint8_t& out = source_values_[kSourceOp1 + i];
    out = EvaluateModulationOperator(op.kind, a, b, out);
  }

  // 4. VCA and destination bases.
  vca_level_ = midi_volume_;
  RebuildDestinations();

  // 5. The matrix: each slot's result is clamped before the next slot.
  envelope_trigger_routed_[0] = 0;
  envelope_trigger_routed_[1] = 0;
  // Every slot except the last adds its amount as it is; the last one is scaled by the mod wheel
  // below.
  for (int i = 0; i < kNumModulationSlots - 1; ++i) {
    const ModulationSlot& slot = patch.modulation[i];
    if (slot.amount != 0) {
      ApplySlot(slot.source, slot.destination, slot.amount);
    }
  }
  const ModulationSlot& wheel_slot = patch.modulation[kNumModulationSlots - 1];
  if (wheel_slot.amount != 0) {
    // The amount is scaled by wheel / 256, rounding down: amount 40 at wheel 128 gives 20, amount
    // -40 gives -20, and amount -1 at wheel 1 gives -1.
    const int scaled = Sar(wheel_slot.amount * source_values_[kSourceModWheel], 8);
    ApplySlot(wheel_slot.source, wheel_slot.destination, scaled);
  }

  // 6. Filter offsets for the engine.
  cutoff_offset_ = static_cast<int16_t>(
      destination_values_[kDestinationFilterCutoff] - (patch.filterCutoff << 7));
  resonance_offset_ = static_cast<int16_t>(
      destination_values_[kDestinationFilterResonance] - (patch.filterResonance << 8));

  // 7. Envelope triggers from the matrix, on the rising edge.
  for (int e = 0; e < kNumEnvelopes; ++e) {
    // An envelope starts only when the value crosses above 6000, and it must fall to 6000 or below
    // before it can start again.
    if (destination_values_[kDestinationTriggerEnv1 + e] > kTriggerThreshold) {
      if (!envelope_trigger_edge_[e]) {
        envelope_[e].Attack();
        envelope_trigger_edge_[e] = 1;
      }
    } else {
      envelope_trigger_edge_[e] = 0;
    }
  }

  // 8. Oscillator parameters and ranges; LFO rate modulation.
  Oscillator& osc1 = part_->oscillator(0);
  Oscillator& osc2 = part_->oscillator(1);
  // Shifting by 7 turns the 14-bit value back into a byte, so 8192 becomes 64.
  osc1.set_parameter(static_cast<uint8_t>(destination_values_[kDestinationTimbre1] >> 7));
  osc1.set_range(static_cast<uint8_t>(patch.osc1Range + kRangeOffset));
  osc2.set_parameter(static_cast<uint8_t>(destination_values_[kDestinationTimbre2] >> 7));
  osc2.set_range(static_cast<uint8_t>(patch.osc2Range + kRangeOffset));
  for (int i = 0; i < Part::kNumLfos; ++i) {
    lfo_rate_modulation_[i] =
        static_cast<uint8_t>(destination_values_[kDestinationLfo1Rate + i] >> 8);
  }

  // 9. Envelope times for the next block.
  UpdateEnvelopeTimes();
}

void Voice::UpdateEnvelopeTimes() {
  // Positive "Attack" modulation shortens both attacks.
  const int a = static_cast<int8_t>(
      static_cast<uint8_t>((destination_values_[kDestinationAttack] >> 7) * 2 - 128));
  // The value a runs from -128 (destination 0) through 0 at rest (8192) up to 126 (16383); for
  // example, 12800 gives 100 · 2 - 128 = 72, so an attack of 80 becomes 8.
  for (int e = 0; e < kNumEnvelopes; ++e) {
    const uint16_t* times = destination_values_ + kDestinationEnv1Attack + 4 * e;
    int attack = (times[0] >> 7) - a;
    // The attack is kept within the 127 table entries so that strong negative modulation cannot
    // run past the slowest time.
    attack = attack < 0 ? 0 : (attack > kMaxTimeValue ? kMaxTimeValue : attack);
    envelope_[e].SetTimes(static_cast<uint8_t>(attack),
                          static_cast<uint8_t>(times[1] >> 7),
                          static_cast<uint8_t>(times[2] >> 7),
                          static_cast<uint8_t>(times[3] >> 7));
  }
}

int16_t Voice::OscillatorPitch(int oscillator) const {
  const Patch& patch = part_->patch();
  const SystemSettings& system = part_->system_settings();
  const int32_t current = current_pitch_;

  // Across the full destination range, coarse moves the pitch by about ±512 (4 semitones) and fine
  // by about ±64 (half a semitone), both rounding down.
  int32_t base = current + system.fineTuning +
                 Sar(destination_values_[kDestinationVcoCoarse] - kDestinationCentre, 4) +
                 Sar(destination_values_[kDestinationVcoFine] - kDestinationCentre, 7);
  const uint16_t duo = part_->duo_pitch();
  // On oscillator 1 only, Duo replaces the glide pitch with the part's Duo pitch and keeps every
  // other offset; a Duo pitch of 0 leaves the glide pitch in place.
  if (oscillator == 0 && patch.mixOperator == kOperatorDuo && duo != 0) {
    base += duo - current;
  }

  const uint8_t shape = oscillator == 0 ? patch.osc1Shape : patch.osc2Shape;
  const int range = oscillator == 0 ? patch.osc1Range : patch.osc2Range;
  // Range (skipped for Linear FM) and octave are counted in semitones and wrap as a signed byte
  // before the scaling to 1/128 semitone; range 12 with octave -1 gives 0.
  const int8_t transposition = static_cast<int8_t>(static_cast<uint8_t>(
      (shape == kShapeLinearFm ? 0 : range) + 12 * system.octave));
  int32_t pitch = base + 128 * transposition;
  if (oscillator == 1) {
    pitch += patch.osc2Detune;
  }
  // "VCO 1" and "VCO 2" move the pitch by up to about ±2048, which is 16 semitones.
  pitch += Sar(destination_values_[kDestinationVco1 + oscillator] - kDestinationCentre, 2);
  return static_cast<int16_t>(static_cast<uint16_t>(pitch));
}

}  // namespace ostra
