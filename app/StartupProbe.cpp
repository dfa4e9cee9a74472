#include "app/StartupProbe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace almanova {
namespace {
// The resident set size and its peak in kB, from the kernel's view of this process.
QByteArray Memory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "rss ?\nhwm ?\n";
    QByteArray rss = "?", hwm = "?";
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            rss = line.mid(6).trimmed();
        else if (line.startsWith("VmHWM:"))
            hwm = line.mid(6).trimmed();
    }
    return "rss       " + rss + "\nhwm       " + hwm + '\n';
}

// Which of the libraries only the program's module brings this process has mapped: a start maps none.
QByteArray ModuleLibrariesMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return "?";
    const QByteArray mapped = maps.readAll();
    QByteArrayList found;
    for (const char* library : {"/libcurl", "/libQt6Network", "/libical", "/libalmanova_online"}) {
        if (mapped.contains(library))
            found.append(QByteArray(library).mid(1));
    }
    return found.isEmpty() ? "none" : found.join(' ');
}
} // namespace

void TStartupProbe::QuitWhenMarked(QWidget& calendar, std::function<bool()> marked)
{
    FMarked = std::move(marked);
    calendar.installEventFilter(this);
}

bool TStartupProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !FDone) {
        const bool first = !FPainted;
        FPainted = true;
        const bool marked = FMarked();
        // After the paint handler has run: the month is on the screen.
        QTimer::singleShot(0, this, [this, first, marked] {
            if (first) {
                Mark("painted");
                FMemoryAtPaint = Memory();
                FPaintedAt = QDateTime::currentMSecsSinceEpoch();
            }
            if (marked && !FDone) {
                FDone = true;
                Mark("marked");
                Report();
            }
        });
    }
    return QObject::eventFilter(watched, event);
}

void TStartupProbe::Report()
{
    qint64 previous = 0;
    for (const auto& [step, at] : FMarks) {
        std::fprintf(stderr, "%-9s %8.1f ms  (+%.1f)\n", qPrintable(step), at / 1e6, (at - previous) / 1e6);
        previous = at;
    }
    for (const auto& [what, nanos] : FNotes)
        std::fprintf(stderr, "%-9s %8.1f ms  (on its own thread)\n", qPrintable(what), nanos / 1e6);
    std::fputs(FMemoryAtPaint.constData(), stderr);
    std::fprintf(stderr, "mapped    %s\n", ModuleLibrariesMapped().constData());
    // The wall clock at the first paint and at the one with the marks, for a caller that noted when it
    // started the process.
    std::fprintf(stderr, "painted-at %lld\n", static_cast<long long>(FPaintedAt));
    std::fprintf(stderr, "marked-at %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    QCoreApplication::quit();
}

} // namespace almanova
