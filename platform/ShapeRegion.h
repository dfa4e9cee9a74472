#pragma once

#include <QRegion>

class QWidget;

namespace almanova {

// The area of a top-level window its visible child widgets cover, in window coordinates: a shape as
// its rounded outline (the corners approximated to whole pixels) turned as it is drawn, any other
// widget as its rectangle. Where nothing composites the screen this is all the window may show.
QRegion ShapesRegion(const QWidget& window);

} // namespace almanova
