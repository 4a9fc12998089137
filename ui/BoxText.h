// The text box's text: putting it in without freezing the window, and reading
// it back exactly as the document holds it, whatever the box's paragraphs.
//
// A text document costs a few microseconds per paragraph to build, remove or
// lay out, whatever its length, so a text of hundreds of thousands of short
// lines costs about a second each time it is set. The box therefore shows a
// line end in one of two ways: as the end of a paragraph, or, where many short
// lines share a paragraph (a group), as QChar::LineSeparator, which reads back
// as "\n". A long line is shown cut into several paragraphs, since the box
// lays out and paints a whole paragraph at a time; a paragraph that goes on
// the line before it carries kContinuesLine in its block format and reads back
// with no line end before it. Positions in the box and offsets into the text
// therefore differ by the cuts before them.
//
// A character that the box's document would take for a paragraph or frame
// boundary, or read back as a line end (a line or paragraph separator, or the
// noncharacters U+FDD0 and U+FDD1), is held as a stand-in: a character whose
// char format has the object type kStandIn and, in kStandsFor, the code it
// stands for. A separator stands in as a line separator, so it shows as a
// line break; a noncharacter as U+FFFD. Text typed next to a stand-in never
// takes it on: the box types with its neighbour's format less the object type.
//
// Large texts go in and come out piece by piece, with a pump run between
// pieces; a pump that answers Pump::Abandon stops the work.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTextFormat>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class QPlainTextEdit;
class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace sorivant {

inline constexpr int kContinuesLine = QTextFormat::UserProperty + 1;
inline constexpr int kStandsFor = QTextFormat::UserProperty + 2;
inline constexpr int kStandIn = QTextFormat::UserObject + 1;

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

enum class Pump { GoOn, Abandon };

// Runs between pieces once pumpEvery has passed, with the characters put in
// or read so far.
using PiecePump = std::function<Pump(qsizetype done)>;

// Runs pump once every has passed since it last ran.
class Pacer {
  public:
    Pacer(std::chrono::milliseconds every, const PiecePump& pump);
    Pump Step(qsizetype done);

  private:
    std::chrono::milliseconds every_;
    const PiecePump& pump_;
    QElapsedTimer clock_;
};

// The character that stands in for c in the box, or 0 when the box holds c as
// itself.
constexpr char16_t StandInFor(char16_t c) {
    switch (c) {
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
            return QChar::LineSeparator;
        case 0xFDD0:
        case 0xFDD1:
            return QChar::ReplacementCharacter;
        default:
            return 0;
    }
}

bool ContinuesLine(const QTextBlock& block);

// An empty document laid out as box lays out its own, owned by box.
QTextDocument* NewDocumentFor(QPlainTextEdit* box);

// True when a line of text is longer than the box shows in one paragraph.
bool HasLongLine(std::u16string_view text, const PieceSizes& sizes);

// Inserts text at cursor piece by piece, grouping its lines when it has many,
// cutting long ones and putting in a stand-in for each character the box
// cannot hold as itself. Never splits a surrogate pair between pieces. False
// when pump abandoned it, the text then being in only in part.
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

// What block adds to the text: the line end before it unless it is the first
// or continues the line before, then its own characters, each line separator
// read as "\n" and each stand-in as the character it stands for.
void AppendBlockText(const QTextBlock& block, std::u16string& out);

// The text a piece at a time, in order, with pump run as sizes.pumpEvery says
// while it is read; the document must not change meanwhile. False when pump
// abandoned it.
bool ReadInPieces(const QTextDocument* doc, const std::function<void(std::u16string_view)>& take,
                  const PiecePump& pump = {}, const PieceSizes& sizes = {});

QString TextOf(const QPlainTextEdit* box);
QString TextOf(const QTextDocument* doc);
// The text between two positions of the box.
QString TextOf(const QTextDocument* doc, int from, int to);

// Offset into the text of a position in the box, and back; a text offset
// goes to the box position after any cut there.
std::size_t TextOffset(const QTextDocument* doc, int position);
int BoxPosition(const QTextDocument* doc, std::size_t offset);

}  // namespace sorivant
