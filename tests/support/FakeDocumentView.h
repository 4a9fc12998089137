// A text box stand-in for the document commands: holds the text and counts
// how often the commands replaced it.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <string_view>

#include "document/DocumentView.h"
#include "document/Module1.h"

namespace sorivant::test {

class FakeDocumentView : public DocumentView {
  public:
    explicit FakeDocumentView(Module1& state) : state_(state) {}

    QString text;
    int replaced = 0;

    // In pieces of a few units, cut inside lines and surrogate pairs alike.
    void ReadDocumentText(const std::function<void(std::u16string_view)>& take) override {
        const std::u16string_view all(reinterpret_cast<const char16_t*>(text.utf16()),
                                      static_cast<std::size_t>(text.size()));
        for (std::size_t at = 0; at < all.size(); at += kPiece) take(all.substr(at, kPiece));
    }
    std::size_t DocumentLengthAtMost() const override {
        return static_cast<std::size_t>(text.size());
    }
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
    static constexpr std::size_t kPiece = 3;
    Module1& state_;
};

}  // namespace sorivant::test
