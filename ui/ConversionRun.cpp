#include "ui/ConversionRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <climits>

#include "core/ConversionEngine.h"
#include "document/Module1.h"
#include "document/Dialogs.h"
#include "document/TextConvert.h"

namespace sorivant {
namespace {

// Inserting a few thousand characters takes well under a millisecond, so the
// clock is read between pieces and the loop pumps once per slice budget.
constexpr std::size_t kInsertPiece = 16 * 1024;

struct Abandoned {};  // the window went away or the program is ending

class ReadOnlyWhile {
  public:
    explicit ReadOnlyWhile(QPlainTextEdit* box) : box_(box), was_(box->isReadOnly()) {
        box->setReadOnly(true);
    }
    ~ReadOnlyWhile() {
        if (box_) box_->setReadOnly(was_);
    }
    ReadOnlyWhile(const ReadOnlyWhile&) = delete;
    ReadOnlyWhile& operator=(const ReadOnlyWhile&) = delete;

  private:
    QPointer<QPlainTextEdit> box_;
    bool was_;
};

int ClampToInt(std::size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

}  // namespace

ConversionRun::ConversionRun(Module1& state, Dialogs& dialogs, QPlainTextEdit* Text1,
                             QProgressBar* ProgressBar1, std::chrono::milliseconds sliceBudget,
                             ConversionHooks hooks)
    : state_(state),
      dialogs_(dialogs),
      Text1_(Text1),
      ProgressBar1_(ProgressBar1),
      sliceBudget_(sliceBudget),
      hooks_(std::move(hooks)) {}

void ConversionRun::Execute() {
    if (state_.Converting) return;
    if (Text1_->document()->isEmpty()) return;
    const bool wasModified = state_.Modified;
    state_.Converting = true;
    std::u16string original;
    try {
        std::u16string SrcText;
        ReadText(original, SrcText);
        Convert(original, std::move(SrcText));
    } catch (const Abandoned&) {
        state_.Converting = false;
        return;
    } catch (...) {
        PutOriginalBack(original, wasModified);
        return;
    }
    state_.Converting = false;
}

void ConversionRun::ReadText(std::u16string& text, std::u16string& copy) {
    // Copying out megabytes at once would freeze the window; read it block by
    // block instead, with the box closed to typing meanwhile. The copy for the
    // engine is made on the way, as a copy at once would freeze it too.
    const ReadOnlyWhile closed(Text1_);
    QElapsedTimer sinceLastPump;
    sinceLastPump.start();
    const QTextBlock first = Text1_->document()->begin();
    for (QTextBlock block = first; block.isValid();) {
        const std::size_t at = text.size();
        if (block != first) text.push_back(u'\n');
        const QString line = block.text();
        text.append(AsU16View(line));
        // As the box's own plain text has them.
        std::replace(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), u'\u2028', u'\n');
        std::replace(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), u'\u00A0', u' ');
        copy.append(text, at);
        block = block.next();
        if (block.isValid() && sinceLastPump.elapsed() >= sliceBudget_.count()) {
            if (PumpEvents() == Pump::Abandon) throw Abandoned{};
            sinceLastPump.restart();
        }
    }
}

void ConversionRun::Convert(const std::u16string& original, std::u16string SrcText) {
    ProgressBar1_->setRange(0, ClampToInt(original.size()));
    ConversionEngine engine(state_.Dic, std::move(SrcText));
    boxReplaced_ = true;
    Text1_->setPlainText(kWaitingMessage);
    for (;;) {
        const bool done = engine.Run(sliceBudget_);
        if (hooks_.BetweenSlices) hooks_.BetweenSlices();
        // The output can outgrow the input; the bar then waits at its end.
        const int out = ClampToInt(engine.OutputLength());
        if (ProgressBar1_->maximum() > out) ProgressBar1_->setValue(out);
        if (PumpEvents() == Pump::Abandon) throw Abandoned{};
        if (done) break;
    }
    PutResult(engine.TakeResult());
    ProgressBar1_->setValue(0);
}

void ConversionRun::PutResult(const std::u16string& DstText) {
    // Setting a text of megabytes in one go freezes the window for a long
    // moment; put it in piece by piece, with the box closed to typing.
    const ReadOnlyWhile closed(Text1_);
    Text1_->setPlainText(QString());
    QTextDocument* doc = Text1_->document();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    QElapsedTimer sinceLastPump;
    sinceLastPump.start();
    std::size_t pos = 0;
    while (pos < DstText.size()) {
        std::size_t len = std::min(kInsertPiece, DstText.size() - pos);
        if (pos + len < DstText.size() && QChar::isHighSurrogate(DstText[pos + len - 1])) ++len;
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(ToQString(std::u16string_view(DstText).substr(pos, len)));
        pos += len;
        if (sinceLastPump.elapsed() >= sliceBudget_.count()) {
            if (PumpEvents() == Pump::Abandon) throw Abandoned{};
            sinceLastPump.restart();
        }
    }
    doc->setUndoRedoEnabled(true);
}

void ConversionRun::PutOriginalBack(const std::u16string& original, bool wasModified) {
    // A failure while the text was still being read left the box untouched.
    if (Text1_ && boxReplaced_) {
        Text1_->document()->setUndoRedoEnabled(true);
        Text1_->setPlainText(ToQString(original));
    }
    // The text is again what it was before, so its saved state is too.
    state_.Modified = wasModified;
    if (ProgressBar1_) ProgressBar1_->setValue(0);
    state_.Converting = false;
    dialogs_.MsgBox(Text1_ ? Text1_->window() : nullptr, kConvertErrorPrompt, MsgButtons::Ok,
                    MsgIcon::Critical, kConvertErrorCaption);
}

ConversionRun::Pump ConversionRun::PumpEvents() {
    QCoreApplication::processEvents();
    if (!Text1_ || !ProgressBar1_) return Pump::Abandon;
    if (hooks_.StopRequested && hooks_.StopRequested()) return Pump::Abandon;
    return Pump::GoOn;
}

}  // namespace sorivant
