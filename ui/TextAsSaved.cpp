#include "ui/TextAsSaved.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <optional>
#include <utility>
#include <vector>

#include "document/TextConvert.h"
#include "ui/BoxText.h"

namespace sorivant {
namespace {

// Each replacement looks its place up paragraph by paragraph; past this many
// the whole text is put in again.
constexpr std::size_t kReplacementsAtMost = 2000;

struct Lost {
    qsizetype offset;
    qsizetype length;
};

// The characters of shown that are "?" in saved, or nothing when the two
// differ otherwise.
std::optional<std::vector<Lost>> LostCharacters(const QString& shown, const QString& saved) {
    std::vector<Lost> lost;
    qsizetype i = 0, j = 0;
    while (i < shown.size() && j < saved.size()) {
        if (shown[i] == saved[j]) {
            ++i;
            ++j;
            continue;
        }
        if (saved[j] != u'?' || lost.size() == kReplacementsAtMost) return std::nullopt;
        const bool pair =
            shown[i].isHighSurrogate() && i + 1 < shown.size() && shown[i + 1].isLowSurrogate();
        lost.push_back({i, pair ? 2 : 1});
        i += lost.back().length;
        ++j;
    }
    if (i != shown.size() || j != saved.size()) return std::nullopt;
    return lost;
}

}  // namespace

void ShowTextAsSaved(QPlainTextEdit* box, const QString& saved) {
    QTextDocument* doc = box->document();
    const std::optional<std::vector<Lost>> lost = LostCharacters(TextOf(doc), saved);
    QTextCursor edit(doc);
    edit.beginEditBlock();
    if (lost) {
        // From the end, so the offsets before each stay good.
        for (auto it = lost->rbegin(); it != lost->rend(); ++it) {
            const auto offset = static_cast<std::size_t>(it->offset);
            edit.setPosition(BoxPosition(doc, offset));
            edit.setPosition(BoxPosition(doc, offset + static_cast<std::size_t>(it->length)),
                             QTextCursor::KeepAnchor);
            edit.insertText(QStringLiteral("?"));
        }
    } else {
        edit.select(QTextCursor::Document);
        edit.removeSelectedText();
        InsertInPieces(edit, AsU16View(saved), {}, {});
    }
    edit.endEditBlock();
}

}  // namespace sorivant
