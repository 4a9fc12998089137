// Where the user is in the text box: the selection and the first visible
// line, as positions in the box, taken before the whole text is replaced and
// put back after.
#pragma once

#include <QPlainTextEdit>

namespace sorivant {

struct ViewPlace {
    int anchor = 0;
    int position = 0;
    int top = 0;  // where the first visible line starts

    static ViewPlace Of(const QPlainTextEdit* box);

    // Positions past the end of a shorter text go to its end, and never into
    // the middle of a surrogate pair.
    void PutBack(QPlainTextEdit* box) const;
};

}  // namespace sorivant
