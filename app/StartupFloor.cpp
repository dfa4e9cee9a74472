// The floor the start-up is measured against: the least a Qt program must do to show what the
// calendar shows first. A frameless, translucent 280 x 924 window paints a few lines of Chinese text
// in the calendar's font and quits after its first paint, printing the same figures as the probe
// build. Given a database file, it first opens it with its key and reads one month's memos on the
// main thread: the floor for a first paint that carries the memo marks.

#include "app/StartupProbe.h"
#include "core/Clock.h"
#include "core/DateFormat.h"
#include "monthview/SongFont.h"
#include "storage/MemoStore.h"
#include "storage/Settings.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstdio>

namespace {

// Opens the file with the key and reads the month's memos as the calendar does; false when it cannot open.
bool ReadMonth(const char* file, const QString& key)
{
    almanova::TSqlLiteDB db;
    if (!db.Open(QString::fromLocal8Bit(file), key))
        return false;
    almanova::MonthMemoMarks(db, almanova::MonthKey(almanova::CurrentDate()));
    return true;
}

class TFloorWindow : public QWidget {
public:
    TFloorWindow()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        resize(280, 924);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 51));
        p.drawRoundedRect(QRectF(3, 3, 274, 247), 8, 8);
        // Named as installed, as the calendar's canvas names it: the least work to get that face.
        QFont font(QFont::substitute(almanova::SongFamily));
        font.setBold(true);
        font.setPixelSize(12);
        p.setFont(font);
        p.setPen(Qt::red);
        p.drawText(QRectF(20, 4, 240, 30), Qt::AlignCenter, QStringLiteral("周日 周一 周二 周三 周四 周五 周六"));
        p.setPen(Qt::black);
        p.drawText(QRectF(20, 40, 240, 30), Qt::AlignCenter, QStringLiteral("1 2 3 4 5 6 7 8 9 10 11"));
        p.setPen(Qt::red);
        p.drawText(QRectF(20, 70, 240, 30), Qt::AlignCenter, QStringLiteral("初一 初二 十五 廿三 腊月 立夏 ★"));
    }
};

} // namespace

int main(int argc, char* argv[])
{
    almanova::TStartupProbe probe;
    QApplication app(argc, argv);
    almanova::InstallSongFont();
    if (argc > 1 && !ReadMonth(argv[1], almanova::settings::DefaultDatabasePassword.toString())) {
        std::fprintf(stderr, "floor: cannot read %s\n", argv[1]);
        return 1;
    }
    TFloorWindow window;
    window.show();
    probe.QuitWhenMarked(window, [] { return true; });
    return app.exec();
}
