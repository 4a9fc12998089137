// The program's life: start-up, the window, the event loop, the exit status.
#pragma once

namespace sorivant {

struct Module1;
class Dialogs;

// Needs a QApplication. Returns 0 after Exit, non-zero when start-up failed.
int RunSorivant(Module1& state, Dialogs& dialogs);

}  // namespace sorivant
