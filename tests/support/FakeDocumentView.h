// A text box stand-in for the document commands: holds the text and counts
// how often the commands replaced it.
#pragma once

#include <QString>

#include "document/DocumentView.h"
#include "document/Module1.h"

namespace sorivant::test {

class FakeDocumentView : public DocumentView {
  public:
    explicit FakeDocumentView(Module1& state) : state_(state) {}

    QString text;
    int replaced = 0;

    QString DocumentText() const override { return text; }
    // A change of the text marks it modified, as the real text box does.
    void SetDocumentText(const QString& t) override {
        text = t;
        ++replaced;
        state_.Modified = true;
    }
    void ShowSavedText(const QString& t) override {
        text = t;
        state_.Modified = true;
    }
    QWidget* DialogParent() override { return nullptr; }

    // The user edits the text.
    void Edit(const QString& t) {
        text = t;
        state_.Modified = true;
    }

  private:
    Module1& state_;
};

}  // namespace sorivant::test
