#include "common/BareXServer.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // This program is the host: it opens the plug-ins' editors in windows.
    nimbra::test::internWindowManagerAtoms();
    nimbra::test::installHostXErrorHandler();
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
