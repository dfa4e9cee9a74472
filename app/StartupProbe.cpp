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
// The resident set size in kB, from the kernel's view of this process.
QByteArray ResidentMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "?";
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed();
    }
    return "?";
}
} // namespace

void TStartupProbe::QuitAfterFirstPaint(QWidget& calendar) { calendar.installEventFilter(this); }

bool TStartupProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !FPainted) {
        FPainted = true;
        // After the paint handler has run: the month is on the screen.
        QTimer::singleShot(0, this, [this] {
            Mark("painted");
            qint64 previous = 0;
            for (const auto& [step, at] : FMarks) {
                std::fprintf(stderr, "%-9s %8.1f ms  (+%.1f)\n", qPrintable(step), at / 1e6, (at - previous) / 1e6);
                previous = at;
            }
            for (const auto& [what, nanos] : FNotes)
                std::fprintf(stderr, "%-9s %8.1f ms  (on its own thread)\n", qPrintable(what), nanos / 1e6);
            std::fprintf(stderr, "rss       %s\n", ResidentMemory().constData());
            // The wall clock at the first paint, for a caller that noted when it started the process.
            std::fprintf(stderr, "painted-at %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            QCoreApplication::quit();
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace almanova
