// Dictionary files for the About dialog's tests.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>
#include <string>

#include "core/codecs/Cp932.h"
#include "document/TextConvert.h"

namespace sorivant::test {

inline const QString kDefault = QStringLiteral("広島弁.dic");
inline const QString kOther = QStringLiteral("備後弁.dic");
inline const QString kBroken = QStringLiteral("壊れた.dic");

// Lines joined by CR LF, in code page 932 as the program reads them.
inline void WriteDic(const QString& folder, const QString& name, const QStringList& lines) {
    const std::string bytes = EncodeCp932(ToU16(lines.join(QStringLiteral("\r\n"))));
    QFile file(QDir(folder).filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(name));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

}  // namespace sorivant::test
