/*
 * Each table row gives EvaluateModulationOperator an operator kind, two inputs and the previous
 * output, and checks its result against an expected value. Lag and Off take the previous output as
 * an argument: Lag moves away from it, and Off returns it unchanged. The block tests then run the
 * patch's two operators inside a voice control block. They show that operator 2 reads operator 1's
 * output from the same block, and that operator sources feed the matrix.
 */
#include <gtest/gtest.h>

#include "voice/modulation/ModulationFixture.h"
#include "voice/ModulationOperator.h"

namespace ostra {
namespace {

struct OperatorCase {
  uint8_t kind;
  uint8_t a;
  uint8_t b;
  uint8_t previous;
  uint8_t out;
};

class OperatorKinds : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(OperatorKinds, Evaluate) {
  const OperatorCase c = GetParam();
  EXPECT_EQ(EvaluateModulationOperator(c.kind, c.a, c.b, c.previous), c.out);
}

// For Product, (128 · 100) >> 8 = 50. For Lag with b = 128, k is 32: moving from 100 toward 200
// covers 100 · 33 / 256 ≈ 12.9 and gives 112, and moving toward 0 gives 87, so the step is floored
// both ways.
INSTANTIATE_TEST_SUITE_P(
    Table, OperatorKinds,
    ::testing::Values(
        OperatorCase{kModOperatorOff, 10, 20, 77, 77},  // keeps its last value
        OperatorCase{kModOperatorAverage, 255, 255, 0, 254},
        OperatorCase{kModOperatorAverage, 3, 5, 0, 3},
        OperatorCase{kModOperatorProduct, 255, 255, 0, 254},
        OperatorCase{kModOperatorProduct, 128, 100, 0, 50},
        OperatorCase{kModOperatorMaximum, 7, 200, 0, 200},
        OperatorCase{kModOperatorMinimum, 7, 200, 0, 7},
        OperatorCase{kModOperatorXor, 0xF0, 0x3C, 0, 0xCC},
        OperatorCase{kModOperatorGreater, 9, 9, 0, 0},
        OperatorCase{kModOperatorGreater, 10, 9, 0, 255},
        OperatorCase{kModOperatorLessOrEqual, 9, 9, 0, 255},
        OperatorCase{kModOperatorLessOrEqual, 10, 9, 0, 0},
        // Quantise: b < 2 silences; the mask widens as b halves.
        OperatorCase{kModOperatorQuantise, 0xFF, 1, 0, 0},
        OperatorCase{kModOperatorQuantise, 0xFF, 3, 0, 0x80},
        OperatorCase{kModOperatorQuantise, 0xFF, 4, 0, 0xC0},
        OperatorCase{kModOperatorQuantise, 0xFF, 15, 0, 0xE0},
        OperatorCase{kModOperatorQuantise, 0xFF, 16, 0, 0xF0},
        OperatorCase{kModOperatorQuantise, 0xFF, 63, 0, 0xF8},
        OperatorCase{kModOperatorQuantise, 0xFF, 64, 0, 0xFC},
        OperatorCase{kModOperatorQuantise, 0xFF, 255, 0, 0xFE},
        // Lag: k = b >> 2 moves (k + 1)/256 of the way per block.
        OperatorCase{kModOperatorLag, 255, 0, 0, 0},
        OperatorCase{kModOperatorLag, 255, 255, 0, 63},
        OperatorCase{kModOperatorLag, 200, 128, 100, 112},
        OperatorCase{kModOperatorLag, 0, 128, 100, 87},
        OperatorCase{kModOperatorLag, 255, 255, 255, 255},
        OperatorCase{10, 1, 2, 33, 33}));  // unknown kinds keep their value

using Operators = ModulationFixture;

TEST_F(Operators, OperatorTwoReadsThisBlocksOperatorOneAndFeedsTheMatrix) {
  patch().modulationOperator[0] = {{kSourceCcA, kSourceCcB}, kModOperatorMaximum};
  patch().modulationOperator[1] = {{kSourceOp1, kSourceValue32}, kModOperatorAverage};
  Route(1, kSourceOp2, kDestinationMixSub, 1);
  voice().set_source(kSourceCcA, 100);
  voice().set_source(kSourceCcB, 180);
  Block();
  EXPECT_EQ(voice().source(kSourceOp1), 180);
  // Operator 1 is max(100, 180) = 180. Operator 2 averages that with Value32, (180 + 32) / 2 =
  // 106.
  EXPECT_EQ(voice().source(kSourceOp2), 90 + 16);
  // The unipolar source, at amount 1 on a base of 0, lands unchanged on the destination.
  EXPECT_EQ(voice().destination(kDestinationMixSub), 106);
}

TEST_F(Operators, LagSmoothsFromBlockToBlock) {
  patch().modulationOperator[0] = {{kSourceOffset, kSourceValue32}, kModOperatorLag};
  // k = 8: out = (out · 247 + 255 · 9) >> 8 each block.
  int expected = 0;
  for (int block = 0; block < 40; ++block) {
    Block();
    expected = (expected * 247 + 255 * 9) >> 8;
    ASSERT_EQ(voice().source(kSourceOp1), expected) << "block " << block;
  }
  EXPECT_GT(expected, 150);

  // Turning it off freezes the output.
  patch().modulationOperator[0].kind = kModOperatorOff;
  // Off returns its previous value, so the lagged output stays exactly where it was.
  Block();
  EXPECT_EQ(voice().source(kSourceOp1), expected);
}

}  // namespace
}  // namespace ostra
