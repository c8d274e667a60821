// MIDI events as the engine applies them: the channel filter, notes,
// pressure and pitch bend, controllers and the parameter-number protocol.

#include "EngineTestSupport.h"
#include "HostParameters.h"

#include "engine/MidiParameterMap.h"
#include "voice/ModulationIndices.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

namespace
{

using nimbra::NimbraEngine;
using nimbra::test::EngineRunner;
using nimbra::test::HostParameters;
using nimbra::test::MidiList;

// send builds a PendingMidi and hands it straight to dispatchMidi, skipping capture and sample
// offsets, so its effect shows at once without rendering. image copies the first 158 parameter
// bytes so a whole state can be compared.
class MidiDispatch : public ::testing::Test
{
protected:
    NimbraEngine& engine() { return *runner.engine; }
    ostra::Part& part() { return runner.engine->getPart(); }
    ostra::Voice& voice() { return part().voice(); }

    void send (std::uint8_t status, std::uint8_t data1, std::uint8_t data2 = 0)
    {
        NimbraEngine::PendingMidi event;
        event.status = status;
        event.data1 = data1;
        event.data2 = data2;
        engine().dispatchMidi (event);
    }

    void cc (std::uint8_t number, std::uint8_t value) { send (0xB0, number, value); }

    void controllers (std::initializer_list<std::array<std::uint8_t, 2>> list)
    {
        for (const auto& c : list)
            cc (c[0], c[1]);
    }

    // The address is cast to a byte, as GetParameter takes it.
    std::uint8_t byteAt (int address) { return part().GetParameter (static_cast<std::uint8_t> (address)); }

    std::vector<std::uint8_t> image()
    {
        const auto* p = part().parameter_image();
        return { p, p + 158 };
    }

    EngineRunner runner;
};

TEST_F (MidiDispatch, ChannelSettingFiltersByLowNibble)
{
    HostParameters host;
    // Until the host cache sets a channel, each of the 16 channels is accepted.
    engine().setParameterCache (&host.cache);

    runner.run (16);
    for (int channel = 0; channel < 16; ++channel)
    {
        send (static_cast<std::uint8_t> (0x90 | channel), 60, 100);
        EXPECT_EQ (part().held_stack().size(), 1) << "omni, channel " << channel + 1;
        send (static_cast<std::uint8_t> (0x80 | channel), 60, 0);
        EXPECT_TRUE (part().held_stack().empty()) << "omni, channel " << channel + 1;
    }

    host.set (&nimbra::ParameterCache::midiChannel, 10.0f);
    // The short render comes before the next message, so the new channel setting is in effect by
    // then.
    runner.run (16);

    // Channel 10 is low nibble 9, so these channel-1 messages are ignored: no note, the mod wheel
    // stays 0 and pitch bend stays at its centre of 128.
    send (0x90, 60, 100);
    send (0xB0, 1, 100);
    send (0xE0, 0, 0);
    EXPECT_TRUE (part().held_stack().empty());
    EXPECT_EQ (voice().source (ostra::kSourceModWheel), 0);
    EXPECT_EQ (voice().source (ostra::kSourcePitchBend), 128);

    send (0x99, 60, 100);
    EXPECT_EQ (part().held_stack().size(), 1);
    EXPECT_EQ (engine().getKeyTrackNote(), 60.0f);
}

TEST_F (MidiDispatch, NoteOnWithVelocityZeroIsANoteOff)
{
    send (0x90, 64, 90);
    send (0x90, 67, 90);
    ASSERT_EQ (part().held_stack().size(), 2);
    // The key-track note follows the most recent note-on.
    EXPECT_EQ (engine().getKeyTrackNote(), 67.0f);

    send (0x90, 67, 0);
    EXPECT_EQ (part().held_stack().size(), 1);
    EXPECT_EQ (part().held_stack().most_recent().note, 64);
    // Releasing 67 leaves the key-track note at 67 while 64 remains on the stack.
    EXPECT_EQ (engine().getKeyTrackNote(), 67.0f);

    send (0x80, 64, 127);
    EXPECT_TRUE (part().held_stack().empty());
}

// Pitch bend is the 14-bit value shifted right by 6. For example, (64 << 7) + 63 = 8255 gives 128,
// 8256 gives 129 and 16383 gives 255. Pressure is twice its 7-bit amount (100 gives 200, 127 gives
// 254). None of these messages starts a note.
TEST_F (MidiDispatch, PressureAndPitchBendSetTheirSources)
{
    struct Case { std::uint8_t status, data1, data2; int source, expected; };
    const Case cases[] = {
        { 0xE0, 0, 64, ostra::kSourcePitchBend, 128 },
        { 0xE0, 0, 0, ostra::kSourcePitchBend, 0 },
        { 0xE0, 127, 127, ostra::kSourcePitchBend, 255 },
        { 0xE0, 63, 64, ostra::kSourcePitchBend, 128 },
        { 0xE0, 64, 64, ostra::kSourcePitchBend, 129 },
        { 0xD0, 100, 0, ostra::kSourceAftertouch, 200 },
        { 0xA0, 10, 127, ostra::kSourceAftertouch, 254 },  // key pressure: the key is ignored
        { 0xA0, 127, 3, ostra::kSourceAftertouch, 6 },
    };
    for (const auto& c : cases)
    {
        send (c.status, c.data1, c.data2);
        EXPECT_EQ (voice().source (c.source), c.expected) << std::hex << int (c.status) << " " << std::dec << int (c.data1) << " " << int (c.data2);
    }
    EXPECT_TRUE (part().held_stack().empty());
}

// The cases run in sequence and each reads back its row's address. Resonance 127 gives (127 × 128)
// >> 8 = 63. The signed range row stores -24 as the byte 232.
TEST_F (MidiDispatch, ControllerMapTakesTheFirstMatchingRowAndScales)
{
    struct Case { std::uint8_t cc, value; int address, expected; };
    const Case cases[] = {
        { 74, 127, 12, 127 },   // alternate controller of the cutoff row, raw
        { 14, 5, 12, 5 },       // main controller of the same row
        { 15, 64, 13, 32 },     // resonance 0-63: (64 * 128) >> 8
        { 71, 127, 13, 63 },
        { 12, 77, 84, 77 },     // expansion value A through its first row
        { 22, 0, 2, 232 },      // oscillator 1 range, -24...
        { 22, 127, 2, 24 },     // ... to 24 through the 8-bit wrap-around
        { 22, 64, 2, 0 },
        { 20, 127, 0, 34 },     // oscillator 1 shape 0-34
        { 113, 127, 25, 142 },  // LFO rate 0-143
        { 79, 0, 105, 1 },      // arpeggiator range, signed 1-4
        { 79, 127, 105, 4 },
        { 88, 127, 93, 15 },    // row 71: the last rows never win for 88
        { 5, 127, 144, 63 },    // alternate controller of the portamento row
    };
    for (const auto& c : cases)
    {
        cc (c.cc, c.value);
        EXPECT_EQ (byteAt (c.address), c.expected) << "controller " << int (c.cc) << " value " << int (c.value);
    }
}

TEST_F (MidiDispatch, TempoRowsScaleToEvenValuesOr240)
{
    // Asserting that row 37 is the tempo row makes a table change fail here instead of yielding
    // misleading numbers.
    const auto& tempoRow = ostra::parameters[37];
    ASSERT_EQ (tempoRow.valueKind, ostra::kValueTempo);

    EXPECT_EQ (nimbra::scaleControllerValue (tempoRow, 0), 38);     // 39, made even: external clock
    EXPECT_EQ (nimbra::scaleControllerValue (tempoRow, 64), 140);   // 39 + 101
    EXPECT_EQ (nimbra::scaleControllerValue (tempoRow, 1), 40);     // 39 + 1
    EXPECT_EQ (nimbra::scaleControllerValue (tempoRow, 126), 236);  // 39 + 198 = 237
    EXPECT_EQ (nimbra::scaleControllerValue (tempoRow, 127), 240);  // 39 + 200 = 239
}

TEST_F (MidiDispatch, FixedControllersComeBeforeTheMap)
{
    const auto before = image();
    // Controllers 96 and 0 are handled by the fixed code before the map is consulted, so the image
    // must not change.
    cc (96, 127);  // row 88 names 96, but 96 is data increment
    cc (0, 127);
    EXPECT_EQ (image(), before);

    // Unmapped source controllers store twice their value.
    struct Case { std::uint8_t cc, value; int source; };
    const Case cases[] = {
        { 1, 100, ostra::kSourceModWheel },
        { 2, 3, ostra::kSourceCcC },
        { 4, 127, ostra::kSourceCcD },
        { 16, 64, ostra::kSourceCcA },
        { 17, 1, ostra::kSourceCcB },
    };
    for (const auto& c : cases)
    {
        cc (c.cc, c.value);
        EXPECT_EQ (voice().source (c.source), 2 * c.value) << "controller " << int (c.cc);
    }
    // Volume is stored as twice the controller value (2 × 50 = 100) outside the parameter image.
    cc (7, 50);
    EXPECT_EQ (voice().midi_volume(), 100);
    EXPECT_EQ (image(), before);

    // Reset all controllers keeps pressure and CC A-D.
    send (0xD0, 20);
    send (0xE0, 0, 0);
    // Zeroing these two sources first shows that controller 121 restores them.
    voice().set_source (ostra::kSourceOffset, 0);
    voice().set_source (ostra::kSourceValue8, 0);
    cc (64, 127);
    // Reset all controllers releases the pedal and restores the mod wheel, pitch bend, offset, the
    // constant sources and the volume. Aftertouch (2 × 20 = 40) and CC A to D (2 × 64 = 128 and 2
    // × 127 = 254) keep their values.
    cc (121, 0);
    EXPECT_FALSE (part().latched());
    EXPECT_EQ (voice().source (ostra::kSourceModWheel), 0);
    EXPECT_EQ (voice().source (ostra::kSourcePitchBend), 128);
    EXPECT_EQ (voice().source (ostra::kSourceOffset), 255);
    EXPECT_EQ (voice().source (ostra::kSourceValue4), 4);
    EXPECT_EQ (voice().source (ostra::kSourceValue8), 8);
    EXPECT_EQ (voice().source (ostra::kSourceValue16), 16);
    EXPECT_EQ (voice().source (ostra::kSourceValue32), 32);
    EXPECT_EQ (voice().midi_volume(), 255);
    EXPECT_EQ (voice().source (ostra::kSourceAftertouch), 40);
    EXPECT_EQ (voice().source (ostra::kSourceCcA), 128);
    EXPECT_EQ (voice().source (ostra::kSourceCcD), 254);
}

TEST_F (MidiDispatch, SustainPedalHoldsNotesAgainstAllNotesOff)
{
    send (0x90, 60, 100);
    // A pedal value of 64 is enough to latch, while 63 releases it.
    cc (64, 64);
    EXPECT_TRUE (part().latched());

    // All notes off keeps a note held under the pedal; all sound off (120) clears the stack and
    // the latch.
    cc (123, 0);
    EXPECT_EQ (part().held_stack().size(), 1);
    EXPECT_TRUE (part().latched());

    cc (120, 0);
    EXPECT_TRUE (part().held_stack().empty());
    EXPECT_FALSE (part().latched());

    send (0x90, 62, 100);
    cc (123, 0);
    EXPECT_TRUE (part().held_stack().empty());

    // Releasing the pedal lets go of the keys released under it.
    send (0x90, 64, 100);
    send (0x90, 67, 100);
    cc (64, 127);
    send (0x80, 64, 0);
    // Pedal up releases 64, which was let go under the pedal, while 67 is still down and stays on
    // the stack.
    cc (64, 63);
    EXPECT_FALSE (part().latched());
    ASSERT_EQ (part().held_stack().size(), 1);
    EXPECT_EQ (part().held_stack().most_recent().note, 67);
}

TEST_F (MidiDispatch, ParameterNumbersWriteAndStepWithinTheRowRange)
{
    // Nothing is selected after the reset.
    EXPECT_EQ (part().nrpn_number(), 255);
    // With nothing selected, data entry and both step controllers leave the image untouched.
    auto before = image();
    controllers ({ { { 6, 0 } }, { { 38, 20 } }, { { 96, 0 } }, { { 97, 0 } } });
    EXPECT_EQ (image(), before);

    // Operand a of the first operator, 0-31.
    controllers ({ { { 99, 0 } }, { { 98, 94 } }, { { 6, 0 } }, { { 38, 20 } } });
    EXPECT_EQ (byteAt (94), 20);
    // 40 is outside 0 to 31, so it is ignored rather than clamped; likewise, a step at 31 stays at
    // 31.
    cc (38, 40);
    EXPECT_EQ (byteAt (94), 20);
    cc (38, 31);
    EXPECT_EQ (byteAt (94), 31);
    cc (96, 0);
    EXPECT_EQ (byteAt (94), 31);
    controllers ({ { { 38, 0 } }, { { 97, 0 } } });
    EXPECT_EQ (byteAt (94), 0);  // no wrap below the minimum

    // The octave shift, signed -2...2, selected with the high bit.
    controllers ({ { { 99, 1 } }, { { 98, 14 } } });
    EXPECT_EQ (part().nrpn_number(), 142);
    cc (96, 0);
    EXPECT_EQ (byteAt (142), 1);
    controllers ({ { { 96, 0 } }, { { 96, 0 } } });
    EXPECT_EQ (byteAt (142), 2);
    // From 2, five decrements would reach -3; the value stops at -2, which is stored as 254.
    controllers ({ { { 97, 0 } }, { { 97, 0 } }, { { 97, 0 } }, { { 97, 0 } }, { { 97, 0 } } });
    EXPECT_EQ (byteAt (142), 254);  // -2

    // A slot amount (slot 12, -63...63): the data-entry high bit makes negatives.
    controllers ({ { { 99, 0 } }, { { 98, 67 } }, { { 6, 1 } }, { { 38, 0x41 } } });
    EXPECT_EQ (byteAt (67), 0xC1);  // -63
    cc (97, 0);
    EXPECT_EQ (byteAt (67), 0xC1);
    cc (38, 0x40);  // -64
    EXPECT_EQ (byteAt (67), 0xC1);
    controllers ({ { { 6, 0 } }, { { 38, 63 } } });
    EXPECT_EQ (byteAt (67), 63);

    // A new number clears the data-entry high bit.
    controllers ({ { { 6, 1 } }, { { 98, 16 } }, { { 38, 5 } } });
    EXPECT_EQ (byteAt (16), 5);

    // Parameter number 200 has no row; neither have 158 and 159.
    for (std::uint8_t low : { std::uint8_t { 72 }, std::uint8_t { 30 }, std::uint8_t { 31 } })
    {
        before = image();
        // For 128 + 72 = 200, 158 and 159, the number is selected, but writes and steps in either
        // direction change no byte.
        controllers ({ { { 99, 1 } }, { { 98, low } }, { { 6, 0 } }, { { 38, 1 } }, { { 96, 0 } }, { { 97, 0 } }, { { 97, 0 } } });
        EXPECT_EQ (part().nrpn_number(), 128 + low);
        EXPECT_EQ (image(), before) << "parameter number " << 128 + low;
    }
}

// The reset deselects the parameter number and leaves the two pending high
// bits alone: a coarse number sent before a preset change still applies to
// the fine number sent after it.
TEST_F (MidiDispatch, ResetDeselectsTheParameterNumberAndKeepsTheHighBits)
{
    // Controller 99 after 98 sets the high bit for the next number without changing the current
    // one, so 94 stays selected; controller 6 sets the data-entry high bit.
    controllers ({ { { 99, 0 } }, { { 98, 94 } }, { { 99, 1 } }, { { 6, 1 } } });
    ASSERT_EQ (part().nrpn_number(), 94);
    ASSERT_EQ (part().nrpn_high_bit(), 128);
    ASSERT_EQ (part().data_entry_high_bit(), 128);

    engine().reset();
    EXPECT_EQ (part().nrpn_number(), 255);
    EXPECT_EQ (part().nrpn_high_bit(), 128);
    EXPECT_EQ (part().data_entry_high_bit(), 128);

    const auto before = image();
    controllers ({ { { 38, 1 } }, { { 96, 0 } } });
    EXPECT_EQ (image(), before) << "no parameter number is selected";

    // The high bit kept through the reset makes the fine number 14 select 142.
    cc (98, 14);
    EXPECT_EQ (part().nrpn_number(), 142);
}

TEST_F (MidiDispatch, ParameterNumberRowsForSharedAddresses)
{
    // Several addresses share one row: 32 and 35 both use row 33, and 94 and 97 both use row 59.
    // The value -1 means the address has no row, as for 68 and every address shown from 157 up.
    struct Case { int address, row; };
    const Case cases[] = {
        { 32, 33 }, { 33, 34 }, { 34, 35 }, { 35, 33 }, { 66, 34 }, { 67, 35 },
        { 92, 84 }, { 93, 85 }, { 94, 59 }, { 97, 59 }, { 95, 60 }, { 98, 60 }, { 96, 61 }, { 99, 61 },
        { 12, 12 }, { 148, 50 }, { 107, 43 }, { 68, -1 }, { 157, -1 }, { 159, -1 }, { 160, -1 }, { 255, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (nimbra::rowForParameterNumber (static_cast<std::uint8_t> (c.address)), c.row) << "address " << c.address;
}

TEST (MidiDispatchBadBytes, AnyEventLeavesTheEngineWorking)
{
    EngineRunner runner;
    auto& engine = *runner.engine;

    // Every status with extreme and unmasked data bytes.
    for (int status = 0; status < 256; ++status)
    {
        // Each status from 0 to 255 is dispatched with data bytes beyond 7 bits; data2 is 255 - d,
        // so the two bytes vary in opposite directions.
        for (int d : { 0, 1, 63, 64, 127, 128, 200, 255 })
        {
            NimbraEngine::PendingMidi event;
            event.status = static_cast<std::uint8_t> (status);
            event.data1 = static_cast<std::uint8_t> (d);
            event.data2 = static_cast<std::uint8_t> (255 - d);
            engine.dispatchMidi (event);
        }
    }

    MidiList midi;
    // All sound off at offset 1 clears whatever the byte sweep left on the stack, so exactly one
    // held note, 64, can be expected.
    midi.noteOn (0, 60).add (1, { 0xB0, 120, 0 }).noteOn (2, 64);
    runner.run (512, &midi);
    EXPECT_EQ (engine.getPart().held_stack().size(), 1);
    for (float y : runner.runFor (4096))
        ASSERT_TRUE (std::isfinite (y));
}

} // namespace
