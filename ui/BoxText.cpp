#include "ui/BoxText.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>

#include "document/TextConvert.h"

namespace sorivant {

Pacer::Pacer(std::chrono::milliseconds every, const PiecePump& pump) : every_(every), pump_(pump) {
    clock_.start();
}

// Cheap enough to call for each block: the pump runs only once the interval has passed. The clock
// restarts after the pump returns, so its own running time does not count towards the next
// interval.
Pump Pacer::Step(qsizetype done) {
    if (!pump_ || clock_.elapsed() < every_.count()) return Pump::GoOn;
    if (pump_(done) == Pump::Abandon) return Pump::Abandon;
    clock_.restart();
    return Pump::GoOn;
}

// A block without the property reads as false, and so starts a new line.
bool ContinuesLine(const QTextBlock& block) {
    return block.blockFormat().boolProperty(kContinuesLine);
}

namespace {

// Writes over each stand-in of block, whose text starts at out[at], the
// character it stands for.
void PutStoodFor(const QTextBlock& block, std::u16string& out, std::size_t at) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.objectType() != kStandIn) continue;
        // A fragment's position counts from the start of the document, so the block's is taken
        // off. Neighbours of equal format share one fragment, hence the fill over its whole
        // length.
        const auto from = at + static_cast<std::size_t>(fragment.position() - block.position());
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(from), fragment.length(),
                    static_cast<char16_t>(format.intProperty(kStandsFor)));
    }
}

}  // namespace

// The line end is written before a block, not after it, so the first block has none and the text
// gets no extra one at its end.
void AppendBlockText(const QTextBlock& block, std::u16string& out) {
    if (block.blockNumber() > 0 && !ContinuesLine(block)) out += u'\n';
    const QString text = block.text();
    const std::size_t at = out.size();
    out.append(reinterpret_cast<const char16_t*>(text.utf16()),
               static_cast<std::size_t>(text.size()));
    // Only a block holding a line separator or U+FFFD may hold a stand-in.
    // Kept free of branches, the loop runs many characters a step.
    char16_t seen = 0;
    for (auto c = out.begin() + static_cast<std::ptrdiff_t>(at); c != out.end(); ++c) {
        const char16_t separator = *c == QChar::LineSeparator;
        seen |= separator | char16_t(*c == QChar::ReplacementCharacter);
        *c = separator ? u'\n' : *c;
    }
    // Must follow the loop, which would otherwise turn a stood-for line separator into a line end.
    if (seen) PutStoodFor(block, out, at);
}

QString TextOf(const QPlainTextEdit* box) { return TextOf(box->document()); }

// Pieces are cut only between blocks, so one very long block arrives whole. The view given to take
// is valid only during the call, as the buffer is reused. When abandoned, the pieces already taken
// stay taken and the rest is dropped.
bool ReadInPieces(const QTextDocument* doc, const std::function<void(std::u16string_view)>& take,
                  const PiecePump& pump, const PieceSizes& sizes) {
    constexpr std::size_t kPieceFrom = 64 * 1024;
    std::u16string piece;
    qsizetype done = 0;
    Pacer pacer(sizes.pumpEvery, pump);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        AppendBlockText(block, piece);
        if (piece.size() >= kPieceFrom) {
            take(piece);
            done += static_cast<qsizetype>(piece.size());
            piece.clear();
        }
        if (pacer.Step(done + static_cast<qsizetype>(piece.size())) == Pump::Abandon) return false;
    }
    if (!piece.empty()) take(piece);
    return true;
}

QString TextOf(const QTextDocument* doc) {
    QString out;
    // characterCount includes a final separator that is not text. Cuts make the result shorter
    // still, so this is an upper bound.
    out.reserve(std::max(0, doc->characterCount() - 1));
    ReadInPieces(doc, [&out](std::u16string_view piece) {
        out.append(QStringView(piece.data(), static_cast<qsizetype>(piece.size())));
    });
    return out;
}

QString TextOf(const QTextDocument* doc, int from, int to) {
    if (from > to) std::swap(from, to);
    std::u16string out;
    // A block starting exactly at to still counts, for the line end before it lies inside the
    // range.
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        std::u16string piece;
        AppendBlockText(block, piece);
        // The piece starts with the line end before the block, if it has one.
        const int lead = static_cast<int>(piece.size()) - block.length() + 1;
        // lead is 1 with a line end in front, else 0. For "abc" at position 4 after a line end,
        // from = 5 gives 5 - 4 + 1 = 2, the b; from = 3 gives 0 and takes in the line end.
        const int start = std::max(0, from - block.position() + lead);
        const int end = std::min(static_cast<int>(piece.size()), to - block.position() + lead);
        if (end > start)
            out.append(piece, static_cast<std::size_t>(start),
                       static_cast<std::size_t>(end - start));
    }
    return ToQString(out);
}

// Walks every block before the position, so the cost grows with the document. With "abc" continued
// by "def", position 5 is the e; one cut is passed, so the offset is 4.
std::size_t TextOffset(const QTextDocument* doc, int position) {
    position = std::clamp(position, 0, doc->characterCount() - 1);
    int cuts = 0;
    const QTextBlock last = doc->findBlock(position);
    for (QTextBlock block = doc->begin(); block.isValid() && block != last; block = block.next())
        if (block.next().isValid() && ContinuesLine(block.next())) ++cuts;
    return static_cast<std::size_t>(position - cuts);
}

// The way back from TextOffset. At a cut two positions share an offset, and the later is chosen:
// with "abc" continued by "def", offset 3 gives position 4, the start of the second block.
int BoxPosition(const QTextDocument* doc, std::size_t offset) {
    std::size_t start = 0;  // text offset of the block's start
    QTextBlock block = doc->begin();
    for (;;) {
        const QTextBlock next = block.next();
        const std::size_t length = static_cast<std::size_t>(block.length() - 1);
        if (!next.isValid() || offset < start + length) break;
        const std::size_t nextStart = start + length + (ContinuesLine(next) ? 0 : 1);
        if (offset < nextStart) break;  // at the end of a line
        start = nextStart;
        block = next;
    }
    // start never passes offset, so the subtraction cannot wrap. An offset beyond the text lands
    // at the end of the last block.
    const std::size_t within =
        std::min(offset - start, static_cast<std::size_t>(block.length() - 1));
    return block.position() + static_cast<int>(within);
}

}  // namespace sorivant
