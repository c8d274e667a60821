// Captured MIDI events applied on their own sample.

#include "engine/NimbraEngine.h"

namespace nimbra
{

void NimbraEngine::dispatchMidi (const PendingMidi& event) noexcept
{
    if (! partAttached)
        return;

    if (midiChannel >= 1 && midiChannel <= 16 && (event.status & 0x0F) != midiChannel - 1)
        return;

    switch (event.status & 0xF0)
    {
        case 0x90:
            if (event.data2 > 0)
            {
                keyTrackNote = static_cast<float> (event.data1);
                part.NoteOn (event.data1, event.data2);
            }
            else
            {
                part.NoteOff (event.data1, 0);
            }
            break;

        case 0x80:
            part.NoteOff (event.data1, event.data2);
            break;

        default:
            break;
    }
}

} // namespace nimbra
