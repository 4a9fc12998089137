// What the document commands need of the window that shows the text.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <string_view>

class QWidget;

namespace sorivant {

class DocumentView {
  public:
    virtual ~DocumentView() = default;

    // The text as the box holds it, handed over in pieces in their order, so
    // a large text is never copied whole; the window paints meanwhile, and
    // user input waits.
    virtual void ReadDocumentText(const std::function<void(std::u16string_view)>& take) = 0;
    // At least the text's length in UTF-16 units.
    virtual std::size_t DocumentLengthAtMost() const = 0;
    // Raises the text box's change event, as any change of the text does.
    virtual void SetDocumentText(const QString& text) = 0;
    // A save wrote text, which differs from the box's where characters were
    // lost: the box shows it, as one edit the user can undo.
    virtual void ShowSavedText(const QString& text) = 0;
    // Owner of the message boxes and file dialogs.
    virtual QWidget* DialogParent() = 0;
};

}  // namespace sorivant
