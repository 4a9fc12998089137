// Document files: bytes on disk in the encoding and layout they came in, the
// text box's text in memory.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/textfile/TextFileWriter.h"
#include "document/Document.h"

namespace sorivant {

// A file that could not be read or written: which file and what went wrong,
// in words fit for the user.
class DocumentFileError : public std::runtime_error {
  public:
    DocumentFileError(QString path, QString reason);
    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }

  private:
    QString path_;
    QString reason_;
};

struct OpenedDocument {
    Document document;
    std::size_t undecodable = 0;  // places that were not text in the detected encoding
};

struct EncodedDocument {
    std::string bytes;
    std::size_t unmappable = 0;  // characters the encoding cannot hold, written as "?"
    QStringList firstLost;       // the first few of them, each once
    bool moreLost = false;       // others follow those
};

// How many lost characters EncodeDocument names.
inline constexpr qsizetype kLostCharactersNamed = 5;

// The encoding is detected (byte order marks, UTF-8, else code page 932;
// DetectEncoding). An empty file gives an empty text. The format
// keeps the bytes read, for EncodeDocument. Throws DocumentFileError.
OpenedDocument ReadDocumentFile(const QString& path);

// The inverse of ReadDocumentFile: the text as it was read gives the bytes it
// was read from; after edits, the lines left alone keep their bytes
// (SaveTextFile).
EncodedDocument EncodeDocument(const QString& boxText, const DocumentFormat& format);

// EncodeDocument of a text handed over in pieces (TextFileWriter).
class DocumentEncoder {
  public:
    DocumentEncoder(const DocumentFormat& format, std::size_t unitsAtMost);
    void Append(std::u16string_view piece) { writer_.Append(piece); }
    EncodedDocument Finish() &&;

  private:
    DocumentFormat format_;  // holds the origin the writer reads
    TextFileWriter writer_;
};

// Replaces the file at the end of path's link chain so that a failure leaves
// the earlier file whole; a read-only file is refused. Throws
// DocumentFileError naming the reason. Returns what the user should know of
// a save that succeeded without keeping the old file's owner or permissions.
std::optional<QString> WriteDocumentFile(const QString& path, const std::string& bytes);

}  // namespace sorivant
