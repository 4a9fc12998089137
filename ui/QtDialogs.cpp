/*
 * Builds Qt message boxes and file dialogs, runs them modally and turns the outcome into the
 * answer the caller works with. The Make functions only construct and configure; the QtDialogs
 * methods build through them, call exec() and read the result while the dialog still exists. Open
 * and save share one builder, which converts the "|"-separated filter, puts the Japanese proxy
 * model in front of the list and sizes the dialog. A cancelled file dialog gives an empty path,
 * and a box closed without a button gives its way-out answer.
 */
#include "ui/QtDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTreeView>

#include "ui/JapaneseFileModel.h"

namespace sorivant {
namespace {

// Name of the dynamic property that ties a button to its place in the answers: MakeQuestionBox
// writes it and Ask reads it back, so both must go through this constant.
constexpr const char* kAnswerIndex = "sorivantAnswer";

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Critical:
            return QMessageBox::Critical;
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Question:
            return QMessageBox::Question;
    }
    // Reached only by a value outside the four cases; the box then shows no icon.
    return QMessageBox::NoIcon;
}

// Wide enough for a name with its size, kind and date in full, in the
// dialog's own font; every column but the name as wide as what it shows.
void FitToItsText(QFileDialog& dialog) {
    // The advance of one full-width character is the unit, so the dialog grows with its font: at
    // 12 pixels it asks for 768 by 408.
    const int em = dialog.fontMetrics().horizontalAdvance(QChar(u'あ'));
    QSize size(em * 64, em * 34);
    // Width and height are each held to nine tenths of the free screen area; 1000 free pixels of
    // height allow 900.
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    // The size hint is applied after the screen limit and so wins over it: on a very small screen
    // the dialog may exceed the nine tenths rather than squeeze its controls.
    dialog.resize(size.expandedTo(dialog.sizeHint()));
    // The list is looked up by its object name inside the toolkit's dialog. Where there is no such
    // child, the columns keep their defaults and only the size is set.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        // Without a column number this sets every column, so it has to come before the line that
        // makes column 0 take the remaining width.
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

// Opening accepts only a file that exists, while saving must also accept a name not yet on disk.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& classicFilter,
                                            QFileDialog::AcceptMode mode) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    dialog->setNameFilters(ToQtNameFilters(classicFilter).split(QStringLiteral(";;")));
    // The dialog is the model's parent and deletes it, so the model needs no owner of its own. It
    // goes in before the columns are fitted to the list.
    dialog->setProxyModel(new JapaneseFileModel(dialog.get()));
    FitToItsText(*dialog);
    return dialog;
}

// The window manager hands the focus back when a dialog closes, but the save
// dialog closes right behind its own overwrite question and the focus can be
// lost in between, leaving the main window deaf to keys until clicked.
void ReturnFocusTo(QWidget* parent) {
    // A null parent or a hidden window is left alone.
    if (parent && parent->window()->isVisible()) parent->window()->activateWindow();
}

// Blocks until the dialog closes. An empty result means that nothing was chosen.
QString ChosenPath(QFileDialog& dialog) {
    const int result = dialog.exec();
    // Done before the result is looked at, so that cancelling returns the focus too.
    ReturnFocusTo(dialog.parentWidget());
    if (result != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

// Parts are taken in pairs of label and patterns, and ";" between patterns becomes a space:
// "Text|*.txt;*.log|" gives "Text (*.txt *.log)". Empty parts are dropped, which absorbs the
// closing "|" but means that neither half of a pair may be empty, or the later pairs shift. A
// label left without patterns at the end is ignored.
QString ToQtNameFilters(const QString& classicFilter) {
    const QStringList parts = classicFilter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(QStringLiteral("%1 (%2)").arg(
            parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))));
    return filters.join(QStringLiteral(";;"));
}

// The standard buttons are added before the default and Escape buttons are named, since those two
// must be among the buttons the box already has. Enter starts on Ok or Yes; Escape means Cancel
// where there is one, otherwise No, or Ok when it stands alone.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& prompt,
                                            MsgButtons buttons, MsgIcon icon,
                                            const QString& caption) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(ToQtIcon(icon));
    box->setWindowTitle(caption);
    box->setText(prompt);
    switch (buttons) {
        case MsgButtons::Ok:
            box->setStandardButtons(QMessageBox::Ok);
            box->setDefaultButton(QMessageBox::Ok);
            box->setEscapeButton(QMessageBox::Ok);
            break;
        case MsgButtons::YesNoCancel:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box->setDefaultButton(QMessageBox::Yes);
            box->setEscapeButton(QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box->setDefaultButton(QMessageBox::Yes);
            box->setEscapeButton(QMessageBox::No);
            break;
    }
    return box;
}

std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent, const QString& classicFilter) {
    return MakeFileDialog(parent, classicFilter, QFileDialog::AcceptOpen);
}

std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const QString& classicFilter,
                                            const QString& suggested) {
    auto dialog = MakeFileDialog(parent, classicFilter, QFileDialog::AcceptSave);
    const QFileInfo info(suggested);
    if (suggested.isEmpty()) return dialog;
    // Only a folder that exists counts as one; any other path is split into a folder and a file
    // name to propose.
    if (info.isDir()) {
        dialog->setDirectory(info.absoluteFilePath());
    } else {
        dialog->setDirectory(info.absolutePath());
        // A file the first filter hides is proposed under the one that shows
        // everything; chosen before the name, which a change of filter rewrites.
        const QStringList filters = dialog->nameFilters();
        // With a text filter first and a catch-all last, "notes.md" or a name without a suffix
        // selects the last filter, while "NOTES.TXT" stays with the first. A single filter leaves
        // nothing to switch to.
        if (filters.size() > 1 &&
            info.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) != 0)
            dialog->selectNameFilter(filters.last());
        dialog->selectFile(info.fileName());
    }
    return dialog;
}

std::unique_ptr<QMessageBox> MakeQuestionBox(QWidget* parent, const QString& prompt,
                                             const QStringList& answers, int defaultAnswer,
                                             MsgIcon icon, const QString& caption) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(ToQtIcon(icon));
    box->setWindowTitle(caption);
    box->setText(prompt);
    for (qsizetype i = 0; i < answers.size(); ++i) {
        // The last is the way out; the style places the others in order before it.
        const bool out = i + 1 == answers.size();
        QPushButton* button =
            box->addButton(answers[i], out ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        button->setProperty(kAnswerIndex, static_cast<int>(i));
        // An index outside the answers matches no button, so no default is set here.
        if (i == defaultAnswer) box->setDefaultButton(button);
        if (out) box->setEscapeButton(button);
    }
    return box;
}

int QtDialogs::Ask(QWidget* parent, const QString& prompt, const QStringList& answers,
                   int defaultAnswer, MsgIcon icon, const QString& caption) {
    const auto box = MakeQuestionBox(parent, prompt, answers, defaultAnswer, icon, caption);
    box->exec();
    // Closed with its frame, the box gives the way out.
    const QAbstractButton* clicked = box->clickedButton();
    // The result is an index into answers. With three answers and no clicked button it is 2, the
    // last one.
    return clicked ? clicked->property(kAnswerIndex).toInt() : static_cast<int>(answers.size()) - 1;
}

MsgResult QtDialogs::MsgBox(QWidget* parent, const QString& prompt, MsgButtons buttons,
                            MsgIcon icon, const QString& caption) {
    const auto box = MakeMessageBox(parent, prompt, buttons, icon, caption);
    box->exec();
    // With no clicked button this yields NoButton, which lands in the default branch together with
    // a real Cancel.
    switch (box->standardButton(box->clickedButton())) {
        case QMessageBox::Yes:
            return MsgResult::Yes;
        case QMessageBox::No:
            return MsgResult::No;
        case QMessageBox::Ok:
            return MsgResult::Ok;
        default:
            // Closing the box with its frame is the same as its way out.
            return buttons == MsgButtons::Ok      ? MsgResult::Ok
                   : buttons == MsgButtons::YesNo ? MsgResult::No
                                                  : MsgResult::Cancel;
    }
}

QString QtDialogs::ShowOpen(QWidget* parent, const QString& filter) {
    const auto dialog = MakeOpenDialog(parent, filter);
    return ChosenPath(*dialog);
}

// The dialog stays owned here until ChosenPath has read the selected file from it.
QString QtDialogs::ShowSave(QWidget* parent, const QString& filter, const QString& suggested) {
    const auto dialog = MakeSaveDialog(parent, filter, suggested);
    return ChosenPath(*dialog);
}

}  // namespace sorivant
