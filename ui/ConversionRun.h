// The Convert command in the window: the engine runs in short slices and the
// event loop runs between them, so the window stays live throughout.
//
// While it runs, the box shows the waiting message from a document of its own;
// the user's document is set aside, and the result goes into it away from the
// view as one edit, so that a single undo brings the text back as it was.
#pragma once

#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/ConversionEngine.h"
#include "core/engine/PlaceMap.h"
#include "core/reasons/AnalyserWords.h"
#include "lib/Conversion.h"

#include "ui/BoxText.h"
#include "ui/ViewPlace.h"

class QPlainTextEdit;
class QProgressBar;
class QTextDocument;

namespace sorivant {

struct Module1;
class Dialogs;

inline const QString kWaitingMessage = QStringLiteral("変換しよるけぇ、待ちよってくれぇや。");
inline const QString kConvertErrorPrompt =
    QStringLiteral("エラーが発生してしもぉたけぇ、変換はやめて元に戻したで。");
inline const QString kConvertErrorCaption = QStringLiteral("Sorivant  警告メッセージ");

// The conversion that reads words cannot run; the About dialog offers the one that does not.
QString AnalyserMissingText(AnalyserProblem problem, std::string_view detail);

struct ConversionHooks {
    std::function<bool()> StopRequested;  // the program is ending
    std::function<void()> BetweenSlices;  // test seam; may throw to simulate a failure
};

// Test seams for putting the result in.
struct PutResultSeams {
    PieceSizes pieces;
    std::function<void()> BetweenPieces;  // may throw to simulate a failure
};

class ConversionRun {
  public:
    ConversionRun(Module1& state, Dialogs& dialogs, QPlainTextEdit* Text1,
                  QProgressBar* ProgressBar1, std::chrono::milliseconds sliceBudget,
                  ConversionHooks hooks, PutResultSeams seams = {});
    ~ConversionRun();
    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    void Execute();

    // Where the user was before the conversion, and the same place in its
    // result, as positions in the box; the latter once the result is in.
    const ViewPlace& PlaceBefore() const { return before_; }
    const ViewPlace& PlaceAfter() const { return after_; }

  private:
    // Each stage answers Abandon when the window went away or the program is
    // ending, leaving the rest undone.
    Pump ReadText(std::u16string& SrcText);
    void ShowWaitingMessage();
    Pump Convert(const lib::Conversion& conversion, std::u16string SrcText);
    Pump PutResult(const std::u16string& DstText);
    void ShowUserDocument();
    // Sets after_ from where before_'s anchor, position and top went.
    void MapPlace(const std::vector<MappedPlace>& mapped);
    void RestorePlace(const ViewPlace& place);
    void PutOriginalBack(bool wasModified);
    void Progress(double share);
    // Runs pending events; Abandon when the window went away or the program is ending.
    Pump PumpEvents();

    Module1& state_;
    Dialogs& dialogs_;
    QPointer<QPlainTextEdit> Text1_;
    QPointer<QProgressBar> ProgressBar1_;
    std::chrono::milliseconds sliceBudget_;
    ConversionHooks hooks_;
    PieceSizes pieces_;
    std::function<void()> betweenPieces_;
    std::optional<ConversionEngine> engine_;
    QPointer<QTextDocument> userDoc_;  // set aside while the waiting message shows
    QPointer<QTextDocument> waitingDoc_;
    QTextCursor edit_;  // the one edit that puts the result in
    bool editOpen_ = false;
    int undoStepsBefore_ = 0;
    ViewPlace before_;
    ViewPlace after_;
    std::optional<PlaceMapper> placeMapper_;  // finds before_ in the result
};

}  // namespace sorivant
