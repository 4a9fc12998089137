// Document files: code page 932 bytes on disk, the text box's text in memory.
#pragma once

#include <QString>
#include <cstddef>
#include <stdexcept>
#include <string>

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
    QString text;                 // line ends as the text box holds them
    std::size_t undecodable = 0;  // places that were not code page 932 text
};

struct EncodedDocument {
    std::string bytes;           // CR LF line ends and a final CR LF
    std::size_t unmappable = 0;  // characters written as "?"
};

// An empty file gives an empty text. Throws DocumentFileError.
OpenedDocument ReadDocumentFile(const QString& path);

EncodedDocument EncodeDocument(const QString& boxText);

// Writes beside the target and renames over it, so a failure leaves any
// earlier file whole. Throws DocumentFileError.
void WriteDocumentFile(const QString& path, const std::string& bytes);

}  // namespace sorivant
