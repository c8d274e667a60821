// Table-reading models: the band-limited "Analog" shapes, the pulse-width
// variant of the square, the wavetable banks and the RAM wavetable.

#include "voice/Oscillator.h"
#include "voice/oscillator/Arithmetic.h"
#include "voice/resources/Resources.h"

namespace ostra {

namespace {

// Clamps zone indices to the last table of a family.
inline uint8_t Min(uint8_t a, uint8_t b) { return a < b ? a : b; }

}  // namespace

// Plays the band-limited square, the triangle or, for any other shape, the saw, crossfading the
// tables of two neighbouring pitch zones.
void Oscillator::RenderSimpleWavetable(uint8_t* buffer) {
  uint8_t* const sync_out = SyncOut();
  int family = kWaveformSawBase;
  if (shape_ == kShapeAnalogSquare) {
    family = kWaveformSquareBase;
  } else if (shape_ == kShapeAnalogTriangle) {
    family = kWaveformTriangleBase;
  }
  // Zones span 16 notes from note 12: note 70 gives position 58, zone 3, and xfade 160 between the
  // tables of zones 3 and 4.
  const uint8_t position = static_cast<uint8_t>(note_ - 12);
  const uint8_t zone = position >> 4;
  const uint8_t xfade = static_cast<uint8_t>((position & 15) << 4);
  // Zone 6 is the slot after each family, which is the sine, so the highest zones fade into a
  // sine.
  const uint8_t* a = waveform_table[family + Min(zone, 6)];
  const uint8_t* b = waveform_table[family + Min(static_cast<uint8_t>(zone + 1), 6)];

  const uint8_t floor = parameter_;
  // The parameter lifts the bottom of the wave; the saw keeps some slope.
  const bool saw = family == kWaveformSawBase;
  const uint8_t floor_saw_offset = floor >> 1;

  for (int j = 0; j < kBlockSize; ++j) {
    sync_out[j] = Advance(sync_in_[j]);
    // Bits 16 to 23 pick one of 256 samples, and bits 8 to 15 are the fraction towards the next
    // sample.
    const uint8_t i = static_cast<uint8_t>(phase_ >> 16);
    const uint8_t f = static_cast<uint8_t>(phase_ >> 8);
    uint8_t s = Crossfade(Interpolate(a, i, f), Interpolate(b, i, f), xfade);
    if (s < floor) {
      // With floor 100, a saw sample of 40 becomes 90 and keeps its slope, while squares and
      // triangles are flattened at 100.
      s = saw ? static_cast<uint8_t>(s + floor_saw_offset) : floor;
    }
    buffer[j] = s;
  }
}

void Oscillator::RenderPulseWidthModulation(uint8_t* buffer) {
  uint8_t* const sync_out = SyncOut();
  const uint8_t position = static_cast<uint8_t>(note_ - 12);
  const uint8_t zone = position >> 4;
  const uint8_t xfade = static_cast<uint8_t>((position & 15) << 4);
  const uint8_t* a = waveform_table[kWaveformPwmSawBase + Min(zone, 5)];
  const uint8_t* b = waveform_table[kWaveformPwmSawBase + Min(static_cast<uint8_t>(zone + 1), 5)];

  // Offset of the second saw: parameter 0 puts it half a cycle away, and 64 gives 0xC000, three
  // quarters of a cycle.
  const uint16_t width = static_cast<uint16_t>(0x8000 + parameter_ * 256);
  // Amplitude: lower for wider settings, and pulled towards 102 for high
  // notes.
  uint32_t scale = 192 - (parameter_ >> 1);
  // Above note 64, n4 is note * 4 modulo 256: note 96 gives 128, and the two blends take a scale
  // of 192 to 146, then to 123.
  if (note_ > 64) {
    const uint32_t n4 = static_cast<uint8_t>(note_ * 4);
    scale = (scale * (255 - n4) + n4 * 102) >> 8;
    scale = (scale * (255 - n4) + n4 * 102) >> 8;
  }
  auto saw = [&](uint16_t x) -> uint8_t {
    const uint8_t i = static_cast<uint8_t>(x >> 8);
    const uint8_t f = static_cast<uint8_t>(x);
    const uint8_t s = Crossfade(Interpolate(a, i, f), Interpolate(b, i, f), xfade);
    return static_cast<uint8_t>((s * scale) >> 8);
  };

  // Half rate: two saws a width apart, subtracted, each value played twice.
  const uint32_t doubled = (increment_ * 2) & kPhaseMask;
  for (int j = 0; j < kBlockSize; j += 2) {
    const uint32_t sum = phase_ + doubled;
    // Bits 24 and up of the sum flag the first sample of each pair; the second sample never
    // carries sync.
    sync_out[j] = static_cast<uint8_t>(sum >> 24);
    sync_out[j + 1] = 0;
    phase_ = (sync_in_[j] || sync_in_[j + 1]) ? 0 : (sum & kPhaseMask);
    const uint16_t phi = phase_hi();
    const uint16_t psi = static_cast<uint16_t>(phi + width);
    // The difference of two offset saws gives a pulse whose duty follows width; the result wraps
    // modulo 256.
    const uint8_t s = static_cast<uint8_t>(saw(phi) - 128 - saw(psi));
    buffer[j] = s;
    buffer[j + 1] = s;
  }
}

// Crossfades two waves of a wav_res_wavetables bank chosen by shape; the modulo keeps the bank
// among the 18.
void Oscillator::RenderInterpolatedWavetable(uint8_t* buffer) {
  uint8_t* const sync_out = SyncOut();
  const uint8_t bank_index = shape_ >= kShapeWavetable9
                                 ? static_cast<uint8_t>(shape_ - kShapeWavetable9 + 8)
                                 : static_cast<uint8_t>(shape_ - kShapeWavetable1);
  const uint8_t* bank = wav_res_wavetables + (bank_index % kNumWavetableBanks) * kWavetableBankSize;
  // Byte 0 is the segment count: parameter 70 doubles to 140, and 140 times 16 is 2240, so segment
  // 8 and balance 192 blend bank[9] towards bank[10].
  const uint16_t x = static_cast<uint16_t>(static_cast<uint8_t>(parameter_ * 2) * bank[0]);
  const uint8_t segment = static_cast<uint8_t>(x >> 8);
  const uint8_t balance = static_cast<uint8_t>(x);
  const uint8_t* a = wav_res_waves + bank[1 + segment] * kWaveSize;
  const uint8_t* b = wav_res_waves + bank[2 + segment] * kWaveSize;
  const uint8_t balance_b = balance & 0xFE;

  for (int j = 0; j < kBlockSize; ++j) {
    sync_out[j] = Advance(sync_in_[j]);
    const uint16_t h = phase_hi();
    // Waves hold 128 samples plus a closing one, so bits 9 to 15 index them and bits 1 to 8 give
    // the fraction.
    const uint8_t i = static_cast<uint8_t>(h >> 9);
    const uint8_t f = static_cast<uint8_t>(h >> 1);
    buffer[j] = static_cast<uint8_t>(
        (Interpolate(a, i, f) * (255 - balance) + Interpolate(b, i, f) * balance_b) >> 8);
  }
}

// Crossfades neighbouring waves of the part's user wavetable; from zone 7 up both reads use the
// same wave, so nothing past the eighth wave is read.
void Oscillator::RenderSweepingWavetableRam(uint8_t* buffer) {
  uint8_t* const sync_out = SyncOut();
  const uint8_t zone = parameter_ >> 4;
  const uint8_t balance = static_cast<uint8_t>((parameter_ & 15) << 4);
  const uint8_t* a = user_wavetable_ + (zone & 7) * kWaveSize;
  const uint8_t* b = zone >= 7 ? a : a + kWaveSize;

  for (int j = 0; j < kBlockSize; ++j) {
    sync_out[j] = Advance(sync_in_[j]);
    const uint16_t h = phase_hi();
    const uint8_t i = static_cast<uint8_t>(h >> 9);
    const uint8_t f = static_cast<uint8_t>(h >> 1);
    buffer[j] = Crossfade(Interpolate(a, i, f), Interpolate(b, i, f), balance);
  }
}

}  // namespace ostra
