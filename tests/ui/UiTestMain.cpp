#include "UiTestSupport.h"
#include "common/BareXServer.h"

#include <cstdlib>

// The editor tests never touch the real user's files: HOME (and with it the
// settings file and the preset folder) points at a fresh temporary folder.
int main (int argc, char** argv)
{
    char home[] = "/tmp/nimbra-ui-test-home-XXXXXX";
    if (::mkdtemp (home) == nullptr)
        return 1;
    ::setenv ("HOME", home, 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    nimbra::test::internWindowManagerAtoms();
    nimbra::test::installHostXErrorHandler();
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    juce::File (home).deleteRecursively();
    return result;
}
