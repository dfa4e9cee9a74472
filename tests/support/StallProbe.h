#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

namespace almanova::test {

// While it lives, notes the longest time the event loop was away: a timer ticks every tickMs and
// each tick measures the time since the one before.
class TStallProbe {
public:
    explicit TStallProbe(int tickMs)
    {
        QObject::connect(&FTick, &QTimer::timeout, [this] { FLongest = std::max(FLongest, FSinceTick.restart()); });
        FSinceTick.start();
        FTick.start(tickMs);
    }

    // The longest gap so far, the one still running included.
    qint64 LongestGap() const { return std::max(FLongest, FSinceTick.elapsed()); }

private:
    QElapsedTimer FSinceTick;
    QTimer FTick;
    qint64 FLongest = 0;
};

} // namespace almanova::test
