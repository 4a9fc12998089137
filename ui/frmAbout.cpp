// Placeholder so the window builds until the dialog lands.
#include "ui/frmAbout.h"

#include <QCloseEvent>

#include "core/Module1.h"

namespace sorivant {

frmAbout::frmAbout(Module1& state, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs) {}

void frmAbout::SetListFolder(const QString&) {}
void frmAbout::File1_Click() {}
void frmAbout::Check1_Click() {}
void frmAbout::cmdOK_Click() {
    state_.AboutOpen = false;
    hide();
}
void frmAbout::closeEvent(QCloseEvent* event) {
    state_.AboutOpen = false;
    QDialog::closeEvent(event);
}
void frmAbout::reject() { cmdOK_Click(); }

}  // namespace sorivant
