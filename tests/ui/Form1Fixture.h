// A started main window over a temporary application folder with a small
// dictionary, its modal pieces answered by FakeDialogs.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "core/codecs/Cp932.h"
#include "document/Module1.h"
#include "document/TextConvert.h"
#include "tests/support/FakeDialogs.h"
#include "ui/Form1.h"

namespace sorivant::test {

inline const QStringList kTestDictionary = {
    QStringLiteral("ですね,じゃのう"),
    QStringLiteral("です,じゃ"),
    QStringLiteral("ください,つかぁさい"),
    QStringLiteral("いけません,いけん"),
};

inline QByteArray Cp932Bytes(const QString& text) {
    const std::string bytes = EncodeCp932(ToU16(text));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Form1Fixture {
    QTemporaryDir folder;
    Module1 state;
    FakeDialogs dialogs;
    std::unique_ptr<Form1> form;

    // Writes the dictionary as "広島弁.dic" (CR LF lines) and runs Form_Load.
    explicit Form1Fixture(const QStringList& dictionary = kTestDictionary) {
        WriteBytes(Path(QStringLiteral("広島弁.dic")),
                   Cp932Bytes(dictionary.join(QStringLiteral("\r\n"))));
        state.AppFolder = std::filesystem::path(folder.path().toStdU16String());
        form = std::make_unique<Form1>(state, dialogs);
        loaded = form->Form_Load();
    }

    QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Text typed by the user, so the document counts as changed.
    // Sent as key events with text, as an input method delivers kana and kanji.
    void Type(const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
            const QString typed =
                text[i] == u'\n' ? QStringLiteral("\r") : text.mid(i, pair ? 2 : 1);
            if (pair) ++i;
            QKeyEvent press(QEvent::KeyPress, typed == u"\r" ? Qt::Key_Return : Qt::Key_unknown,
                            Qt::NoModifier, typed);
            QCoreApplication::sendEvent(form->Text1, &press);
        }
    }

    bool loaded = false;
};

}  // namespace sorivant::test
