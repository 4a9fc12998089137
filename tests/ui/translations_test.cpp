// The toolkit's own texts in Japanese once the catalogue is installed:
// standard buttons and the text box's menu.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "ui/QtDialogs.h"
#include "ui/Translations.h"

using namespace sorivant;

class TestTranslations : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void standardButtonsAreJapanese();
    void textBoxMenuIsJapanese();
};

void TestTranslations::initTestCase() {
    if (!QFile::exists(QtJapaneseCatalogue()))
        QSKIP(qPrintable(QStringLiteral("not installed: ") + QtJapaneseCatalogue()));
    QVERIFY(InstallJapaneseQtTranslations(*qApp));
}

void TestTranslations::standardButtonsAreJapanese() {
    const auto box = MakeMessageBox(nullptr, QStringLiteral("変更を保存するんかいの？"),
                                    MsgButtons::YesNoCancel, MsgIcon::Exclamation, kAppTitle);
    const QString yes = box->button(QMessageBox::Yes)->text();
    const QString no = box->button(QMessageBox::No)->text();
    const QString cancel = box->button(QMessageBox::Cancel)->text();
    QVERIFY2(yes.contains(QStringLiteral("はい")), qPrintable(yes));
    QVERIFY2(no.contains(QStringLiteral("いいえ")), qPrintable(no));
    QVERIFY2(cancel.contains(QStringLiteral("キャンセル")), qPrintable(cancel));
}

void TestTranslations::textBoxMenuIsJapanese() {
    QPlainTextEdit box;
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text();
    QVERIFY2(texts.join(u' ').contains(QStringLiteral("元に戻す")), qPrintable(texts.join(u' ')));
    QVERIFY2(!texts.join(u' ').contains(QStringLiteral("Undo")), qPrintable(texts.join(u' ')));
}

QTEST_MAIN(TestTranslations)
#include "translations_test.moc"
