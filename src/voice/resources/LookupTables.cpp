// The pointer tables through which the voice core reaches the lookup tables
// and the waveforms by number.

#include "voice/resources/Resources.h"

namespace ostra {

namespace {

// The scale and groove tables hold signed 16-bit values; the pointer table
// lists them as their unsigned counterpart, which may alias them.
const uint16_t* AsU16(const int16_t* table) {
  // Only reinterprets the pointer; ScaleTable and GrooveTable cast it back so the elements are
  // read as signed again.
  return reinterpret_cast<const uint16_t*>(table);
}

// Lets the signed formant tables sit in the unsigned waveform_table.
const uint8_t* AsU8(const int8_t* table) {
  return reinterpret_cast<const uint8_t*>(table);
}

}  // namespace

// The order must match the kLookup* slots: four increment tables at 0 to 3, the 32 scales from 4
// so that tuning t sits at slot t + 3, the arpeggiator patterns at 36 and the six grooves from 37,
// 43 entries in all.
const uint16_t* const lookup_table_table[kLookupTableTableSize] = {
    lut_res_lfo_increments,
    lut_res_env_portamento_increments,
    lut_res_oscillator_increments,
    lut_res_fm_frequency_ratios,
    // Tuning values 1 ... 32.
    AsU16(lut_res_scale_just),
    AsU16(lut_res_scale_pythagorean),
    AsU16(lut_res_scale_1_4_eb),
    AsU16(lut_res_scale_1_4_e),
    AsU16(lut_res_scale_1_4_ea),
    AsU16(lut_res_scale_bhairav),
    AsU16(lut_res_scale_gunakri),
    AsU16(lut_res_scale_marwa),
    AsU16(lut_res_scale_shree),
    AsU16(lut_res_scale_purvi),
    AsU16(lut_res_scale_bilawal),
    AsU16(lut_res_scale_yaman),
    AsU16(lut_res_scale_kafi),
    AsU16(lut_res_scale_bhimpalasree),
    AsU16(lut_res_scale_darbari),
    AsU16(lut_res_scale_kafi),
    AsU16(lut_res_scale_rageshree),
    AsU16(lut_res_scale_khamaj),
    AsU16(lut_res_scale_mimal),
    AsU16(lut_res_scale_parameshwari),
    AsU16(lut_res_scale_rangeshwari),
    AsU16(lut_res_scale_gangeshwari),
    AsU16(lut_res_scale_kameshwari),
    AsU16(lut_res_scale_palas_kafi),
    AsU16(lut_res_scale_natbhairav),
    AsU16(lut_res_scale_m_kauns),
    AsU16(lut_res_scale_bairagi),
    AsU16(lut_res_scale_b_todi),
    AsU16(lut_res_scale_chandradeep),
    AsU16(lut_res_scale_kaushik_todi),
    AsU16(lut_res_scale_jogeshwari),
    AsU16(lut_res_scale_yaman),
    lut_res_arpeggiator_patterns,
    // Groove templates 0 ... 5.
    AsU16(lut_res_groove_swing),
    AsU16(lut_res_groove_shuffle),
    AsU16(lut_res_groove_push),
    AsU16(lut_res_groove_lag),
    AsU16(lut_res_groove_human),
    AsU16(lut_res_groove_monkey),
};

// The order must match the kWaveform* slots; each band-limited family is followed by the sine,
// which is where the renderers' zone clamping ends up.
const uint8_t* const waveform_table[kWaveformTableSize] = {
    AsU8(wav_res_formant_sine),
    AsU8(wav_res_formant_square),
    wav_res_sine,
    wav_res_bandlimited_square_0,
    wav_res_bandlimited_square_1,
    wav_res_bandlimited_square_2,
    wav_res_bandlimited_square_3,
    wav_res_bandlimited_square_4,
    wav_res_bandlimited_square_5,
    wav_res_sine,
    wav_res_bandlimited_saw_0,
    wav_res_bandlimited_saw_1,
    wav_res_bandlimited_saw_2,
    wav_res_bandlimited_saw_3,
    wav_res_bandlimited_saw_4,
    wav_res_bandlimited_saw_5,
    wav_res_sine,
    wav_res_bandlimited_triangle_0,
    wav_res_bandlimited_triangle_0,
    wav_res_bandlimited_triangle_0,
    wav_res_bandlimited_triangle_3,
    wav_res_bandlimited_triangle_4,
    wav_res_bandlimited_triangle_5,
    wav_res_sine,
    wav_res_vowel_data,
    wav_res_distortion,
    wav_res_env_expo,
    wav_res_linearisation,
    wav_res_waves,
    wav_res_wavetables,
    wav_res_version,
};

// Tuning 0 and values above 32 give nullptr; tuning 1 reads slot 4 (just) and tuning 32 reads slot
// 35. The cast undoes AsU16.
const int16_t* ScaleTable(uint8_t tuning) {
  if (tuning < 1 || tuning > kNumScales) {
    return nullptr;
  }
  return reinterpret_cast<const int16_t*>(lookup_table_table[kLookupScaleBase + tuning - 1]);
}

// Template 0 reads slot 37 (swing) and template 5 reads slot 42 (monkey); 6 and above give
// nullptr. Being unsigned, the argument cannot go below 0.
const int16_t* GrooveTable(uint8_t groove_template) {
  if (groove_template >= kNumGrooveTemplates) {
    return nullptr;
  }
  return reinterpret_cast<const int16_t*>(lookup_table_table[kLookupGrooveBase + groove_template]);
}

}  // namespace ostra
