// What the document commands need of the window that shows the text.
#pragma once

#include <QString>

class QWidget;

namespace sorivant {

class DocumentView {
  public:
    virtual ~DocumentView() = default;

    virtual QString DocumentText() const = 0;
    // Raises the text box's change event, as any change of the text does.
    virtual void SetDocumentText(const QString& text) = 0;
    // A save wrote text, which differs from the box's where characters were
    // lost: the box shows it, as one edit the user can undo.
    virtual void ShowSavedText(const QString& text) = 0;
    // Owner of the message boxes and file dialogs.
    virtual QWidget* DialogParent() = 0;
};

}  // namespace sorivant
