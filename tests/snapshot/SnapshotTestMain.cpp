#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The editor is painted into images; JUCE's message manager must exist.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
