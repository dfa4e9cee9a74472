#pragma once

#include <QString>

namespace almanova {

// A key of its own for the database: 32 random bytes, written as the cipher's raw key text
// "x'<64 hex digits>'", which the cipher takes as the key itself, with no derivation from a password.
QString NewRawKey();

// Whether key is such a raw key text.
bool IsRawKey(const QString& key);

} // namespace almanova
