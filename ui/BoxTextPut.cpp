#include "ui/BoxText.h"

#include <QCoreApplication>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <climits>
#include <cstring>

#include "document/TextConvert.h"

namespace sorivant {
namespace {

// Each insertion counts as this many characters towards a piece: a text that
// changes often between plain characters and stand-ins goes in in pieces short
// enough not to freeze the window, yet not so many that laying out after each
// slows it down.
constexpr std::size_t kInsertionCost = 4;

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

namespace {

bool IsLineEnd(char16_t c) { return c == u'\n' || c == u'\r'; }

bool HasStandIn(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return StandInFor(c) != 0; });
}

// Where a long line may be cut for display: not inside a surrogate pair, and
// not before a mark, a joiner or a variation selector that belongs to the
// character before.
bool CanCutBefore(std::u16string_view text, std::size_t i) {
    if (i == 0 || i >= text.size()) return false;
    const char16_t before = text[i - 1], c = text[i];
    if (QChar::isHighSurrogate(before) || QChar::isLowSurrogate(c)) return false;
    if (before == 0x200D || c == 0x200D || c == 0x200C) return false;
    return !QChar::isMark(c) && !IsLineEnd(c);
}

// A cut reads best after a space or a punctuation mark.
bool ReadsWellAfter(char16_t c) {
    return c == u' ' || c == u'\t' || c == 0x3000 || c == u'。' || c == u'、' || c == u'，' ||
           c == u'．' || c == u'！' || c == u'？' || c == u'」' || c == u'』' || c == u')' ||
           c == u'）' || c == u',' || c == u'.' || c == u';' || c == u'!' || c == u'?';
}

}  // namespace

bool HasLongLine(std::u16string_view text, const PieceSizes& sizes) {
    qsizetype inLine = 0;
    for (const char16_t c : text) {
        inLine = IsLineEnd(c) ? 0 : inLine + 1;
        if (inLine > sizes.cutFrom) return true;
    }
    return false;
}

bool InsertInPieces(QTextCursor& cursor, std::u16string_view text, const PieceSizes& sizes,
                    const PiecePump& pump) {
    Pacer pacer(sizes.pumpEvery, pump);
    // Counted a stretch at a time: a text of tens of megabytes takes a while.
    qsizetype lineEnds = 0;
    constexpr std::size_t kCountAtOnce = 1 << 20;
    for (std::size_t at = 0; at < text.size() && lineEnds < sizes.groupFrom; at += kCountAtOnce) {
        lineEnds += LineEnds(text.substr(at, kCountAtOnce));
        if (pacer.Step(0) == Pump::Abandon) return false;
    }
    const bool group = lineEnds >= sizes.groupFrom;
    const std::size_t pieceLength = static_cast<std::size_t>(std::max<qsizetype>(1, sizes.piece));
    QTextBlockFormat lineStart = cursor.blockFormat();
    lineStart.clearProperty(kContinuesLine);
    QTextBlockFormat cut = lineStart;
    cut.setProperty(kContinuesLine, true);
    // The text goes in with the format of the character before it, less any
    // stand-in's marks.
    QTextCharFormat plain = cursor.charFormat();
    plain.clearProperty(QTextFormat::ObjectType);
    plain.clearProperty(kStandsFor);
    auto standInFormat = [&](char16_t c) {
        QTextCharFormat format = plain;
        format.setObjectType(kStandIn);
        format.setProperty(kStandsFor, static_cast<int>(c));
        return format;
    };
    // Characters since the paragraph began, and since the last line end.
    qsizetype inParagraph = cursor.positionInBlock();
    qsizetype inLine = inParagraph;
    // The characters to insert next, all plain or all stand-ins for one code.
    QString piece;
    char16_t pieceStandsFor = 0;
    std::size_t sincePump = 0;
    auto flush = [&] {
        if (!piece.isEmpty())
            cursor.insertText(piece, pieceStandsFor ? standInFormat(pieceStandsFor) : plain);
        piece.clear();
    };
    auto append = [&](QChar ch, char16_t standsFor) {
        if (standsFor != pieceStandsFor) {
            flush();
            pieceStandsFor = standsFor;
            sincePump += kInsertionCost;
        }
        piece += ch;
    };
    // Within an edit block the cursor does not lay out each paragraph it
    // makes; the block is closed before the event loop runs.
    cursor.beginEditBlock();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsLineEnd(c)) {
            // Line ends as the document reads them: CR LF, CR or LF.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            inLine = 0;
            if (group && inParagraph < sizes.groupLength) {
                append(QChar::LineSeparator, 0);
                ++inParagraph;
            } else {
                flush();
                cursor.insertBlock(lineStart, plain);
                inParagraph = 0;
            }
        } else {
            // A run that never allows a cut (marks upon marks) is cut anyway
            // between two characters at twice cutAt. A separator of the text
            // shows as a line break, and a paragraph may end after it as after
            // a grouped line.
            const bool cutHere =
                (inLine >= sizes.cutFrom && CanCutBefore(text, i) &&
                 (inLine >= sizes.cutAt || ReadsWellAfter(text[i - 1]))) ||
                (inLine >= 2 * sizes.cutAt && !QChar::isLowSurrogate(c) && !IsLineEnd(c)) ||
                (inParagraph >= sizes.groupLength && i > 0 &&
                 StandInFor(text[i - 1]) == QChar::LineSeparator && CanCutBefore(text, i));
            if (cutHere) {
                flush();
                cursor.insertBlock(cut, plain);
                inParagraph = 0;
                inLine = 0;
            }
            const char16_t standIn = StandInFor(c);
            append(QChar(standIn ? standIn : c), standIn ? c : 0);
            ++inParagraph;
            ++inLine;
        }
        // A piece never ends inside a surrogate pair.
        if (++sincePump >= pieceLength && !QChar::isHighSurrogate(c)) {
            flush();
            cursor.endEditBlock();
            sincePump = 0;
            if (i + 1 < text.size() && pacer.Step(static_cast<qsizetype>(i + 1)) == Pump::Abandon)
                return false;
            cursor.beginEditBlock();
        }
    }
    flush();
    cursor.endEditBlock();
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
    Pacer pacer(sizes.pumpEvery, pump);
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
        if (start > 0 && pacer.Step(removed) == Pump::Abandon) return false;
    }
}

void PutTextInBox(QPlainTextEdit* box, const QString& text, const PieceSizes& sizes) {
    if (text.size() < sizes.aside && LineEnds(AsU16View(text)) < sizes.groupFrom &&
        !HasLongLine(AsU16View(text), sizes) && !HasStandIn(AsU16View(text))) {
        box->setPlainText(text);
        return;
    }
    // The box shows a new, empty document and the text goes into it in view:
    // showing a document of many paragraphs at once would lay out every one
    // of them in a single step. Only the paragraphs in sight are laid out as
    // it fills.
    const QPointer<QPlainTextEdit> alive(box);
    QTextDocument* doc = NewDocumentFor(box);
    doc->setUndoRedoEnabled(false);
    // textChanged is raised once, when the whole text is in.
    const bool wasBlocked = box->blockSignals(true);
    // A document the box made itself goes with setDocument; ours goes here.
    QTextDocument* old = box->document();
    const bool ours = old->parent() == box;
    box->setDocument(doc);
    if (ours) delete old;
    QTextCursor cursor(doc);
    // Left as it is, the box lays out its last paragraphs after every piece
    // to size its scroll bar, and they are the piece just put in.
    const bool centered = box->centerOnScroll();
    box->setCenterOnScroll(true);
    // Clicks and keys wait until the text is in; painting and timers go on.
    const bool done = InsertInPieces(cursor, AsU16View(text), sizes, [&](qsizetype) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return alive.isNull() ? Pump::Abandon : Pump::GoOn;
    });
    if (!done) return;  // the box went, and the document with it
    box->setCenterOnScroll(centered);
    // The box's cursor moved along with the text going in at it.
    box->setTextCursor(QTextCursor(doc));
    box->blockSignals(wasBlocked);
    doc->setUndoRedoEnabled(true);
    emit box->textChanged();
}

}  // namespace sorivant
