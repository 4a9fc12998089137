// Measures how the window copes with a large text of a given shape: how long
// it stays unresponsive while it opens the file, converts it, undoes and
// redoes the conversion and saves it, how long a key takes, how much CPU it
// burns while idle, and its peak memory against the file's size. A 1 ms timer
// records when the event loop got to run; the longest gap between two runs is
// the longest freeze.
//   sorivant-window-bench [SHAPE [MEGACHARS [exact]]]
//     lines      short lines, 10 million characters by default
//     long-line  one line without a line end, 5 million by default
//     few-ends   lines of a million characters, 25 million by default (a 50 MB file)
//     words      a word on each line, 10 million by default
//     blank      empty lines only, 10 million line ends by default
//     mixed-ends short lines ending in CR LF and LF by turns, 10 million by
//                default: a file whose bytes are kept for the save
// One shape a run, so the peak memory is that shape's own. The conversion
// reads words, as the window's does by default, unless exact is given.
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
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
#include "os/LargeBuffers.h"
#include "ui/BoxText.h"
#include "ui/Form1.h"

namespace {

class NoDialogs : public sorivant::Dialogs {
  public:
    QString openPath, savePath;
    sorivant::MsgResult MsgBox(QWidget*, const QString& prompt, sorivant::MsgButtons,
                               sorivant::MsgIcon, const QString&) override {
        QTextStream(stderr) << prompt << '\n';
        return sorivant::MsgResult::Ok;
    }
    int Ask(QWidget*, const QString& prompt, const QStringList& answers, int, sorivant::MsgIcon,
            const QString&) override {
        QTextStream(stderr) << prompt << '\n';
        return static_cast<int>(answers.size()) - 1;
    }
    QString ShowOpen(QWidget*, const QString&) override { return openPath; }
    QString ShowSave(QWidget*, const QString&, const QString&) override { return savePath; }
};

const QString kSentence =
    QStringLiteral("今日はとても暑いですね。早く来てください。そんなのはいけません。");

struct Shape {
    QString name;
    double defaultMega;
    QString unit;          // the text repeated
    qsizetype lineLength;  // a line's least length before its line end; no line ends when negative
    bool mixedEnds = false;
};

const std::vector<Shape> kShapes = {
    {QStringLiteral("lines"), 10, kSentence, 0},
    {QStringLiteral("long-line"), 5, kSentence, -1},
    {QStringLiteral("few-ends"), 25, kSentence, 1'000'000},
    {QStringLiteral("words"), 10, QStringLiteral("とても"), 0},
    {QStringLiteral("blank"), 10, QString(), 0},
    {QStringLiteral("mixed-ends"), 10, kSentence, 0, true},
};

// The file as Shift_JIS with CR LF line ends (or CR LF and LF by turns),
// written a piece at a time so the benchmark's own memory stays small.
bool WriteSample(const QString& path, const Shape& shape, qsizetype chars) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    qsizetype written = 0, inLine = 0, lines = 0;
    QString piece;
    while (written < chars) {
        piece.clear();
        while (piece.size() < 65536 && written + piece.size() < chars) {
            piece += shape.unit;
            inLine += shape.unit.size();
            if (shape.lineLength >= 0 && inLine >= shape.lineLength) {
                piece += shape.mixedEnds && ++lines % 2 == 0 ? QStringLiteral("\n")
                                                             : QStringLiteral("\r\n");
                inLine = 0;
            }
        }
        piece.truncate(std::min<qsizetype>(piece.size(), chars - written));
        if (piece.endsWith(u'\r')) piece.chop(1);
        written += piece.size();
        const std::string bytes = sorivant::EncodeCp932(sorivant::AsU16View(piece));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    return true;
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
    void Stop() { timer_.stop(); }
    void Start() { timer_.start(); }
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

  private:
    const QElapsedTimer& clock_;
    QTimer timer_;
    std::vector<qint64> at_;
};

double Ms(qint64 ns) { return ns / 1e6; }

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    sorivant::MapLargeBuffersApart();  // as the program does
    QApplication app(argc, argv);
    const QString shapeName = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("lines");
    const auto shape = std::find_if(kShapes.begin(), kShapes.end(),
                                    [&](const Shape& s) { return s.name == shapeName; });
    if (shape == kShapes.end()) {
        QTextStream(stderr) << "unknown shape " << shapeName
                            << " (lines, long-line, few-ends, words, blank, mixed-ends)\n";
        return 2;
    }
    const double mega = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : shape->defaultMega;
    QTemporaryDir folder;
    {
        const std::string dic = sorivant::EncodeCp932(
            u"ですね,じゃのう\r\nです,じゃ\r\nください,つかぁさい\r\nいけません,いけん\r\n"
            u"とても,ぶち\r\n");
        QFile file(QDir(folder.path()).filePath(QStringLiteral("広島弁.dic")));
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write(dic.data(), static_cast<qint64>(dic.size()));
    }
    NoDialogs dialogs;
    dialogs.openPath = QDir(folder.path()).filePath(QStringLiteral("大きい.txt"));
    dialogs.savePath = QDir(folder.path()).filePath(QStringLiteral("保存.txt"));
    if (!WriteSample(dialogs.openPath, *shape, static_cast<qsizetype>(mega * 1e6))) return 1;
    const double fileMb = QFileInfo(dialogs.openPath).size() / (1024.0 * 1024.0);

    sorivant::Module1 state;
    state.Exact = argc > 3 && QString::fromLocal8Bit(argv[3]) == QStringLiteral("exact");
    // The shipped dictionary when it lies beside the program, else the small one.
    const bool shipped = QFile::exists(
        QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("広島弁.dic")));
    state.AppFolder = std::filesystem::path(
        (shipped ? QApplication::applicationDirPath() : folder.path()).toStdU16String());
    sorivant::Form1 form(state, dialogs);
    if (!form.Form_Load()) return 1;
    form.show();
    form.activateWindow();
    form.Text1->setFocus();
    RunEventsFor(200);
    const double baselineMb = PeakMegabytes();

    QElapsedTimer clock;
    clock.start();
    Ticks ticks(clock);
    auto shown = [&] {
        QApplication::processEvents();
        form.Text1->viewport()->repaint();
    };
    struct Step {
        const char* name;
        double ms, freeze, peakMb;
    };
    std::vector<Step> steps;
    auto timed = [&](const char* name, const std::function<void()>& work) {
        const qint64 start = clock.nsecsElapsed();
        ticks.Mark();
        work();
        shown();
        ticks.Mark();
        const qint64 end = clock.nsecsElapsed();
        steps.push_back({name, Ms(end - start), ticks.LongestGap(start, end), PeakMegabytes()});
    };
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(form.Text1, &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(form.Text1, &release);
    };

    timed("open", [&] { form.Command2_Click(); });
    auto idleCpu = [&] {
        ticks.Stop();
        const double before = CpuSeconds();
        RunEventsFor(3000);
        const double percent = (CpuSeconds() - before) / 3.0 * 100.0;
        ticks.Start();
        return percent;
    };
    const double idleOpen = idleCpu();
    timed("key at the end", [&] { key(Qt::Key_End, Qt::ControlModifier, {}); });
    timed("type a character", [&] { key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); });
    timed("undo the character", [&] { key(Qt::Key_Z, Qt::ControlModifier, {}); });
    timed("convert", [&] { form.Command4_Click(); });
    const double idleConverted = idleCpu();
    timed("undo the conversion", [&] { key(Qt::Key_Z, Qt::ControlModifier, {}); });
    timed("redo the conversion",
          [&] { key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, {}); });
    timed("save", [&] { form.Command3_Click(); });
    const double peakMb = PeakMegabytes();

    // Checks after the measurements, so their copies do not count.
    const QString result = sorivant::TextOf(form.Text1);
    const sorivant::OpenedDocument saved = sorivant::ReadDocumentFile(dialogs.savePath);
    const bool savedSame = saved.document.text == result;
    form.Text1->undo();
    const sorivant::OpenedDocument original = sorivant::ReadDocumentFile(dialogs.openPath);
    const bool undoneSame = sorivant::TextOf(form.Text1) == original.document.text;
    const qsizetype length = original.document.text.size();

    QTextStream out(stdout);
    out << "shape: " << shape->name << ", " << length << " characters, file " << fileMb
        << " MB, dictionary " << (shipped ? "shipped" : "small") << " (" << state.Dic->DicCount()
        << " rows)\n";
    for (const Step& step : steps)
        out << step.name << ": " << step.ms << " ms, longest freeze " << step.freeze
            << " ms, peak memory so far " << step.peakMb << " MB\n";
    out << "idle CPU after open: " << idleOpen << " %, after conversion: " << idleConverted
        << " %\n"
        << "peak memory: " << peakMb << " MB (" << baselineMb << " MB before opening; "
        << (peakMb - baselineMb) / fileMb << "x the file)\n"
        << "saved file reads back as the box: " << (savedSame ? "yes" : "NO") << "\n"
        << "undo reads back as the file: " << (undoneSame ? "yes" : "NO") << "\n";
    return savedSame && undoneSame ? 0 : 1;
}
