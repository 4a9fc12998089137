// The one mouse pointer shared by the command buttons.
#pragma once

#include <QCursor>
#include <QPoint>

namespace sorivant {

inline constexpr QPoint kButtonPointerHotSpot{12, 1};

// Drawn from the vector source at the screen's pixel ratio, so it stays sharp
// on scaled desktops; a plain arrow if the picture is missing.
QCursor MakeButtonPointer(qreal devicePixelRatio);

}  // namespace sorivant
