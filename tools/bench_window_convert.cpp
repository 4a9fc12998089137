// Measures how long the window stays unresponsive while it opens a large file
// and converts it: a 1 ms timer records when the event loop got to run, and
// the longest gap between two runs is the longest freeze.
//   sorivant-window-bench [MEGACHARS]   (default 10)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "core/codecs/Cp932.h"
#include "document/Dialogs.h"
#include "document/DocumentFile.h"
#include "document/Module1.h"
#include "document/TextConvert.h"
#include "ui/Form1.h"

namespace {

class NoDialogs : public sorivant::Dialogs {
  public:
    QString openPath;
    sorivant::MsgResult MsgBox(QWidget*, const QString& prompt, sorivant::MsgButtons,
                               sorivant::MsgIcon, const QString&) override {
        QTextStream(stderr) << prompt << '\n';
        return sorivant::MsgResult::Ok;
    }
    QString ShowOpen(QWidget*, const QString&) override { return openPath; }
    QString ShowSave(QWidget*, const QString&, const QString&) override { return {}; }
};

QString SampleText(qsizetype chars) {
    const QString line =
        QStringLiteral("今日はとても暑いですね。早く来てください。そんなのはいけません。\n");
    QString text;
    text.reserve(chars + line.size());
    while (text.size() < chars) text += line;
    text.truncate(chars);
    return text;
}

// Records when the event loop ran.
class Ticks {
  public:
    explicit Ticks(const QElapsedTimer& clock) : clock_(clock) {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Mark(); });
        timer_.start();
    }
    void Mark() { at_.push_back(clock_.nsecsElapsed()); }
    // Longest gap, in ms, between two marks in [from, to].
    double LongestGap(qint64 from, qint64 to) const {
        qint64 longest = 0;
        qint64 last = from;
        for (qint64 t : at_) {
            if (t < from || t > to) continue;
            longest = std::max(longest, t - last);
            last = t;
        }
        return std::max(longest, to - last) / 1e6;
    }
    std::size_t Count(qint64 from, qint64 to) const {
        return static_cast<std::size_t>(
            std::count_if(at_.begin(), at_.end(), [&](qint64 t) { return t >= from && t <= to; }));
    }

  private:
    const QElapsedTimer& clock_;
    QTimer timer_;
    std::vector<qint64> at_;
};

double Ms(qint64 ns) { return ns / 1e6; }

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const double mega = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 10.0;
    QTemporaryDir folder;
    {
        const std::string dic = sorivant::EncodeCp932(
            u"ですね,じゃのう\r\nです,じゃ\r\nください,つかぁさい\r\nいけません,いけん\r\n"
            u"とても,ぶち\r\n");
        QFile file(QDir(folder.path()).filePath(QStringLiteral("広島弁.dic")));
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write(dic.data(), static_cast<qint64>(dic.size()));
    }
    const QString text = SampleText(static_cast<qsizetype>(mega * 1e6));
    NoDialogs dialogs;
    dialogs.openPath = QDir(folder.path()).filePath(QStringLiteral("大きい.txt"));
    {
        const std::string bytes = sorivant::EncodeCp932(sorivant::AsU16View(
            QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))));
        QFile file(dialogs.openPath);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    sorivant::Module1 state;
    // The shipped dictionary when it lies beside the program, else the small one.
    const bool shipped = QFile::exists(
        QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("広島弁.dic")));
    state.AppFolder = std::filesystem::path(
        (shipped ? QApplication::applicationDirPath() : folder.path()).toStdU16String());
    sorivant::Form1 form(state, dialogs);
    if (!form.Form_Load()) return 1;
    form.show();
    QApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    // Reading and decoding the file happen in one call, before the text goes
    // into the box in pieces.
    const qint64 readStart = clock.nsecsElapsed();
    (void)sorivant::ReadDocumentFile(dialogs.openPath);
    const double readMs = Ms(clock.nsecsElapsed() - readStart);
    Ticks ticks(clock);
    auto shown = [&] {
        QApplication::processEvents();
        form.Text1->viewport()->repaint();
    };

    const qint64 openStart = clock.nsecsElapsed();
    ticks.Mark();
    form.Command2_Click();
    ticks.Mark();
    const qint64 openEnd = clock.nsecsElapsed();
    shown();
    const qint64 openShown = clock.nsecsElapsed();
    const bool opened = form.Text1->toPlainText() == text;

    const qint64 convertStart = clock.nsecsElapsed();
    ticks.Mark();
    form.Command4_Click();
    ticks.Mark();
    const qint64 convertEnd = clock.nsecsElapsed();
    shown();
    const qint64 convertShown = clock.nsecsElapsed();

    const QString result = form.Text1->toPlainText();

    // Undo brings the text back in one step.
    const qint64 undoStart = clock.nsecsElapsed();
    form.Text1->undo();
    shown();
    const qint64 undoEnd = clock.nsecsElapsed();
    const bool undone = form.Text1->toPlainText() == text;

    // A text pasted or set in one go has a paragraph per line.
    form.Text1->setPlainText(text);
    shown();
    const qint64 pastedStart = clock.nsecsElapsed();
    ticks.Mark();
    form.Command4_Click();
    ticks.Mark();
    const qint64 pastedEnd = clock.nsecsElapsed();
    shown();
    const qint64 pastedShown = clock.nsecsElapsed();
    const bool pastedSame = form.Text1->toPlainText() == result;
    QTextStream(stdout) << "dictionary: " << (shipped ? "shipped" : "small") << ", "
                        << state.Dic->DicCount() << " rows\n"
                        << "characters: " << text.size() << " in " << text.count(u'\n') + 1
                        << " lines\n"
                        << "open: " << Ms(openEnd - openStart) << " ms, shown after "
                        << Ms(openShown - openStart) << " ms, longest freeze "
                        << ticks.LongestGap(openStart, openEnd) << " ms, event loop ran "
                        << ticks.Count(openStart, openEnd) << " times"
                        << (opened ? "" : " (text differs!)") << "\n"
                        << "  of which reading the file (one call, measured apart): " << readMs
                        << " ms\n"
                        << "conversion: " << Ms(convertEnd - convertStart) << " ms, shown after "
                        << Ms(convertShown - convertStart) << " ms, longest freeze "
                        << ticks.LongestGap(convertStart, convertEnd) << " ms, event loop ran "
                        << ticks.Count(convertStart, convertEnd) << " times\n"
                        << "open + conversion + result shown: " << Ms(convertShown - openStart)
                        << " ms\n"
                        << "undo of the conversion, shown: " << Ms(undoEnd - undoStart) << " ms"
                        << (undone ? "" : " (text differs!)") << "\n"
                        << "conversion of the same text set in one paragraph per line: "
                        << Ms(pastedEnd - pastedStart) << " ms, shown after "
                        << Ms(pastedShown - pastedStart) << " ms, longest freeze "
                        << ticks.LongestGap(pastedStart, pastedEnd) << " ms"
                        << (pastedSame ? "" : " (result differs!)") << "\n"
                        << "result length: " << result.size()
                        << (result.size() > text.size() / 2 ? "" : " (unexpected)") << "\n";
    return 0;
}
