#include "ui/ChunkedText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <climits>
#include <cstring>

#include "document/TextConvert.h"

namespace sorivant {
namespace {

// Calls pump once pumpEvery has passed since the last call.
class Pacer {
  public:
    Pacer(const PieceSizes& sizes, const PiecePump& pump) : every_(sizes.pumpEvery), pump_(pump) {
        clock_.start();
    }
    bool Pump(qsizetype done) {
        if (!pump_ || clock_.elapsed() < every_.count()) return true;
        if (!pump_(done)) return false;
        clock_.restart();
        return true;
    }

  private:
    std::chrono::milliseconds every_;
    const PiecePump& pump_;
    QElapsedTimer clock_;
};

// What a text costs the document: a paragraph per line end, CR LF counted
// twice (a harmless overestimate).
qsizetype LineEnds(std::u16string_view text) {
    return static_cast<qsizetype>(std::count(text.begin(), text.end(), u'\n') +
                                  std::count(text.begin(), text.end(), u'\r'));
}

}  // namespace

QTextDocument* NewDocumentFor(QPlainTextEdit* box) {
    const QTextDocument* current = box->document();
    auto* doc = new QTextDocument(box);
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
    doc->setDefaultFont(current->defaultFont());
    doc->setDocumentMargin(current->documentMargin());
    doc->setDefaultTextOption(current->defaultTextOption());
    return doc;
}

bool InsertInPieces(QTextCursor& cursor, std::u16string_view text, const PieceSizes& sizes,
                    const PiecePump& pump) {
    const bool group = LineEnds(text) >= sizes.groupFrom;
    const std::size_t pieceLength = static_cast<std::size_t>(std::max<qsizetype>(1, sizes.piece));
    Pacer pacer(sizes, pump);
    qsizetype inGroup = 0;  // characters since the last paragraph end
    QString piece;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t len = std::min(pieceLength, text.size() - pos);
        // Neither a surrogate pair nor a CR LF pair is cut.
        if (pos + len < text.size() && (QChar::isHighSurrogate(text[pos + len - 1]) ||
                                        (text[pos + len - 1] == u'\r' && text[pos + len] == u'\n')))
            ++len;
        const char16_t* in = text.data() + pos;
        piece.resize(static_cast<qsizetype>(len));
        char16_t* out = reinterpret_cast<char16_t*>(piece.data());
        if (!group) {
            std::memcpy(out, in, len * sizeof(char16_t));
        } else {
            // Line ends as the document reads them: CR LF, CR or LF.
            std::size_t o = 0;
            for (std::size_t i = 0; i < len; ++i) {
                const char16_t c = in[i];
                if (c != u'\n' && c != u'\r') {
                    out[o++] = c;
                    ++inGroup;
                    continue;
                }
                if (c == u'\r' && i + 1 < len && in[i + 1] == u'\n') ++i;
                if (inGroup >= sizes.groupLength) {
                    out[o++] = u'\n';
                    inGroup = 0;
                } else {
                    out[o++] = QChar::LineSeparator;
                    ++inGroup;
                }
            }
            piece.truncate(static_cast<qsizetype>(o));
        }
        cursor.insertText(piece);
        pos += len;
        if (pos < text.size() && !pacer.Pump(static_cast<qsizetype>(pos))) return false;
    }
    return true;
}

bool RemoveAllInPieces(QTextCursor& cursor, const PieceSizes& sizes, const PiecePump& pump) {
    const QTextDocument* doc = cursor.document();
    const int pieceLength = static_cast<int>(std::clamp<qsizetype>(sizes.piece, 1, INT_MAX));
    // Removing costs by the paragraph: a few thousand go at once.
    if (doc->blockCount() <= sizes.removeAtOnce) {
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        return true;
    }
    Pacer pacer(sizes, pump);
    qsizetype removed = 0;
    for (;;) {
        cursor.movePosition(QTextCursor::End);
        const int end = cursor.position();
        if (end == 0) return true;
        int start = std::max(0, end - pieceLength);
        if (start > 0 && doc->characterAt(start).isLowSurrogate()) --start;
        cursor.setPosition(start, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        removed += end - start;
        if (start > 0 && !pacer.Pump(removed)) return false;
    }
}

void PutTextInBox(QPlainTextEdit* box, const QString& text, const PieceSizes& sizes) {
    if (text.size() < sizes.aside && LineEnds(AsU16View(text)) < sizes.groupFrom) {
        box->setPlainText(text);
        return;
    }
    const QPointer<QPlainTextEdit> alive(box);
    QTextDocument* doc = NewDocumentFor(box);
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    // Clicks and keys wait until the text is in; painting and timers go on.
    const bool done = InsertInPieces(cursor, AsU16View(text), sizes, [&](qsizetype) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !alive.isNull();
    });
    if (!done) return;  // the box went, and the document with it
    doc->setUndoRedoEnabled(true);
    // A document the box made itself goes with setDocument; ours goes here.
    QTextDocument* old = box->document();
    const bool ours = old->parent() == box;
    box->setDocument(doc);
    if (ours) delete old;
}

}  // namespace sorivant
