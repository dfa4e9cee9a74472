/*
 * Decides by length and characters whether a text can be a picture's file name.
 */
#include "monthview/WeatherPicture.h"

#include <algorithm>

namespace almanova {
namespace {
constexpr qsizetype MaxPictureNameLength = 64;

bool IsControl(QChar c) { return c.unicode() < 32 || c.unicode() == 127; }
} // namespace

bool IsPictureName(const QString& description)
{
    // Length counts UTF-16 units, and ".." is refused even inside a name, as in "a..b".
    return !description.isEmpty() && description.size() <= MaxPictureNameLength && !description.contains(u'/')
        && !description.contains(u'\\') && !description.contains(QStringLiteral(".."))
        && std::none_of(description.begin(), description.end(), IsControl);
}

} // namespace almanova
