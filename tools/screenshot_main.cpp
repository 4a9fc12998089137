// Renders the main window with a converted sample text, and the About
// dialog, to PNG files: sorivant-screenshot MAIN.png ABOUT.png
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextStream>
#include <cstdio>

#include "document/Dialogs.h"
#include "document/Module1.h"
#include "ui/Form1.h"
#include "ui/frmAbout.h"

namespace {

// Nobody is there to answer: report every message and decline every question.
class UnattendedDialogs : public sorivant::Dialogs {
  public:
    // A box with only an OK button gets Ok; one with any other set of buttons gets Cancel, so
    // nothing is agreed to unseen.
    sorivant::MsgResult MsgBox(QWidget*, const QString& prompt, sorivant::MsgButtons buttons,
                               sorivant::MsgIcon, const QString& caption) override {
        QTextStream(stderr) << caption << ": " << prompt << '\n';
        return buttons == sorivant::MsgButtons::Ok ? sorivant::MsgResult::Ok
                                                   : sorivant::MsgResult::Cancel;
    }
    // The last answer is taken to be the one that declines: of three answers the result is 2. An
    // empty list would give -1.
    int Ask(QWidget*, const QString& prompt, const QStringList& answers, int, sorivant::MsgIcon,
            const QString& caption) override {
        QTextStream(stderr) << caption << ": " << prompt << '\n';
        return static_cast<int>(answers.size()) - 1;
    }
    QString ShowOpen(QWidget*, const QString&) override { return {}; }
    QString ShowSave(QWidget*, const QString&, const QString&) override { return {}; }
};

const QString kSample = QStringLiteral(
    "今日は雨が降っている。\n"
    "明日は晴れるから、洗濯をしよう。\n"
    "外はとても寒いです。\n"
    "雪が降っているので、早く帰りなさい。\n"
    "このラーメンは本当においしいです。\n"
    "私はお茶を飲んでいる。");

// The widget is drawn with its children into a pixmap. The image format follows the file name's
// suffix, so a name without a known one fails here.
bool Save(QWidget& widget, const QString& file) {
    if (widget.grab().save(file)) return true;
    QTextStream(stderr) << "cannot write " << file << '\n';
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: sorivant-screenshot MAIN.png ABOUT.png\n", stderr);
        return 2;
    }
    sorivant::Module1 state;
    // The folder of the executable, not the current directory, and set before the form is built
    // and loaded with this state.
    state.AppFolder = std::filesystem::path(QApplication::applicationDirPath().toStdU16String());
    UnattendedDialogs dialogs;
    sorivant::Form1 form(state, dialogs);
    if (!form.Form_Load()) return 1;
    form.show();
    form.Text1->setPlainText(kSample);
    form.Command4_Click();
    // No event loop is started with exec, so pending layout and paint events are run by hand
    // before the window is grabbed.
    QApplication::processEvents();
    if (!Save(form, QString::fromLocal8Bit(argv[1]))) return 1;
    form.Command5_Click();
    QApplication::processEvents();
    // The dialog must still be open when Command5_Click returns, since it is grabbed afterwards; a
    // null one ends the run with 1.
    if (!form.About() || !Save(*form.About(), QString::fromLocal8Bit(argv[2]))) return 1;
    return 0;
}
