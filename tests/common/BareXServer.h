#pragma once

namespace nimbra::test
{

// Plug-in hosts install an X error handler that reports and carries on; in
// a plug-in (unlike in an app of its own) JUCE relies on that and installs
// none. Programs that open windows stand in for the host here, so that a
// harmless error (a property a window manager would have provided) does not
// end the process.
void installHostXErrorHandler();

// JUCE takes some window-manager atoms for granted and sets window
// properties with them; on a bare X server (Xvfb in CI, no window manager
// has interned them) its first top-level window then fails with BadAtom.
// Interning them once makes them exist for the server's life. Does nothing
// without a display.
void internWindowManagerAtoms();

} // namespace nimbra::test
