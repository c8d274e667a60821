#pragma once

#include "voice/Patch.h"

namespace ostra {

// The sound the engine reset starts from, before the host parameters are
// applied on top of it.
extern const Patch init_patch;

// The sequencer settings and pattern loaded by the engine reset.
extern const SequencerSettings init_sequence;

// The system settings loaded by the engine reset.
extern const SystemSettings kInitSystemSettings;

}  // namespace ostra
