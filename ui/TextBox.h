// The main window's text box: a QPlainTextEdit whose long lines are shown cut
// into several paragraphs (ui/BoxText.h). Editing keeps the cuts out of the
// text: Enter always starts a real line, Backspace and Delete next to a cut
// remove the character beyond it, and copy, paste and drag carry the text as
// the document holds it.
//
// An input method's composition shows in the box before it is part of the
// text, and the box reports each step of it as a change of the text; a
// composition that ends with the text as it was, cancelled or committed as
// the text it replaced, changed nothing.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <optional>

namespace sorivant {

class TextBox : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit TextBox(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

    // True while an input method's event is being handled and the text is
    // still what it was before that event.
    bool InputMethodChangedNothing() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    // The paragraphs an input method's event may touch, as they were before it.
    struct Touched {
        int firstBlock = 0;
        QString text;  // of those paragraphs, in order, parted by "\n"
        int lastBlock = 0;
        int blockCount = 0;
        int characterCount = 0;
    };
    Touched TouchedBy(int firstBlock, int lastBlock) const;

    bool StepOverCut(QKeyEvent* event);

    std::optional<Touched> beforeInputMethod_;
};

}  // namespace sorivant
