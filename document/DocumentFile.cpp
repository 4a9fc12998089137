#include "document/DocumentFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/Cp932.h"
#include "document/LineEnds.h"
#include "document/TextConvert.h"

namespace sorivant {
namespace {

QString WithDetail(const QString& reason, const QString& detail) {
    return detail.isEmpty() ? reason
                            : reason + QStringLiteral("（") + detail + QStringLiteral("）");
}

}  // namespace

DocumentFileError::DocumentFileError(QString path, QString reason)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

OpenedDocument ReadDocumentFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) throw DocumentFileError(path, QStringLiteral("ファイルが見つからんで。"));
    if (info.isDir())
        throw DocumentFileError(path,
                                QStringLiteral("ファイルじゃのうてフォルダーじゃけぇ開けんで。"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DocumentFileError(
            path, WithDetail(QStringLiteral("ファイルを開けんかったで。"), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw DocumentFileError(
            path, WithDetail(QStringLiteral("ファイルを読めんかったで。"), file.errorString()));
    DecodeProblems problems;
    const std::u16string decoded =
        DecodeCp932({bytes.constData(), static_cast<std::size_t>(bytes.size())}, &problems);
    const std::u16string boxText = ToBoxLineEnds(decoded);
    return {ToQString(boxText), problems.offsets.size()};
}

EncodedDocument EncodeDocument(const QString& boxText) {
    EncodedDocument out;
    out.bytes = EncodeCp932(ToFileLineEnds(AsU16View(boxText)), &out.unmappable);
    return out;
}

void WriteDocumentFile(const QString& path, const std::string& bytes) {
    if (QFileInfo(path).isDir())
        throw DocumentFileError(path, QStringLiteral("フォルダーの名前じゃけぇ保存できんで。"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw DocumentFileError(
            path, WithDetail(QStringLiteral("ファイルを作れんかったで。"), file.errorString()));
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        const QString detail = file.errorString();
        file.cancelWriting();
        throw DocumentFileError(
            path,
            WithDetail(QStringLiteral("書き込めんかったけぇ、前のファイルはそのままにしたで。"),
                       detail));
    }
    if (!file.commit())
        throw DocumentFileError(
            path,
            WithDetail(QStringLiteral("書き込めんかったけぇ、前のファイルはそのままにしたで。"),
                       file.errorString()));
}

}  // namespace sorivant
