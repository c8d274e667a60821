// Tuning scales: pitch offset in 1/128 semitone added to note * 128, by
// note mod 12 (0 = C). kNoteOutsideScale marks a note the scale leaves out.
// The just and Pythagorean rows hold the deviation of each interval from
// equal temperament; the raga rows list only the notes of the raga.

#include "voice/resources/Resources.h"

namespace ostra {

namespace {
// Short name for kNoteOutsideScale so the rows stay aligned; any note mod 12 that holds it is left
// out of the scale.
constexpr int16_t X = kNoteOutsideScale;
}  // namespace

// Entries are in 1/128 semitone, so the just major third at index 4, -17, lowers E by about 13
// cents.
const int16_t lut_res_scale_just[kScaleSize] = {0, 15, 5, 20, -17, -2, -12, 2, 17, -20, -5, -15};
const int16_t lut_res_scale_pythagorean[kScaleSize] = {0, 15, 5, -7, 10, -2, -12, 2, 17, -20, -5, 12};
// -64 is half a semitone, a quarter tone; this row lowers indices 4 and 11, the next row only 4,
// and the one after that 4 and 9.
const int16_t lut_res_scale_1_4_eb[kScaleSize] = {0, 0, 0, 0, -64, 0, 0, 0, 0, 0, 0, -64};
const int16_t lut_res_scale_1_4_e[kScaleSize] = {0, 0, 0, 0, -64, 0, 0, 0, 0, 0, 0, 0};
const int16_t lut_res_scale_1_4_ea[kScaleSize] = {0, 0, 0, 0, -64, 0, 0, 0, 0, -64, 0, 0};
// Every raga row keeps index 0 at 0, so C always sounds. Here note 61 (index 1) plays at 61 * 128
// - 12 = 7796, while note 62 (index 2) is outside the scale.
const int16_t lut_res_scale_bhairav[kScaleSize] = {0, -12, X, X, -17, -2, X, 2, -10, X, X, -15};
const int16_t lut_res_scale_gunakri[kScaleSize] = {0, 15, X, X, X, -2, X, 2, 17, X, X, X};
const int16_t lut_res_scale_marwa[kScaleSize] = {0, 15, X, X, -17, X, -12, X, X, -20, X, -15};
const int16_t lut_res_scale_shree[kScaleSize] = {0, -12, X, X, -17, X, -12, 2, -10, X, X, -15};
const int16_t lut_res_scale_purvi[kScaleSize] = {0, 15, X, X, -17, X, -12, 2, 17, X, X, -15};
const int16_t lut_res_scale_bilawal[kScaleSize] = {0, X, 5, X, -17, -2, X, 2, X, 7, X, -15};
// Rows differ in which notes they drop and how they shift the rest: yaman raises index 6 by 15 and
// drops index 5, where bilawal keeps index 5 at -2.
const int16_t lut_res_scale_yaman[kScaleSize] = {0, X, 5, X, 10, X, 15, 2, X, 7, X, 12};
const int16_t lut_res_scale_kafi[kScaleSize] = {0, X, -22, -7, X, -2, X, 2, X, -20, -5, X};
const int16_t lut_res_scale_bhimpalasree[kScaleSize] = {0, X, 5, 20, X, -2, X, 2, X, 7, 22, X};
const int16_t lut_res_scale_darbari[kScaleSize] = {0, X, 5, -7, X, -2, X, 2, -10, X, -5, X};
const int16_t lut_res_scale_rageshree[kScaleSize] = {0, X, 5, X, -17, -2, X, 2, X, -20, -5, X};
const int16_t lut_res_scale_khamaj[kScaleSize] = {0, X, 5, X, -17, -2, X, 2, X, 7, -5, 12};
const int16_t lut_res_scale_mimal[kScaleSize] = {0, X, 5, -7, X, -2, X, 2, X, -20, -5, -15};
const int16_t lut_res_scale_parameshwari[kScaleSize] = {0, -12, X, -7, X, -2, X, X, X, -20, -5, X};
const int16_t lut_res_scale_rangeshwari[kScaleSize] = {0, X, 5, -7, X, -2, X, 2, X, X, X, -15};
const int16_t lut_res_scale_gangeshwari[kScaleSize] = {0, X, X, X, -17, -2, X, 2, -10, X, -5, X};
const int16_t lut_res_scale_kameshwari[kScaleSize] = {0, X, 5, X, X, X, -12, 2, X, -20, -5, X};
const int16_t lut_res_scale_palas_kafi[kScaleSize] = {0, X, 5, -7, X, -2, X, 2, X, 7, -5, X};
const int16_t lut_res_scale_natbhairav[kScaleSize] = {0, X, 5, X, -17, -2, X, 2, -10, X, X, -15};
const int16_t lut_res_scale_m_kauns[kScaleSize] = {0, X, 5, X, 10, -2, X, X, -10, X, -5, X};
// Rows may leave out as many as seven notes: bairagi keeps only indices 0, 1, 5, 7 and 10.
const int16_t lut_res_scale_bairagi[kScaleSize] = {0, -12, X, X, X, -2, X, 2, X, X, -5, X};
const int16_t lut_res_scale_b_todi[kScaleSize] = {0, -12, X, -7, X, X, X, 2, X, X, -5, X};
const int16_t lut_res_scale_chandradeep[kScaleSize] = {0, X, X, -7, X, -2, X, 2, X, X, -5, X};
const int16_t lut_res_scale_kaushik_todi[kScaleSize] = {0, X, X, -7, X, -2, -12, X, -10, X, X, X};
const int16_t lut_res_scale_jogeshwari[kScaleSize] = {0, X, X, -7, -17, -2, X, X, X, -20, -5, X};

}  // namespace ostra
