#include "platform/ScreenClamp.h"

namespace almanova {

QPoint ClampToScreen(const QRect& window, const QRect& screen)
{
    int left = window.left();
    int top = window.top();
    const int screenRight = screen.left() + screen.width();
    const int screenBottom = screen.top() + screen.height();
    if (left + window.width() > screenRight)
        left = screenRight - window.width();
    if (left < screen.left())
        left = screen.left();
    if (top + window.height() > screenBottom)
        top = screenBottom - window.height();
    if (top < screen.top())
        top = screen.top();
    return {left, top};
}

} // namespace almanova
