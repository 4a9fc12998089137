#include <QApplication>

#include "document/Module1.h"
#include "ui/QtDialogs.h"
#include "ui/RunSorivant.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    sorivant::Module1 state;
    state.AppFolder = std::filesystem::path(QApplication::applicationDirPath().toStdU16String());
    sorivant::QtDialogs dialogs;
    return sorivant::RunSorivant(state, dialogs);
}
