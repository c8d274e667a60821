#pragma once

#include <gtest/gtest.h>

#include "voice/Part.h"
#include "voice/RandomState.h"

namespace ostra {

// A part with the random state attached and every matrix slot silenced, so
// that a test routes exactly the slots it sets. The voice's control block
// is run on its own: the test writes the sources the part would.
class ModulationFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    part.AttachRandomState(&random);
    for (ModulationSlot& slot : patch().modulation) {
      slot.amount = 0;
    }
  }

  Patch& patch() { return part.patch(); }
  Voice& voice() { return part.voice(); }

  void Route(int slot, uint8_t source, uint8_t destination, int8_t amount) {
    patch().modulation[slot - 1] = {source, destination, amount};
  }

  void Block() { voice().ProcessControlBlock(); }

  uint16_t random = kRandomStateReset;
  Part part;
};

}  // namespace ostra
