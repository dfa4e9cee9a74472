#pragma once

#include <QStringView>
#include <array>

namespace almanova {

// The Chinese names of the named colours (storage/ColorText.h), in the same order: what the colour
// lists show. The settings file keeps the colour texts; these are for the eye only. The two texts of
// one value may share a name (Gray and Grey: 灰色).
const std::array<QStringView, 148>& ColorDisplayNames();

} // namespace almanova
