#include "ui/RunSorivant.h"

#include <QApplication>

#include "ui/Form1.h"

namespace sorivant {

int RunSorivant(Module1& state, Dialogs& dialogs, const QString& startFile) {
    // Only Exit ends the program; a hidden or lingering About dialog never
    // keeps it alive, and closing a dialog last never ends it early.
    QApplication::setQuitOnLastWindowClosed(false);
    Form1 form(state, dialogs);
    if (!form.Form_Load()) return 1;
    form.show();
    if (!startFile.isEmpty()) form.OpenStartFile(startFile);
    return QApplication::exec();
}

}  // namespace sorivant
