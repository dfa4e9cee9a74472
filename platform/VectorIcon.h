#pragma once

#include <QIcon>
#include <QSize>
#include <functional>
#include <initializer_list>

class QPainter;

namespace almanova {

// An icon drawn with vector shapes on a design grid, rendered at each scale (a scale of 2 for dense
// screens), so it is sharp at every size it is shown.
QIcon DrawIcon(const QSize& grid, std::initializer_list<qreal> scales, const std::function<void(QPainter&)>& draw);

} // namespace almanova
