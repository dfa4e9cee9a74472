#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

namespace almanova {

// Whether a compositing manager runs on the program's X screen, that is whether the selection
// _NET_WM_CM_S<screen> has an owner. Follows the X server's notices of that selection's owner (XFixes),
// so an idle program is never woken to look. Off X11 the platform composes the windows itself: running.
class TCompositorWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit TCompositorWatch(QObject* parent = nullptr);

    bool Running() const { return FRunning; }

signals:
    void RunningChanged(bool running);

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool FRunning = true;
    std::uint32_t FSelection = 0;   // the atom _NET_WM_CM_S<screen>
    std::uint8_t FNoticeType = 0;   // the event type of XFixes selection notices; 0: none arrive
};

} // namespace almanova
