#pragma once

// Only in the start-up measuring builds (ALMANOVA_STARTUP_PROBE): times the steps of the start from
// the entry of main and quits once the month is painted with its memo marks, printing the times and
// the memory at the first paint on standard error.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <utility>

class QWidget;

namespace almanova {

class TStartupProbe : public QObject {
public:
    TStartupProbe() { FClock.start(); }

    void Mark(const char* step) { FMarks.append({QString::fromLatin1(step), FClock.nsecsElapsed()}); }
    // A duration measured elsewhere (the database opening on its own thread).
    void Note(const char* what, qint64 nanos) { FNotes.append({QString::fromLatin1(what), nanos}); }
    // Watches the calendar's paints: the first one, and the first one after marked() says the memo
    // marks are in; quits after that one.
    void QuitWhenMarked(QWidget& calendar, std::function<bool()> marked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Report();

    QElapsedTimer FClock;
    QVector<std::pair<QString, qint64>> FMarks;
    QVector<std::pair<QString, qint64>> FNotes;
    std::function<bool()> FMarked;
    QByteArray FMemoryAtPaint;
    qint64 FPaintedAt = 0; // wall clock, ms
    bool FPainted = false;
    bool FDone = false;
};

} // namespace almanova
