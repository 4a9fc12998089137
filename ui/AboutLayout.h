// The About dialog's drawn layout fitted to the font, style and scale it is
// shown in, and its specified colours kept only where they can be read.
//
// Every place is scaled alike, so the arrangement stays as drawn, until each
// caption fits whole; the list and the column it heads are then widened until
// the longest dictionary name shows in full.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

namespace sorivant {

struct AboutFit {
    double scale = 1.0;
    int widen = 0;  // pixels added to the list, the labels above it and the dialog

    // A place drawn in twips. A stretching place widens with the list, a
    // following one moves right with it.
    enum class Reach { Stays, Stretches, Follows };
    QRect Place(int left, int top, int width, int height, Reach reach = Reach::Stays) const;
    int Pixels(int twips) const;

    friend bool operator==(const AboutFit&, const AboutFit&) = default;
};

// What the dialog's controls ask for, in pixels.
struct AboutNeeds {
    int fontPixels = 12;  // the dialog's own font; the layout was drawn for 12
    QSize check, title, version, ok;
    int listWidth = 0;    // the longest name, with the list's frame and scroll bar
    int widthAtMost = 0;  // of the whole dialog: the screen's; 0 for no bound
};

AboutFit FitAbout(const AboutNeeds& needs);

// The usual contrast ratio of two colours, from 1 (the same) to 21 (black on
// white).
double ContrastRatio(const QColor& a, const QColor& b);

// colour where it reads on background, else colour taken towards text, the
// palette's own colour for text, until it does. On a light window the
// specified colours read as drawn; a dark one asks for more contrast.
QColor ReadableOn(const QColor& colour, const QColor& background, const QColor& text);

}  // namespace sorivant
