#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The processor and its parameter tree need JUCE's message manager; the test
// thread is the message thread.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
