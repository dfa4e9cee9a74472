#pragma once

// Only in the start-up measuring build (ALMANOVA_STARTUP_PROBE): times the steps of the start from
// the entry of main and quits once the first month is painted, printing the times and the resident
// memory on standard error.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVector>
#include <utility>

class QWidget;

namespace almanova {

class TStartupProbe : public QObject {
public:
    TStartupProbe() { FClock.start(); }

    void Mark(const char* step) { FMarks.append({QString::fromLatin1(step), FClock.nsecsElapsed()}); }
    // A duration measured elsewhere (the database opening on its own thread).
    void Note(const char* what, qint64 nanos) { FNotes.append({QString::fromLatin1(what), nanos}); }
    void QuitAfterFirstPaint(QWidget& calendar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer FClock;
    QVector<std::pair<QString, qint64>> FMarks;
    QVector<std::pair<QString, qint64>> FNotes;
    bool FPainted = false;
};

} // namespace almanova
