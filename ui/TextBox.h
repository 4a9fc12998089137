// The main window's text box: a QPlainTextEdit whose long lines are shown cut
// into several paragraphs (ui/BoxText.h). Editing keeps the cuts out of the
// text: Enter always starts a real line, Backspace and Delete next to a cut
// remove the character beyond it, and copy, paste and drag carry the text as
// the document holds it.
#pragma once

#include <QPlainTextEdit>

namespace sorivant {

class TextBox : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit TextBox(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    bool StepOverCut(QKeyEvent* event);
};

}  // namespace sorivant
