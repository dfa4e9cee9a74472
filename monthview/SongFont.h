#pragma once

#include <QString>

namespace almanova {

// The family every text of the month view is set in.
inline const QString SongFamily = QStringLiteral("宋体");

// Maps SongFamily to the installed Song-style (Ming) Chinese serif font with QFont::insertSubstitution.
// Prefers "Noto Serif CJK SC", which has a real bold, then "AR PL UMing CN", then any other Chinese
// serif. Returns the family chosen, empty when none is installed (Qt then falls back on its own). Call
// once before the first text is laid out. The mapping alone does not make the lookup fast: a face is
// found without a search through the font aliases only when it is asked for by the installed name,
// as the canvas does (QFont::substitute(SongFamily)).
QString InstallSongFont();

} // namespace almanova
