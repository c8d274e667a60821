#include "common/GuiTestMain.h"

// The editor tests never touch the real user's files (see runGuiTests).
int main (int argc, char** argv)
{
    return nimbra::test::runGuiTests (argc, argv, "nimbra-ui-test-home");
}
