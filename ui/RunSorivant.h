// The program's life: start-up, the window, the event loop, the exit status.
#pragma once

#include <QString>

namespace sorivant {

struct Module1;
class Dialogs;

// Needs a QApplication. startFile, when given, is opened once the window is
// shown. Returns 0 after Exit, non-zero when start-up failed.
int RunSorivant(Module1& state, Dialogs& dialogs, const QString& startFile = {});

}  // namespace sorivant
