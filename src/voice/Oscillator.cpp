/*
 * Sets up an oscillator, converts pitch to a 24-bit phase increment and dispatches each block to a
 * model renderer chosen by shape. The conversion reads the increment table for the top octave,
 * interpolates linearly between entries and halves the result once per octave below the table's
 * base. Detached sync inputs read one shared all-zero block. A null user wavetable falls back to
 * the constant wave resource.
 */
#include "voice/Oscillator.h"

#include "voice/resources/Resources.h"

namespace ostra {

namespace {

// Read by an oscillator whose sync input is not attached.
const uint8_t kNoSync[Oscillator::kBlockSize] = {};

constexpr int16_t kHighestPitch = 16383;
constexpr int16_t kOctave = 1536;          // 12 semitones in 1/128 semitone
constexpr uint8_t kLowestNote = 12;

}  // namespace

Oscillator::Oscillator()
    : user_wavetable_(wav_res_waves),
      sync_in_(kNoSync) {
  Init();
}

void Oscillator::Init() {
  phase_ = 0;
  increment_ = 0;
  shape_ = kShapeNone;
  parameter_ = 0;
  range_ = 24;
  note_ = kLowestNote;
  state_ = ModelState{};
  // Init zeroes all model registers, then gives the noise register and the seed fixed non-zero
  // starting values.
  state_.lfsr = 1;
  state_.seed = 34;
}

void Oscillator::set_sync_in(const uint8_t* sync_in) {
  sync_in_ = sync_in ? sync_in : kNoSync;
}

void Oscillator::set_sync_out(uint8_t* sync_out) {
  sync_out_ = sync_out;
}

void Oscillator::set_user_wavetable(const uint8_t* user_wavetable) {
  user_wavetable_ = user_wavetable ? user_wavetable : wav_res_waves;
}

void Oscillator::PitchToIncrement(int16_t pitch, uint32_t* increment, uint8_t* note) {
  int32_t p = pitch;
  // Above the table, play lower octaves rather than wrapping around.
  while (p > kHighestPitch) {
    // Example: 16500 is folded once, by 1536, to 14964.
    p -= kOctave;
  }
  // The table covers the top octave; lower octaves halve the increment.
  int32_t offset = p - kOscillatorIncrementsBasePitch;
  int shifts = 0;
  while (offset < 0) {
    // Each octave below the table's base adds one right shift. Example: offset −100 becomes 1436
    // with one shift, which halves the increment.
    offset += kOctave;
    ++shifts;
  }
  const uint16_t* table = lut_res_oscillator_increments;
  // Entries are 16 steps of 1/128 semitone apart, and f is the 4-bit position between them.
  // (b−a)·f·16 >> 8 equals (b−a)·f/16; for example, a 1000, b 1016 and f 8 give 1008.
  const int32_t i = offset >> 4;
  const uint32_t f = offset & 15;
  const uint32_t a = table[i];
  const uint32_t b = table[i + 1];  // the table rises, so b >= a
  const uint32_t inc16 = static_cast<uint16_t>(a + (((b - a) * (f * 16)) >> 8));
  const uint32_t inc24 = inc16 << 8;
  *increment = shifts >= 24 ? 0 : (inc24 >> shifts);
  // The note is the semitone of the folded pitch, clamped up to 12. Example: pitch 7680 gives 60,
  // and negative pitches give 12.
  const int32_t n = p >> 7;
  *note = n < kLowestNote ? kLowestNote : static_cast<uint8_t>(n);
}

void Oscillator::Render(uint8_t* buffer) {
  switch (shape_) {
    case kShapeNone:
      RenderSilence(buffer);
      break;
    case kShapeAnalogSaw:
    case kShapeAnalogTriangle:
      RenderSimpleWavetable(buffer);
      break;
    case kShapeAnalogSquare:
      // Only width 0 uses the plain wavetable; any other parameter value takes the pulse-width
      // renderer.
      if (parameter_ == 0) {
        RenderSimpleWavetable(buffer);
      } else {
        RenderPulseWidthModulation(buffer);
      }
      break;
    case kShapeCzSaw:
      RenderCzSaw(buffer);
      break;
    case kShapeCzResonant:
    case kShapeCzTriangle:
    case kShapeCzSync:
      RenderCzReso(buffer);
      break;
    case kShapeCzPulse:
      RenderCzPulseReso(buffer);
      break;
    case kShapeQuadSawPad:
      RenderQuadSawPad(buffer);
      break;
    case kShapeLinearFm:
      RenderFm(buffer);
      break;
    case kShapeUserWavetable:
      RenderSweepingWavetableRam(buffer);
      break;
    case kShape8BitLand:
      RenderBitwise(buffer);
      break;
    case kShapeCrushedSine:
      RenderCrushedSine(buffer);
      break;
    case kShapeDirtyPwm:
      RenderDirtyPwm(buffer);
      break;
    case kShapeFilteredNoise:
      RenderFilteredNoise(buffer);
      break;
    case kShapeVowel:
      RenderVowel(buffer);
      break;
    default:
      // The wavetable shapes sit in two ranges split by the user wavetable and the 20–24 models.
      // Shape values past 34 render silence.
      if ((shape_ >= kShapeWavetable1 && shape_ <= kShapeWavetable8) ||
          (shape_ >= kShapeWavetable9 && shape_ <= kShapeWavetable18)) {
        RenderInterpolatedWavetable(buffer);
      } else {
        RenderSilence(buffer);
      }
      break;
  }
}

void Oscillator::RenderSilence(uint8_t* buffer) {
  for (int j = 0; j < kBlockSize; ++j) {
    // 128 is the midpoint of the unsigned 8-bit range, that is, silence.
    buffer[j] = 128;
  }
  ClearSyncOut();
}

void Oscillator::ClearSyncOut() {
  // SyncOut substitutes the scratch buffer when nothing is attached, so this loop always has a
  // 40-byte target.
  uint8_t* const sync_out = SyncOut();
  for (int j = 0; j < kBlockSize; ++j) {
    sync_out[j] = 0;
  }
}

}  // namespace ostra
