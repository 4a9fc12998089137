// After a save that lost characters, the box shows what the file holds.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace sorivant {

// Replaces box's text with saved as one undo step. Where saved differs only
// by a "?" for each lost character, only those characters are replaced, so
// the cursor and the view stay where they are.
void ShowTextAsSaved(QPlainTextEdit* box, const QString& saved);

}  // namespace sorivant
