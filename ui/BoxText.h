// The text box's text exactly as the document holds it, whatever the box's
// paragraphs.
//
// The box shows a line end in one of two ways: as the end of a paragraph, or,
// where many short lines share a paragraph, as QChar::LineSeparator. A long
// line is shown cut into several paragraphs, since the box lays out and
// paints a whole paragraph at a time; a paragraph that goes on the line before
// it carries kContinuesLine in its block format and reads back with no line
// end before it. Positions in the box and offsets into the text therefore
// differ by the cuts before them.
//
// A character that the box's document would take for a paragraph or frame
// boundary, or read back as a line end (a line or paragraph separator, or the
// noncharacters U+FDD0 and U+FDD1), is held as a stand-in: a character whose
// char format has the object type kStandIn and, in kStandsFor, the code it
// stands for. A separator stands in as a line separator, so it shows as a
// line break; a noncharacter as U+FFFD. Text typed next to a stand-in never
// takes it on: the box types with its neighbour's format less the object type.
#pragma once

#include <QString>
#include <QTextFormat>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class QPlainTextEdit;
class QTextBlock;
class QTextDocument;

namespace sorivant {

inline constexpr int kContinuesLine = QTextFormat::UserProperty + 1;
inline constexpr int kStandsFor = QTextFormat::UserProperty + 2;
inline constexpr int kStandIn = QTextFormat::UserObject + 1;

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

// What block adds to the text: the line end before it unless it is the first
// or continues the line before, then its own characters, each line separator
// read as "\n" and each stand-in as the character it stands for.
void AppendBlockText(const QTextBlock& block, std::u16string& out);

// The text a piece at a time, in order. pump, when given, runs each time
// pumpEvery has passed while a large text is read, and may throw to stop the
// reading; the document must not change meanwhile.
void ReadInPieces(const QTextDocument* doc, const std::function<void(std::u16string_view)>& take,
                  const std::function<void()>& pump = {},
                  std::chrono::milliseconds pumpEvery = std::chrono::milliseconds(10));

QString TextOf(const QPlainTextEdit* box);
QString TextOf(const QTextDocument* doc);
// The text between two positions of the box.
QString TextOf(const QTextDocument* doc, int from, int to);

// Offset into the text of a position in the box, and back; a text offset
// goes to the box position after any cut there.
std::size_t TextOffset(const QTextDocument* doc, int position);
int BoxPosition(const QTextDocument* doc, std::size_t offset);

}  // namespace sorivant
