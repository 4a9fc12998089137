// The Convert command in the window: the engine runs in short slices and the
// event loop runs between them, so the window stays live throughout.
#pragma once

#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <string>

class QPlainTextEdit;
class QProgressBar;

namespace sorivant {

struct Module1;
class Dialogs;

inline const QString kWaitingMessage = QStringLiteral("変換しよるけぇ、待ちよってくれぇや。");
inline const QString kConvertErrorPrompt =
    QStringLiteral("エラーが発生してしもぉたけぇ、変換はやめて元に戻したで。");
inline const QString kConvertErrorCaption = QStringLiteral("Sorivant  警告メッセージ");

struct ConversionHooks {
    std::function<bool()> StopRequested;  // the program is ending
    std::function<void()> BetweenSlices;  // test seam; may throw to simulate a failure
};

class ConversionRun {
  public:
    ConversionRun(Module1& state, Dialogs& dialogs, QPlainTextEdit* Text1,
                  QProgressBar* ProgressBar1, std::chrono::milliseconds sliceBudget,
                  ConversionHooks hooks);

    void Execute();

  private:
    enum class Pump { GoOn, Abandon };

    void ReadText(std::u16string& text, std::u16string& copy);
    void Convert(const std::u16string& original, std::u16string SrcText);
    void PutResult(const std::u16string& DstText);
    void PutOriginalBack(const std::u16string& original, bool wasModified);
    // Runs pending events; Abandon when the window went away or the program is ending.
    Pump PumpEvents();

    Module1& state_;
    Dialogs& dialogs_;
    QPointer<QPlainTextEdit> Text1_;
    QPointer<QProgressBar> ProgressBar1_;
    std::chrono::milliseconds sliceBudget_;
    ConversionHooks hooks_;
    bool boxReplaced_ = false;  // the box no longer shows the user's text
};

}  // namespace sorivant
