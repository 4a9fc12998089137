#include "ui/ConversionRun.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <climits>

#include "core/engine/ConversionEngine.h"
#include "document/Dialogs.h"
#include "document/Module1.h"
#include "document/TextConvert.h"
#include "ui/BoxText.h"

namespace sorivant {
namespace {

// Shares of the progress bar, in proportion to what each stage costs: reading
// the text out of the box, the engine, and putting the result in.
constexpr double kReadShare = 0.08;
constexpr double kEngineShare = 0.5;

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
                             ConversionHooks hooks, PutResultSeams seams)
    : state_(state),
      dialogs_(dialogs),
      Text1_(Text1),
      ProgressBar1_(ProgressBar1),
      sliceBudget_(sliceBudget),
      hooks_(std::move(hooks)),
      pieces_(seams.pieces),
      betweenPieces_(std::move(seams.BetweenPieces)) {
    pieces_.pumpEvery = sliceBudget_;
}

ConversionRun::~ConversionRun() {
    // Whatever stopped the run, the box shows the user's document again.
    if (editOpen_) edit_.endEditBlock();
    ShowUserDocument();
}

QString AnalyserMissingText(AnalyserProblem problem, std::string_view detail) {
    return QStringLiteral("語を読む変換ができんのじゃ: ") +
           QString::fromStdString(AnalyserProblemWords(problem, detail)) +
           QStringLiteral("。「情報」で「文字どおり変換」を選んだら、解析せんで変換するけぇ。");
}

void ConversionRun::Execute() {
    if (state_.Converting) return;
    if (Text1_->document()->isEmpty()) return;
    if (!state_.Conversion || state_.Conversion->Dic() != state_.Dic) state_.SetExact(state_.Exact);
    if (!state_.Conversion) {
        const lib::AnalyserUnavailable& why = *state_.AnalyserMissing;
        dialogs_.MsgBox(Text1_->window(), AnalyserMissingText(why.Problem(), why.Detail()),
                        MsgButtons::Ok, MsgIcon::Exclamation, kConvertErrorCaption);
        return;
    }
    const bool wasModified = state_.Modified;
    state_.Converting = true;
    bool finished = false;
    try {
        const ReadOnlyWhile closed(Text1_);
        ProgressBar1_->setRange(
            0, ClampToInt(static_cast<std::size_t>(Text1_->document()->characterCount() - 1)));
        // The dictionary in force when the conversion began is the one it
        // uses, whatever is loaded while the text is read.
        const lib::ConversionPtr conversion = state_.Conversion;
        std::u16string SrcText;
        finished = ReadText(SrcText) == Pump::GoOn &&
                   Convert(*conversion, std::move(SrcText)) == Pump::GoOn;
    } catch (...) {
        PutOriginalBack(wasModified);
        return;
    }
    // Abandoned, the box shows the user's document as it stands.
    if (!finished) {
        if (editOpen_) edit_.endEditBlock();
        editOpen_ = false;
        ShowUserDocument();
    }
    state_.Converting = false;
}

Pump ConversionRun::ReadText(std::u16string& SrcText) {
    // Copying out megabytes at once would freeze the window; read it in
    // pieces instead, into a buffer of the text's length.
    const QTextDocument* doc = Text1_->document();
    SrcText.clear();
    SrcText.reserve(static_cast<std::size_t>(std::max(0, doc->characterCount() - 1)));
    const double length = std::max(1, doc->characterCount());
    const bool read = ReadInPieces(
        doc, [&SrcText](std::u16string_view piece) { SrcText.append(piece); },
        [&](qsizetype) {
            Progress(kReadShare * static_cast<double>(SrcText.size()) / length);
            return PumpEvents();
        },
        pieces_);
    return read ? Pump::GoOn : Pump::Abandon;
}

void ConversionRun::ShowWaitingMessage() {
    // Owned by the box itself, the document would go when another is shown.
    userDoc_ = Text1_->document();
    userDoc_->setParent(Text1_);
    waitingDoc_ = NewDocumentFor(Text1_);
    waitingDoc_->setPlainText(kWaitingMessage);
    Text1_->setDocument(waitingDoc_);
}

Pump ConversionRun::Convert(const lib::Conversion& conversion, std::u16string SrcText) {
    before_ = ViewPlace::Of(Text1_);
    const QTextDocument* doc = Text1_->document();
    const DictionaryPtr& dic = conversion.Dic();
    engine_.emplace(dic, std::move(SrcText), conversion.NewFilter());
    ConversionEngine& engine = *engine_;
    placeMapper_.emplace(
        dic, engine.Input(),
        std::vector<std::size_t>{TextOffset(doc, before_.anchor), TextOffset(doc, before_.position),
                                 TextOffset(doc, before_.top)},
        conversion.NewFilter());
    ShowWaitingMessage();
    const double input = std::max<std::size_t>(1, engine.InputLength());
    for (;;) {
        const bool done = engine.Run(sliceBudget_);
        if (hooks_.BetweenSlices) hooks_.BetweenSlices();
        Progress(kReadShare + kEngineShare * engine.Converted() / input);
        if (PumpEvents() == Pump::Abandon) return Pump::Abandon;
        if (done) break;
    }
    // The place is found in the result by the same substitutions, in slices too.
    while (!placeMapper_->Run(sliceBudget_))
        if (PumpEvents() == Pump::Abandon) return Pump::Abandon;
    const std::vector<MappedPlace> mapped = {placeMapper_->Mapped(0), placeMapper_->Mapped(1),
                                             placeMapper_->Mapped(2)};
    // The input goes before the result goes in: from here on a failure is
    // taken back by undo.
    placeMapper_.reset();
    const std::u16string result = engine.TakeResult();
    engine_.reset();
    if (PutResult(result) == Pump::Abandon) return Pump::Abandon;
    ShowUserDocument();
    MapPlace(mapped);
    RestorePlace(after_);
    ProgressBar1_->setValue(0);
    return Pump::GoOn;
}

void ConversionRun::MapPlace(const std::vector<MappedPlace>& mapped) {
    // A selection takes in every replacement it reaches into; a cursor inside
    // a replaced source goes after its dialect text, as does the end of a
    // selection; the first visible line starts where its first replacement does.
    const bool forward = before_.anchor <= before_.position;
    const bool selection = before_.anchor != before_.position;
    auto edge = [&](std::size_t i, bool start) {
        return BoxPosition(userDoc_, start ? mapped[i].start : mapped[i].end);
    };
    after_.anchor = edge(0, selection && forward);
    after_.position = edge(1, selection && !forward);
    after_.top = edge(2, true);
}

void ConversionRun::RestorePlace(const ViewPlace& place) {
    // The view keeps its place rather than jumping to the top.
    if (!Text1_ || !userDoc_ || Text1_->document() != userDoc_) return;
    place.PutBack(Text1_);
}

Pump ConversionRun::PutResult(const std::u16string& DstText) {
    // The user's document is out of view meanwhile, so no piece is laid out
    // or painted, and the whole replacement is a single undo step.
    edit_ = QTextCursor(userDoc_);
    undoStepsBefore_ = userDoc_->availableUndoSteps();
    edit_.beginEditBlock();
    editOpen_ = true;
    const double total = std::max<std::size_t>(1, DstText.size());
    const double putShare = 1.0 - kReadShare - kEngineShare;
    auto pump = [&](double share) {
        if (betweenPieces_) betweenPieces_();
        Progress(kReadShare + kEngineShare + putShare * share);
        return PumpEvents();
    };
    if (!RemoveAllInPieces(edit_, pieces_, [&](qsizetype) { return pump(0); }) ||
        !InsertInPieces(edit_, DstText, pieces_,
                        [&](qsizetype done) { return pump(static_cast<double>(done) / total); }))
        return Pump::Abandon;
    // The toolkit would merge text typed right after the result into its last
    // insertion, so that one undo took both; a last step of another kind
    // keeps the typing a step of its own.
    edit_.setBlockFormat(edit_.blockFormat());
    edit_.endEditBlock();
    editOpen_ = false;
    return Pump::GoOn;
}

void ConversionRun::ShowUserDocument() {
    if (!Text1_ || !userDoc_) return;
    if (Text1_->document() != userDoc_) Text1_->setDocument(userDoc_);
    delete waitingDoc_;
}

void ConversionRun::PutOriginalBack(bool wasModified) {
    // Up to the waiting message the user's document is untouched; a result
    // half put in is taken back out as the edit it was, leaving nothing to redo.
    if (editOpen_) {
        edit_.endEditBlock();
        editOpen_ = false;
        if (userDoc_ && userDoc_->availableUndoSteps() > undoStepsBefore_) {
            userDoc_->undo();
            userDoc_->clearUndoRedoStacks(QTextDocument::RedoStack);
        }
    }
    const bool setAside = userDoc_;
    ShowUserDocument();
    // The engine still holds the text as it was read.
    if (Text1_ && setAside && engine_ && AsU16View(TextOf(Text1_.data())) != engine_->Input())
        PutTextInBox(Text1_, ToQString(engine_->Input()), pieces_);
    else
        RestorePlace(before_);
    // The text is again what it was before, so its saved state is too.
    state_.Modified = wasModified;
    if (ProgressBar1_) ProgressBar1_->setValue(0);
    state_.Converting = false;
    dialogs_.MsgBox(Text1_ ? Text1_->window() : nullptr, kConvertErrorPrompt, MsgButtons::Ok,
                    MsgIcon::Critical, kConvertErrorCaption);
}

void ConversionRun::Progress(double share) {
    // Full only once everything is done.
    const int max = ProgressBar1_->maximum();
    const int value = std::min(max - 1, static_cast<int>(share * max));
    if (value > ProgressBar1_->value()) ProgressBar1_->setValue(value);
}

Pump ConversionRun::PumpEvents() {
    QCoreApplication::processEvents();
    if (!Text1_ || !ProgressBar1_) return Pump::Abandon;
    if (hooks_.StopRequested && hooks_.StopRequested()) return Pump::Abandon;
    return Pump::GoOn;
}

}  // namespace sorivant
