#pragma once

#include <QString>

namespace almanova {

// Whether a weather description may name a file "pic/<description>.png": non-empty, at most 64
// characters, and nothing that could leave the directory or upset a file name (no '/', '\\', "..",
// or control characters). Descriptions come from a web page, so every lookup checks this first.
bool IsPictureName(const QString& description);

} // namespace almanova
