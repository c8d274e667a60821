#pragma once

namespace nimbra::standalone
{

// The MIDI channel (1 to 16) that the keyboard strip plays on, from the
// synth's "MIDI Channel" parameter: 0 is Omni and takes channel 1, 1 to 16
// are their own channel. Out-of-range values are clamped.
int stripChannelFor (int channelParameter) noexcept;

// The velocity (0 to 1) of a click on a key, from how far down the key it
// lands: `depth` is 0 at the key's far end and 1 at its front edge. Clicks
// near the front play louder; even the far end plays audibly (MIDI 24), so
// that no click sends the velocity 0 that means "note off".
float clickVelocity (float depth) noexcept;

} // namespace nimbra::standalone
