/*
 * Checks the lookups over the parameters table: a MIDI controller number or an image address maps
 * to the first row that names it, and unmatched values give -1. It also checks that every row's
 * address lies inside the 158-byte image and that its range is ordered. Signed rows are compared
 * as two's complement.
 */
#include <gtest/gtest.h>

#include "voice/ParameterDefinition.h"

namespace ostra {
namespace {

// Several controllers appear in more than one row, so each expected row is the lowest row that
// names the controller.
TEST(ParameterDefinition, ControllerLookupTakesTheFirstRowNamingIt) {
  const struct {
    uint8_t cc;
    int row;
    int address;
  } cases[] = {
      {14, 12, 12},   // never rows 62, 74, 78 or 86
      {74, 12, 12},   // alternate controller
      {15, 13, 13},   {71, 13, 13},
      {12, 65, 84},   // never rows 66, 72, 82 or 89
      {13, 67, 85},   {102, 14, 14},
      {5, 46, 144},   {84, 46, 144},
      {85, 68, 92},   {93, 81, 93},
      {96, 88, 92},   {20, 0, 0},
      {119, 31, 31},
  };
  for (const auto& c : cases) {
    const int row = FindParameterByController(c.cc);
    ASSERT_EQ(row, c.row) << "controller " << int(c.cc);
    // A row index is not an address. For example, controller 12 finds row 65, whose address is 84.
    EXPECT_EQ(parameters[row].address, c.address);
  }
  for (uint8_t cc : {0, 1, 2, 4, 7, 16, 17, 64, 120, 127}) {
    EXPECT_EQ(FindParameterByController(cc), -1) << "controller " << int(cc);
  }
}

TEST(ParameterDefinition, AddressLookupTakesTheFirstRowWritingIt) {
  const struct {
    uint8_t address;
    int row;
  } cases[] = {{0, 0},    {11, 3},   {3, 8},    {12, 12},  {35, 32},
               {32, 33},  {33, 34},  {34, 35},  {101, 37}, {148, 50},
               {84, 65},  {92, 68},  {93, 69},  {97, 58},  {94, 59},
               {109, 56}, {108, 57}, {151, 54}};
  for (const auto& c : cases) {
    EXPECT_EQ(FindParameterByAddress(c.address), c.row)
        << "address " << int(c.address);
  }
  // These addresses are written by no row. They include 158 and 255, which lie past the image.
  for (uint8_t address : {36, 68, 98, 99, 110, 152, 157, 158, 255}) {
    EXPECT_EQ(FindParameterByAddress(address), -1) << "address " << int(address);
  }
}

TEST(ParameterDefinition, EveryRowHasAnOrderedRangeInsideTheImage) {
  for (int i = 0; i < kNumParameters; ++i) {
    const ParameterDefinition& p = parameters[i];
    EXPECT_LT(p.address, 158) << "row " << i;
    // Signed rows keep their bounds as raw bytes. Compared unsigned, a minimum of -24 (stored as
    // 232) would look larger than a positive maximum.
    if (p.isSigned()) {
      EXPECT_LE(static_cast<int8_t>(p.minValue), static_cast<int8_t>(p.maxValue))
          << "row " << i;
    } else {
      EXPECT_LE(p.minValue, p.maxValue) << "row " << i;
    }
  }
  EXPECT_EQ(static_cast<int8_t>(parameters[2].minValue), -24);
  EXPECT_EQ(static_cast<int8_t>(parameters[35].minValue), -63);
  EXPECT_EQ(static_cast<int8_t>(parameters[48].minValue), -127);
  EXPECT_EQ(parameters[37].valueKind, kValueTempo);
  EXPECT_EQ(parameters[37].minValue, 39);
  EXPECT_EQ(parameters[37].maxValue, 240);
}

}  // namespace
}  // namespace ostra
