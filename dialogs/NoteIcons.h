#pragma once

#include <QIcon>

namespace almanova {

// The notes window's small pictures, drawn as vector shapes so they are sharp at every scale; its save
// picture is platform/StockIcons.h's.
QIcon NewNoteIcon();    // a page with a folded corner
QIcon ClearIcon();      // a cross in a disc, the look of a clear button
QIcon ArrowIcon(Qt::ArrowType direction); // a slim chevron, Qt::LeftArrow or Qt::RightArrow

} // namespace almanova
