// Captured MIDI events applied on their own sample: notes, pressure, pitch
// bend, controllers and the parameter-number protocol over the part's
// parameter image.

#include "engine/NimbraEngine.h"

#include "engine/MidiParameterMap.h"
#include "voice/ModulationIndices.h"

namespace nimbra
{

void NimbraEngine::dispatchMidi (const PendingMidi& event) noexcept
{
    // Until a part is attached, every MIDI event is dropped.
    if (! partAttached)
        return;

    // A channel setting of 1 to 16 keeps only messages whose low nibble is that channel minus one
    // (setting 3 accepts nibble 2); any other setting accepts every channel.
    if (midiChannel >= 1 && midiChannel <= 16 && (event.status & 0x0F) != midiChannel - 1)
        return;

    // Both data bytes are cut to 7 bits.
    const auto data1 = static_cast<std::uint8_t> (event.data1 & 0x7F);
    const auto data2 = static_cast<std::uint8_t> (event.data2 & 0x7F);
    auto& voice = part.voice();

    switch (event.status & 0xF0)
    {
        case 0x90:
            // A note-on with velocity 0 acts as a note-off with release velocity 0.
            if (data2 > 0)
            {
                // Only a sounding note-on updates the key-tracking note.
                keyTrackNote = static_cast<float> (data1);
                part.NoteOn (data1, data2);
            }
            else
            {
                part.NoteOff (data1, 0);
            }
            break;

        case 0x80:
            part.NoteOff (data1, data2);
            break;

        case 0xA0:
            // Polyphonic pressure ignores its key and drives the same aftertouch source as channel
            // pressure, doubled to 0–254.
            voice.set_source (ostra::kSourceAftertouch, static_cast<std::uint8_t> (data2 << 1));
            break;

        case 0xD0:
            voice.set_source (ostra::kSourceAftertouch, static_cast<std::uint8_t> (data1 << 1));
            break;

        case 0xE0:
            // The 14-bit bend shifted right by 6 gives 0 to 255; the centre value 8192 gives 128,
            // the same value the controller reset writes.
            voice.set_source (ostra::kSourcePitchBend, static_cast<std::uint8_t> ((data2 * 128 + data1) >> 6));
            break;

        case 0xB0:
            handleController (data1, data2);
            break;

        default:
            break;
    }
}

void NimbraEngine::handleController (std::uint8_t number, std::uint8_t value) noexcept
{
    auto& voice = part.voice();

    // These numbers never reach the controller map, even where a table row
    // names them.
    switch (number)
    {
        case 120: // all sound off
            // The pedal latch is cleared first, so AllNotesOff is not held back by the pedal.
            part.set_latched (false);
            part.AllNotesOff();
            return;

        case 123: // all notes off, unless the pedal holds them
            if (! part.latched())
                part.AllNotesOff();
            return;

        case 121: // reset all controllers; pressure and CC A-D stay
            part.set_latched (false);
            voice.set_source (ostra::kSourceModWheel, 0);
            voice.set_source (ostra::kSourcePitchBend, 128);
            // Reset writes fixed values to the mod wheel, bend, offset, the constant sources and
            // volume, and leaves pressure and CC A to D as they were.
            voice.set_source (ostra::kSourceOffset, 255);
            voice.set_source (ostra::kSourceValue4, 4);
            voice.set_source (ostra::kSourceValue8, 8);
            voice.set_source (ostra::kSourceValue16, 16);
            voice.set_source (ostra::kSourceValue32, 32);
            voice.set_midi_volume (255);
            return;

        case 0: // bank select
            return;

        case 6: // data entry, coarse: bit 7 of the next value
            // Only the lowest bit of the value is kept, as bit 7 of the next fine data value: CC6
            // = 1 then CC38 = 5 writes 133.
            part.set_data_entry_high_bit (static_cast<std::uint8_t> ((value & 1) << 7));
            return;

        case 38: // data entry, fine
            writeParameterNumber (static_cast<std::uint8_t> (value | part.data_entry_high_bit()));
            return;

        case 96: // data increment
            stepParameterNumber (1);
            return;

        case 97: // data decrement
            stepParameterNumber (-1);
            return;

        case 64: // sustain pedal
            // Values of 64 and above press the pedal; releasing it also releases the notes it was
            // holding.
            if (value >= 64)
            {
                part.set_latched (true);
            }
            else
            {
                part.set_latched (false);
                part.ReleaseLatchedNotes();
            }
            return;

        case 98: // parameter number, fine
            // The stored high bit joins the fine number: CC99 = 1 then CC98 = 10 selects 138. Both
            // high bits are then cleared, so the next sequence starts from 0.
            part.set_nrpn_number (static_cast<std::uint8_t> (value | part.nrpn_high_bit()));
            part.set_nrpn_high_bit (0);
            part.set_data_entry_high_bit (0);
            return;

        case 99: // parameter number, coarse: bit 7 of the next number
            part.set_nrpn_high_bit (static_cast<std::uint8_t> ((value & 1) << 7));
            part.set_data_entry_high_bit (0);
            return;

        default:
            break;
    }

    // Any controller that a table row names is scaled and written to that parameter, so the fixed
    // sources below only apply when no row claims the number.
    const int row = ostra::FindParameterByController (number);
    if (row >= 0 && row < ostra::kNumParameters)
    {
        const auto& definition = ostra::parameters[row];
        part.SetParameter (definition.address, scaleControllerValue (definition, value));
        return;
    }

    // For the fixed sources, a 7-bit value is doubled to 0–254.
    const auto doubled = static_cast<std::uint8_t> (value << 1);

    switch (number)
    {
        case 1:  voice.set_source (ostra::kSourceModWheel, doubled); break;
        case 2:  voice.set_source (ostra::kSourceCcC, doubled); break;
        case 4:  voice.set_source (ostra::kSourceCcD, doubled); break;
        case 7:  voice.set_midi_volume (doubled); break;
        case 16: voice.set_source (ostra::kSourceCcA, doubled); break;
        case 17: voice.set_source (ostra::kSourceCcB, doubled); break;
        default: break;
    }
}

void NimbraEngine::writeParameterNumber (std::uint8_t value) noexcept
{
    const auto address = part.nrpn_number();
    // A parameter number that maps to no row is ignored.
    const int row = rowForParameterNumber (address);
    if (row < 0)
        return;

    const auto& definition = ostra::parameters[row];
    // Signed rows compare as int8, so a range of 0xC0 to 0x3F means -64 to 63, and 0xF0 (-16)
    // passes. A value outside the range is dropped, not clamped.
    const bool inRange = definition.isSigned()
                           ? (static_cast<std::int8_t> (definition.minValue) <= static_cast<std::int8_t> (value)
                              && static_cast<std::int8_t> (value) <= static_cast<std::int8_t> (definition.maxValue))
                           : (definition.minValue <= value && value <= definition.maxValue);
    if (inRange)
        part.SetParameter (address, value);
}

void NimbraEngine::stepParameterNumber (int delta) noexcept
{
    const auto address = part.nrpn_number();
    const int row = rowForParameterNumber (address);
    if (row < 0)
        return;

    const auto& definition = ostra::parameters[row];
    const auto current = part.GetParameter (address);
    int stepped = 0;
    bool inRange = false;

    if (definition.isSigned())
    {
        // For a signed row, the current byte is stepped as int8: 0xFF (-1) plus 1 gives 0.
        stepped = static_cast<std::int8_t> (current) + delta;
        inRange = static_cast<std::int8_t> (definition.minValue) <= stepped && stepped <= static_cast<std::int8_t> (definition.maxValue);
    }
    else
    {
        stepped = current + delta;
        inRange = definition.minValue <= stepped && stepped <= definition.maxValue;
    }

    // Stepping past either end leaves the value unchanged; & 0xFF writes a signed -1 back as 255.
    if (inRange)
        part.SetParameter (address, static_cast<std::uint8_t> (stepped & 0xFF));
}

} // namespace nimbra
