#pragma once

#include <QtGlobal>

namespace almanova {

// A colour as 32-bit ARGB, written AARRGGBB.
using TAlphaColor = quint32;

} // namespace almanova
