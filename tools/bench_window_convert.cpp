// Measures how long the window stays unresponsive while it converts a large
// text: a 1 ms timer records when the event loop got to run.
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

#include "core/Cp932.h"
#include "document/Dialogs.h"
#include "document/Module1.h"
#include "document/TextConvert.h"
#include "ui/Form1.h"

namespace {

class NoDialogs : public sorivant::Dialogs {
  public:
    sorivant::MsgResult MsgBox(QWidget*, const QString& prompt, sorivant::MsgButtons,
                               sorivant::MsgIcon, const QString&) override {
        QTextStream(stderr) << prompt << '\n';
        return sorivant::MsgResult::Ok;
    }
    QString ShowOpen(QWidget*, const QString&) override { return {}; }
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
    sorivant::Module1 state;
    // The shipped dictionary when it lies beside the program, else the small one.
    const bool shipped = QFile::exists(
        QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("広島弁.dic")));
    state.AppFolder = std::filesystem::path(
        (shipped ? QApplication::applicationDirPath() : folder.path()).toStdU16String());
    NoDialogs dialogs;
    sorivant::Form1 form(state, dialogs);
    if (!form.Form_Load()) return 1;
    form.show();
    QApplication::processEvents();

    const QString text = SampleText(static_cast<qsizetype>(mega * 1e6));
    QElapsedTimer clock;
    clock.start();
    form.Text1->setPlainText(text);
    const qint64 setMs = clock.elapsed();
    QApplication::processEvents();

    std::vector<qint64> ticks;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] { ticks.push_back(clock.nsecsElapsed()); });
    tick.start();
    const qint64 start = clock.nsecsElapsed();
    ticks.push_back(start);
    form.Command4_Click();
    const qint64 end = clock.nsecsElapsed();
    ticks.push_back(end);

    std::vector<std::pair<qint64, qint64>> gaps;  // length, start
    for (std::size_t i = 1; i < ticks.size(); ++i)
        gaps.emplace_back(ticks[i] - ticks[i - 1], ticks[i - 1] - start);
    std::sort(gaps.rbegin(), gaps.rend());
    QString longest;
    for (std::size_t i = 0; i < std::min<std::size_t>(5, gaps.size()); ++i)
        longest += QStringLiteral("%1 ms at %2 ms; ")
                       .arg(gaps[i].first / 1e6, 0, 'f', 1)
                       .arg(gaps[i].second / 1000000);
    const bool same = form.Text1->toPlainText().size() > text.size() / 2;
    QTextStream(stdout) << "dictionary: " << (shipped ? "shipped" : "small") << ", "
                        << state.Dic->DicCount() << " rows\n"
                        << "characters: " << text.size() << "\n"
                        << "setPlainText before the run: " << setMs << " ms\n"
                        << "conversion total: " << (end - start) / 1000000 << " ms\n"
                        << "event loop ran: " << ticks.size() - 2 << " times\n"
                        << "longest freezes: " << longest << "\n"
                        << "result length: " << form.Text1->toPlainText().size()
                        << (same ? "" : " (unexpected)") << "\n";
    return 0;
}
