#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace almanova::test {

// Types text into an editor the way an input method commits it (QTest::keyClicks types ASCII only).
inline void CommitText(QWidget* editor, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(editor, &event);
}

// Closes a window and waits until it has deleted itself; false when it is still there.
template <class TWindow>
bool CloseAndWaitForDeletion(QPointer<TWindow>& window)
{
    window->close();
    return QTest::qWaitFor([&window] { return window.isNull(); });
}

// Watches for a message box while alive, takes note of it and presses its OK button.
class TMessageBoxCatcher {
public:
    TMessageBoxCatcher()
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                if (!box || !box->isVisible())
                    continue;
                Texts.append(box->text());
                Buttons = box->standardButtons();
                TextFormat = box->textFormat();
                if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                    ok->click();
                else
                    box->reject();
            }
        });
        FTimer.start();
    }

    QStringList Texts;
    QMessageBox::StandardButtons Buttons;
    Qt::TextFormat TextFormat = Qt::AutoText;

private:
    QTimer FTimer;
};

// Counts the paints of a widget while it lives.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    // Paints that happened once the event loop ran.
    int Settle()
    {
        QTest::qWait(30);
        return std::exchange(FPaints, 0);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        FPaints += event->type() == QEvent::Paint;
        return false;
    }

private:
    int FPaints = 0;
};

// Presses the left button on handle at a point, moves the mouse by delta and releases it; returns how
// far the window moved.
inline QPoint DragWindow(QWidget* handle, const QPoint& at, const QPoint& delta)
{
    QWidget* window = handle->window();
    const QPoint before = window->pos();
    QCursor::setPos(handle->mapToGlobal(at)); // the drag measures from the pointer, which QTest leaves alone
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QTest::mouseMove(handle, at + delta);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at + delta);
    return window->pos() - before;
}

// Where a test may leave pictures of the windows for a person to look at: the directory named by
// ALMANOVA_SCREENSHOTS, if set. Tests never write anywhere else.
inline void KeepScreenshot(const QImage& image, const QString& name)
{
    const QString directory = qEnvironmentVariable("ALMANOVA_SCREENSHOTS");
    if (!directory.isEmpty())
        image.save(QDir(directory).filePath(name));
}

} // namespace almanova::test
