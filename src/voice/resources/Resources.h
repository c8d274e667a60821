#pragma once

// Constant tables of the voice core: pitch, LFO, envelope and tempo
// increments, FM ratios, tuning scales, arpeggiator rhythms, groove templates,
// clock divisions, the Ping codes and the 8-bit waveforms. None of them changes
// at run time. The tables that follow a formula are written by the generators
// in tools/generators/ (see the note at the top of each .cpp file).

#include <cstddef>
#include <cstdint>

namespace ostra {

// ---------------------------------------------------------------------------
// Sizes and indices shared with the rest of the voice core.

constexpr int kOscillatorIncrementsSize = 97;       // 1/8 semitone steps above note 116
constexpr int kOscillatorIncrementsBasePitch = 14848;  // note 116 in 1/128 semitone
constexpr int kLfoIncrementsSize = 128;
constexpr int kEnvPortamentoIncrementsSize = 128;
constexpr int kTempoMin = 40;                        // BPM of entry 0
constexpr int kTempoMax = 240;                       // BPM of the last entry
constexpr int kTempoPhaseIncrementSize = kTempoMax - kTempoMin + 1;  // 201
constexpr int kFmFrequencyRatiosSize = 25;           // range -12 ... 12
constexpr int kScaleSize = 12;                       // one entry per note mod 12
constexpr int kNumScales = 32;                       // tuning values 1 ... 32
constexpr int16_t kNoteOutsideScale = 32767;         // marks a note a scale omits
constexpr int kNumArpeggiatorPatterns = 15;
constexpr int kNumGrooveTemplates = 6;
constexpr int kGrooveSize = 16;
constexpr int kNumClockDivisions = 12;
constexpr int kFourStepSequenceSize = 4;
constexpr int kEightStepSequenceSize = 8;

// Slots of lookup_table_table.
constexpr int kLookupLfoIncrements = 0;
constexpr int kLookupEnvPortamentoIncrements = 1;
constexpr int kLookupOscillatorIncrements = 2;
constexpr int kLookupFmFrequencyRatios = 3;
constexpr int kLookupScaleBase = 4;   // + tuning value - 1 (tuning 1 ... 32)
constexpr int kLookupArpeggiatorPatterns = 36;
constexpr int kLookupGrooveBase = 37;  // + groove template 0 ... 5
constexpr int kLookupTableTableSize = 43;

// Waveform sizes.
constexpr int kSineSize = 257;             // 256 + closing sample
constexpr int kBandLimitedSize = 257;      // 256 + closing sample
constexpr int kFormantTableSize = 256;     // 16 phases x 16 levels
constexpr int kNumVowels = 9;
constexpr int kVowelRecordSize = 7;        // F1 F2 F3 L1 L2 L3 noise
constexpr int kVowelDataSize = kNumVowels * kVowelRecordSize;  // 63
constexpr int kDistortionSize = 256;
constexpr int kEnvExpoSize = 257;
constexpr int kNumWaves = 127;
constexpr int kWaveSize = 129;             // 128 + closing sample equal to sample 0
constexpr int kWavesSize = kNumWaves * kWaveSize;  // 16383
constexpr int kNumWavetableBanks = 18;
constexpr int kWavetableBankSize = 18;     // byte 0 = segments, then wave numbers
constexpr int kWavetablesSize = kNumWavetableBanks * kWavetableBankSize;  // 324
constexpr int kLinearisationSize = 64;
constexpr int kVersionStampSize = 2;

// Slots of waveform_table. A band-limited family base plus a zone index
// selects a table; the slot after each family is the sine.
constexpr int kWaveformFormantSine = 0;
constexpr int kWaveformFormantSquare = 1;
constexpr int kWaveformSine = 2;
constexpr int kWaveformSquareBase = 3;     // square 0 ... 5, then sine at 9
constexpr int kWaveformSawBase = 10;       // saw 0 ... 5, then sine at 16
constexpr int kWaveformPwmSawBase = 11;    // saw 1 ... 5, then sine at 16
constexpr int kWaveformTriangleBase = 17;  // triangle 0, 0, 0, 3, 4, 5, then sine at 23
constexpr int kWaveformVowelData = 24;
constexpr int kWaveformDistortion = 25;
constexpr int kWaveformEnvExpo = 26;
constexpr int kWaveformLinearisation = 27;
constexpr int kWaveformWaves = 28;
constexpr int kWaveformWavetables = 29;
constexpr int kWaveformVersionStamp = 30;
constexpr int kWaveformTableSize = 31;

// The part's RAM wavetable ("User Wavetable"): 8 waves of 129 samples.
constexpr int kUserWavetableWaves = 8;
constexpr int kUserWavetableSize = kUserWavetableWaves * kWaveSize;  // 1032

// ---------------------------------------------------------------------------
// Increments.

// 16-bit phase increment per sample for pitches from note 116 upwards in
// 1/8 semitone steps (one octave plus the closing entry).
extern const uint16_t lut_res_oscillator_increments[kOscillatorIncrementsSize];
// 16-bit phase increment per control block for LFO rates 0 ... 127
// (1/16 Hz ... 100 Hz).
extern const uint16_t lut_res_lfo_increments[kLfoIncrementsSize];
// 16-bit phase increment per control block for envelope stages, the LFO
// fade-in and portamento, by time value 0 ... 127.
extern const uint16_t lut_res_env_portamento_increments[kEnvPortamentoIncrementsSize];
// 32-bit clock phase increment per control block at 24 ticks per quarter
// note, indexed by tempo - 40.
extern const uint32_t lut_res_tempo_phase_increment[kTempoPhaseIncrementSize];
// Modulator / carrier ratio in 1/256, indexed by range + 12.
extern const uint16_t lut_res_fm_frequency_ratios[kFmFrequencyRatiosSize];

// ---------------------------------------------------------------------------
// Tuning scales: pitch offset in 1/128 semitone by note mod 12, or
// kNoteOutsideScale.

extern const int16_t lut_res_scale_just[kScaleSize];
extern const int16_t lut_res_scale_pythagorean[kScaleSize];
extern const int16_t lut_res_scale_1_4_eb[kScaleSize];
extern const int16_t lut_res_scale_1_4_e[kScaleSize];
extern const int16_t lut_res_scale_1_4_ea[kScaleSize];
extern const int16_t lut_res_scale_bhairav[kScaleSize];
extern const int16_t lut_res_scale_gunakri[kScaleSize];
extern const int16_t lut_res_scale_marwa[kScaleSize];
extern const int16_t lut_res_scale_shree[kScaleSize];
extern const int16_t lut_res_scale_purvi[kScaleSize];
extern const int16_t lut_res_scale_bilawal[kScaleSize];
extern const int16_t lut_res_scale_yaman[kScaleSize];
extern const int16_t lut_res_scale_kafi[kScaleSize];
extern const int16_t lut_res_scale_bhimpalasree[kScaleSize];
extern const int16_t lut_res_scale_darbari[kScaleSize];
extern const int16_t lut_res_scale_rageshree[kScaleSize];
extern const int16_t lut_res_scale_khamaj[kScaleSize];
extern const int16_t lut_res_scale_mimal[kScaleSize];
extern const int16_t lut_res_scale_parameshwari[kScaleSize];
extern const int16_t lut_res_scale_rangeshwari[kScaleSize];
extern const int16_t lut_res_scale_gangeshwari[kScaleSize];
extern const int16_t lut_res_scale_kameshwari[kScaleSize];
extern const int16_t lut_res_scale_palas_kafi[kScaleSize];
extern const int16_t lut_res_scale_natbhairav[kScaleSize];
extern const int16_t lut_res_scale_m_kauns[kScaleSize];
extern const int16_t lut_res_scale_bairagi[kScaleSize];
extern const int16_t lut_res_scale_b_todi[kScaleSize];
extern const int16_t lut_res_scale_chandradeep[kScaleSize];
extern const int16_t lut_res_scale_kaushik_todi[kScaleSize];
extern const int16_t lut_res_scale_jogeshwari[kScaleSize];

// ---------------------------------------------------------------------------
// Rhythm tables.

// Bit s set = step s of the arpeggiator sounds, by pattern 0 ... 14.
extern const uint16_t lut_res_arpeggiator_patterns[kNumArpeggiatorPatterns];

// Groove templates 0 ... 5: timing offsets by step. Only the low byte is
// used, read as a signed 8-bit value.
extern const int16_t lut_res_groove_swing[kGrooveSize];
extern const int16_t lut_res_groove_shuffle[kGrooveSize];
extern const int16_t lut_res_groove_push[kGrooveSize];
extern const int16_t lut_res_groove_lag[kGrooveSize];
extern const int16_t lut_res_groove_human[kGrooveSize];
extern const int16_t lut_res_groove_monkey[kGrooveSize];

// Clock ticks per step by clock division 0 ... 11 ("1/1" ... "1/64").
extern const uint8_t clock_divisions[kNumClockDivisions];

// Ping operator codes by note counter mod 4 and mod 8.
extern const uint8_t four_step_sequence[kFourStepSequenceSize];
extern const uint8_t eight_step_sequence[kEightStepSequenceSize];

// The 43 lookup tables by slot (kLookup* above). The scale and groove
// tables hold signed values; read them through ScaleTable / GrooveTable or
// convert the element to int16_t.
extern const uint16_t* const lookup_table_table[kLookupTableTableSize];

// Scale of tuning value 1 ... 32 (the same pointer as in lookup_table_table);
// nullptr for 0 (equal temperament) and for values above 32.
const int16_t* ScaleTable(uint8_t tuning);
// Groove table of template 0 ... 5; nullptr for other values.
const int16_t* GrooveTable(uint8_t groove_template);

// ---------------------------------------------------------------------------
// Waveforms. Unsigned 8-bit samples with 128 as centre unless stated.

// One raised-cosine cycle starting at its minimum, plus the closing sample.
extern const uint8_t wav_res_sine[kSineSize];

// Band-limited sawtooth, square and triangle cycles for the pitch zones:
// tables 0-2 full band, 3 up to harmonic 52, 4 up to 21, 5 up to 8. The
// triangles carry odd harmonics up to 9 (table 5 up to 7).
extern const uint8_t wav_res_bandlimited_saw_0[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_saw_1[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_saw_2[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_saw_3[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_saw_4[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_saw_5[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_square_0[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_square_1[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_square_2[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_square_3[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_square_4[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_square_5[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_triangle_0[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_triangle_3[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_triangle_4[kBandLimitedSize];
extern const uint8_t wav_res_bandlimited_triangle_5[kBandLimitedSize];

// Formant oscillators of the "Vowel" model, signed 8-bit, index
// phase * 16 + level (phase and level 0 ... 15).
extern const int8_t wav_res_formant_sine[kFormantTableSize];
extern const int8_t wav_res_formant_square[kFormantTableSize];

// 9 vowel records: formant 1-3 frequency values, formant 1-3 levels
// (0 ... 15), noise depth.
extern const uint8_t wav_res_vowel_data[kVowelDataSize];

// Soft-clipping transfer curve.
extern const uint8_t wav_res_distortion[kDistortionSize];

// Envelope segment curve, 0 ... 255, plus the closing sample.
extern const uint8_t wav_res_env_expo[kEnvExpoSize];

// 64-byte linearisation curve and 2-byte version stamp; only listed in
// waveform_table, nothing reads them.
extern const uint8_t wav_res_linearisation[kLinearisationSize];
extern const uint8_t wav_res_version[kVersionStampSize];

// 127 single-cycle waves of 129 samples; wave w starts at w * kWaveSize.
extern const uint8_t wav_res_waves[kWavesSize];

// 18 wavetable banks of 18 bytes: byte 0 = number of crossfade segments
// (16, 8 or 4), then segments + 1 wave numbers, the rest 0.
extern const uint8_t wav_res_wavetables[kWavetablesSize];

// The 31 waveforms by slot (kWaveform* above). The formant tables are signed.
extern const uint8_t* const waveform_table[kWaveformTableSize];

// Start of wave w (0 ... 126) in wav_res_waves.
inline const uint8_t* Wave(uint8_t w) {
  return wav_res_waves + static_cast<std::size_t>(w) * kWaveSize;
}

// Fills a part's 1032-byte user wavetable with the first 8 waves.
void ResetUserWavetable(uint8_t* user_wavetable);

}  // namespace ostra
