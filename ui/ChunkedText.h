// Large texts, and texts with long lines, into a QPlainTextEdit without
// freezing the window.
//
// A text document costs a few microseconds per paragraph to build, remove or
// lay out, whatever its length, so a text of hundreds of thousands of short
// lines costs about a second each time it is set. Large texts therefore hold
// their lines in groups: within a group the lines are parted by
// QChar::LineSeparator, which shows as a line break and reads back as "\n"
// (ui/BoxText.h), and only a group ends a paragraph. The text then goes
// in piece by piece, with the event loop run between pieces.
#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <string_view>

class QPlainTextEdit;
class QTextCursor;
class QTextDocument;

namespace sorivant {

struct PieceSizes {
    qsizetype piece = 128 * 1024;  // characters inserted between two clock reads
    qsizetype groupFrom = 8192;    // texts with this many line ends have their lines grouped
    qsizetype aside = 256 * 1024;  // texts this long are built away from the view
    qsizetype groupLength = 4096;  // a group ends at the first line end after this many
    int removeAtOnce = 20000;      // paragraphs a document may have to be emptied at once
    // A line longer than cutFrom is shown in paragraphs of about that length:
    // cut after a space or punctuation mark, or anywhere once cutAt is reached,
    // never parting a pair, a mark or a joiner from its character; at twice
    // cutAt, anywhere but inside a pair.
    qsizetype cutFrom = 4096;
    qsizetype cutAt = 8192;
    std::chrono::milliseconds pumpEvery{10};
};

// Runs between pieces once pumpEvery has passed, with the characters put in so
// far; false abandons the work.
using PiecePump = std::function<bool(qsizetype done)>;

// An empty document laid out as box lays out its own, owned by box.
QTextDocument* NewDocumentFor(QPlainTextEdit* box);

// True when a line of text is longer than the box shows in one paragraph.
bool HasLongLine(std::u16string_view text, const PieceSizes& sizes);

// Inserts text at cursor piece by piece, grouping its lines when it has many,
// cutting long ones and putting in a stand-in for each character the box
// cannot hold as itself (see ui/BoxText.h). Never splits a surrogate pair
// between pieces. False when pump abandoned it, the text then being in only
// in part.
bool InsertInPieces(QTextCursor& cursor, std::u16string_view text, const PieceSizes& sizes,
                    const PiecePump& pump);

// Removes the whole text of the cursor's document from its end backwards,
// piece by piece. False when pump abandoned it.
bool RemoveAllInPieces(QTextCursor& cursor, const PieceSizes& sizes, const PiecePump& pump);

// Replaces the whole text of box, as setPlainText does (the undo history goes,
// the cursor goes to the start, textChanged is raised once). A long text,
// one of many lines or one that needs stand-ins goes into a new document in
// view piece by piece, with the event loop run between pieces for everything
// but user input.
void PutTextInBox(QPlainTextEdit* box, const QString& text, const PieceSizes& sizes = {});

}  // namespace sorivant
