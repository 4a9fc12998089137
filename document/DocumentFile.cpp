/*
 * Carries a document between its bytes on disk and the box's text. Reading refuses encodings it
 * cannot read, then keeps layout and origin in the format, and the encoder uses these to lay the
 * text down again. Writing takes finished bytes only, so the user can be asked about lost
 * characters before the file is touched. Failures in reading and writing leave as
 * DocumentFileError.
 */
#include "document/DocumentFile.h"

#include <QFileInfo>

#include "core/codecs/Cp932.h"
#include "core/codecs/TextEncoding.h"
#include "core/codecs/Utf16.h"
#include "document/SystemFile.h"
#include "document/TextConvert.h"
#include "os/FileRead.h"
#include "os/SafeReplace.h"

namespace sorivant {
namespace {

// A character code page 932 has no code for: a surrogate pair or lone
// surrogate, or one that encodes to the "?" stand-in.
bool LostInCp932(std::u16string_view ch) {
    if (ch.size() != 1) return true;
    const char16_t c = ch.front();
    if (c < 0x80 || IsDoubleByteChar(c)) return false;
    if (IsSurrogate(c)) return true;
    return EncodeCp932(ch) == "?";
}

QStringList FirstLostInCp932(std::u16string_view text) {
    QStringList lost;
    // One more than named, to know whether others follow.
    for (std::size_t i = 0; i < text.size() && lost.size() <= kLostCharactersNamed;) {
        // A pair is taken as one character, so it is named once and not as two halves.
        const bool pair = IsSurrogatePairAt(text, i);
        const std::u16string_view ch = text.substr(i, pair ? 2 : 1);
        i += ch.size();
        if (!LostInCp932(ch)) continue;
        const QString s = ToQString(ch);
        if (!lost.contains(s)) lost.append(s);
    }
    return lost;
}

}  // namespace

// The base is built before the members, so path and reason are still whole for its text and are
// moved from only afterwards.
DocumentFileError::DocumentFileError(QString path, QString reason)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

OpenedDocument ReadDocumentFile(const QString& path) {
    std::string bytes;
    if (const int error = ReadWholeFile(ToFileSystemPath(path), bytes))
        throw DocumentFileError(path,
                                SystemReason(error, QStringLiteral("ファイルを読めんかったで。")));
    // Checked on the raw bytes, before OpenTextFile takes them over.
    if (const auto unread = FindUnreadEncoding(bytes))
        throw DocumentFileError(
            path, QStringLiteral("%1 で書いてあるけぇ、読めんのよ。")
                      .arg(QString::fromLatin1(unread->name.data(),
                                               static_cast<qsizetype>(unread->name.size()))));
    OpenedText opened = OpenTextFile(std::move(bytes));
    OpenedDocument out;
    out.document.text = ToQString(opened.text);
    out.document.format = {opened.layout, std::move(opened.origin)};
    out.document.path = QFileInfo(path).absoluteFilePath();
    out.undecodable = opened.problems.offsets.size();
    return out;
}

EncodedDocument EncodeDocument(const QString& boxText, const DocumentFormat& format) {
    DocumentEncoder encoder(format, static_cast<std::size_t>(boxText.size()));
    encoder.Append(AsU16View(boxText));
    return std::move(encoder).Finish();
}

// The writer gets a bare pointer to the origin, which the copy in format_ keeps alive; format_
// must therefore stay declared before writer_.
DocumentEncoder::DocumentEncoder(const DocumentFormat& format, std::size_t unitsAtMost)
    : format_(format), writer_(format_, format_.origin.get(), unitsAtMost) {}

// Uses the writer up, so it is called once, on an encoder given up with std::move.
EncodedDocument DocumentEncoder::Finish() && {
    SavedText saved = std::move(writer_).Finish();
    EncodedDocument out;
    out.bytes = std::move(saved.bytes);
    out.unmappable = saved.unmappable;
    if (out.unmappable > 0 && format_.encoding == TextEncoding::Cp932) {
        out.firstLost = FirstLostInCp932(saved.linesLosing);
        // With seven different characters lost, the search stops at six; six is more than five, so
        // moreLost is set and the sixth is dropped.
        out.moreLost = out.firstLost.size() > kLostCharactersNamed;
        if (out.moreLost) out.firstLost.removeLast();
    }
    return out;
}

std::optional<QString> WriteDocumentFile(const QString& path, const std::string& bytes) {
    const ReplaceResult result = SafeReplaceFile(ToFileSystemPath(path), bytes);
    if (result.readOnly)
        throw DocumentFileError(
            path, QStringLiteral("読み取り専用のファイルじゃけぇ、上書きせんかったで。"
                                 "前のファイルはそのままにしたで。"
                                 "別の名前でなら保存できるで。"));
    if (result.error) {
        QString reason = SystemReason(result.error, QStringLiteral("保存できんかったで。"));
        // If the new text was kept in another file, the user is told where. Otherwise the earlier
        // file is mentioned only if there is one, as a first save has none.
        if (!result.newTextKeptIn.empty())
            reason += QStringLiteral("新しい中身は「%1」に全部残したで。")
                          .arg(FromFileSystemPath(result.newTextKeptIn));
        else if (QFileInfo::exists(path))
            reason += QStringLiteral("前のファイルはそのままにしたで。");
        throw DocumentFileError(path, reason);
    }
    // The save itself succeeded, so this is returned as a notice and not thrown.
    if (result.attributesLost)
        return QStringLiteral(
                   "「%1」に保存したけど、前のファイルの持ち主と権限は引き継げんかったで。")
            .arg(path);
    return std::nullopt;
}

}  // namespace sorivant
