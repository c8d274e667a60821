#include "StandaloneTestSupport.h"

#include <cmath>

// The strip's notes take the app's own path into the synth: the keyboard
// state hands them to the collector of JUCE's processor player (where the
// MIDI devices' notes go too), and the player's audio callback passes them
// to the processor. Here the callback is driven by the test, offline, with
// a stand-in for the audio device that opens nothing.
namespace nimbra::standalone
{
namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

class OfflineDevice final : public juce::AudioIODevice
{
public:
    OfflineDevice() : juce::AudioIODevice ("Offline", "Test") {}

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { sampleRate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { blockSize }; }
    int getDefaultBufferSize() override { return blockSize; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return juce::BigInteger (0b11); }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }
};

struct Level
{
    double rms = 0.0;
    float peak = 0.0f;
};

class StripToProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        player.setProcessor (&processor);
        player.audioDeviceAboutToStart (&device);
        editor = std::make_unique<StandaloneEditor> (processor);
        // Clicks land only on components on the screen.
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->setMidiDestination (&player.getMidiMessageCollector());
        editor->setKeyProbe (held.probe());
        // The collector places notes by the time since the last callback:
        // one callback now, so that a note played next lands in the next.
        render (1);
    }

    void TearDown() override
    {
        editor.reset();
        player.audioDeviceStopped();
        player.setProcessor (nullptr);
        nimbra::test::pumpMessages();
    }

    // Runs the audio callback `blocks` times and measures the left channel.
    Level render (int blocks)
    {
        juce::AudioBuffer<float> out (2, blockSize);
        double sum = 0.0;
        Level level;
        for (int b = 0; b < blocks; ++b)
        {
            out.clear();
            player.audioDeviceIOCallbackWithContext (nullptr, 0, out.getArrayOfWritePointers(), 2, blockSize, {});
            for (int i = 0; i < blockSize; ++i)
            {
                const auto s = out.getSample (0, i);
                EXPECT_TRUE (std::isfinite (s));
                EXPECT_EQ (s, out.getSample (1, i));
                sum += static_cast<double> (s) * s;
                level.peak = juce::jmax (level.peak, std::abs (s));
            }
        }
        level.rms = std::sqrt (sum / (blocks * blockSize));
        return level;
    }

    static int blocksFor (double seconds) { return static_cast<int> (seconds * sampleRate / blockSize) + 1; }

    bool synthHolds (int note)
    {
        const auto& stack = processor.getEngine().getPart().held_stack();
        for (std::uint8_t i = 0; i < stack.size(); ++i)
            if (stack.sorted (i).note == note)
                return true;
        return false;
    }

    void setMidiChannelParameter (int channel)
    {
        auto* parameter = processor.getParameterTree().getParameter ("midi.channel");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (channel)));
    }

    StripKeyboard& keyboard() { return editor->getStrip().getKeyboard(); }

    NimbraAudioProcessor processor;
    OfflineDevice device;
    juce::AudioProcessorPlayer player;
    std::unique_ptr<StandaloneEditor> editor;
    test::HeldKeys held;
};

TEST_F (StripToProcessorTest, ClickedNoteSoundsWhileHeldAndEndsWithTheMouse)
{
    EXPECT_EQ (render (blocksFor (0.1)).peak, 0.0f);

    test::pressKey (keyboard(), 60, 0.9f);
    const auto heldLevel = render (blocksFor (0.3));
    EXPECT_TRUE (synthHolds (60));
    EXPECT_GT (heldLevel.rms, 0.05);
    EXPECT_LT (heldLevel.peak, 1.0f);

    test::releaseKey (keyboard(), 60, 0.9f);
    render (1);
    EXPECT_FALSE (synthHolds (60));
    // The first program releases within a second.
    render (blocksFor (1.5));
    EXPECT_LT (render (blocksFor (0.1)).peak, 1.0e-5f);
}

TEST_F (StripToProcessorTest, ComputerKeySoundsWhileHeldAndEndsWhenTheWindowLosesFocus)
{
    held.down = { 'k' };
    editor->getStrip().updateComputerKeys (held.probe(), true);
    EXPECT_GT (render (blocksFor (0.3)).rms, 0.05);
    EXPECT_TRUE (synthHolds (72));

    // What the editor does when the focus leaves the window.
    editor->releaseHeldNotes();
    render (1);
    EXPECT_FALSE (synthHolds (72));
    render (blocksFor (1.5));
    EXPECT_LT (render (blocksFor (0.1)).peak, 1.0e-5f);
}

// The synth listens on channel 9 only: the strip follows it and is heard;
// a strip left on another channel would not be.
TEST_F (StripToProcessorTest, NotesReachASynthOnItsOwnChannel)
{
    setMidiChannelParameter (9);
    render (1);
    test::pressKey (keyboard(), 64, 0.9f);
    EXPECT_GT (render (blocksFor (0.3)).rms, 0.05);
    EXPECT_TRUE (synthHolds (64));
    test::releaseKey (keyboard(), 64, 0.9f);
    render (blocksFor (1.5));

    editor->getStrip().setMidiChannel (2);
    render (1);
    test::pressKey (keyboard(), 64, 0.9f);
    EXPECT_LT (render (blocksFor (0.3)).peak, 1.0e-5f);
    EXPECT_FALSE (synthHolds (64));
    test::releaseKey (keyboard(), 64, 0.9f);
}

} // namespace
} // namespace nimbra::standalone
