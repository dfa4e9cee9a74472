// Memo texts come from the database and the editor with any mix of line breaks. Splitting gives lines
// without CR or LF, joining them with CR LF and splitting again gives the same lines, and trimming
// leaves the text between its first and last character above code 32.
#include "core/Text.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>

namespace {
using namespace almanova;

bool IsBlank(QChar c) { return c.unicode() <= 32; }

void CheckTrim(const QString& text)
{
    const QString trimmed = Trim(text);
    ALMANOVA_CHECK(Trim(trimmed) == trimmed);
    if (trimmed.isEmpty()) {
        ALMANOVA_CHECK(std::all_of(text.begin(), text.end(), IsBlank));
        return;
    }
    ALMANOVA_CHECK(!IsBlank(trimmed.front()) && !IsBlank(trimmed.back()));
    const qsizetype first = text.indexOf(trimmed);
    ALMANOVA_CHECK(first >= 0);
    ALMANOVA_CHECK(std::all_of(text.begin(), text.begin() + first, IsBlank));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = fuzz::TextOf(data, size);
    const QStringList lines = SplitMemoLines(text);
    ALMANOVA_CHECK(lines.isEmpty() == text.isEmpty());
    for (const QString& line : lines)
        ALMANOVA_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));

    const QString joined = JoinMemoLines(lines);
    ALMANOVA_CHECK(SplitMemoLines(joined) == lines);
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        ALMANOVA_CHECK(joined == text);

    CheckTrim(text);
    CheckTrim(joined);
    return 0;
}
