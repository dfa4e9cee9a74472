/*
 * Runs the same checks on the festival dialog and the notes window through the functions that show
 * them, ShowFestivalDialog and ShowNotesWindow. Neither returns the window it opened, so the tests
 * look it up by object name among the application's visible top-level widgets. A case pairs that
 * name with a call that shows the window. QPointers then tell when a closed window has really been
 * deleted, which happens later, in the event loop.
 */
#include "dialogs/Dialogs.h"

#include "tests/support/WidgetTestSupport.h"
#include "tests/support/DbFixture.h"

#include <QAbstractButton>
#include <QPointer>
#include <functional>

namespace almanova {
namespace {

// The open, visible top-level windows of that name.
QWidgetList OpenWindows(const QString& name)
{
    // A closed window stays among the top-level widgets until its deletion, so visibility has to
    // be checked besides the name.
    QWidgetList found;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible())
            found.append(window);
    return found;
}

class DialogsTest : public test::TDbFixture {
protected:
    struct Case {
        QString name;
        std::function<void(DialogsTest&, bool)> show;
    };
    // The function is static and has no fixture of its own, so each lambda takes the running test
    // to reach its database and directory.
    static std::vector<Case> Cases()
    {
        return {
            {QStringLiteral("Frm_Set"), [](DialogsTest& t, bool onTop) { ShowFestivalDialog(t.Db, onTop); }},
            {QStringLiteral("Frm_Box"),
             [](DialogsTest& t, bool onTop) {
                 ShowNotesWindow(t.Db, t.Dir.File(QStringLiteral("Almanova.ini")), onTop);
             }},
        };
    }
};

TEST_F(DialogsTest, ASecondRequestWhileOpenDoesNothingAndAClosedWindowFreesItself)
{
    for (const Case& c : Cases()) {
        c.show(*this, false);
        c.show(*this, false);
        const QWidgetList open = OpenWindows(c.name);
        ASSERT_EQ(open.size(), 1) << c.name.toStdString();
        EXPECT_FALSE(open.first()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(open.first()->isModal());

        QPointer<QWidget> first = open.first();
        first->close();
        // The closed window only waits for its deletion: a request now opens a new one.
        c.show(*this, true);
        const QWidgetList reopened = OpenWindows(c.name);
        ASSERT_EQ(reopened.size(), 1);
        // The old object may still exist here, so a different address proves a new window and not
        // the old one shown again.
        EXPECT_NE(reopened.first(), first.data());
        EXPECT_TRUE(reopened.first()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(QTest::qWaitFor([&first] { return first.isNull(); }));
        // Deleted at once, without waiting for the event loop, so the window is gone before the
        // fixture whose database it was given.
        delete reopened.first();
    }
}

// Escape closes either window from any control that does not take the key itself.
TEST_F(DialogsTest, EscapeClosesTheWindow)
{
    for (const Case& c : Cases()) {
        c.show(*this, false);
        ASSERT_EQ(OpenWindows(c.name).size(), 1) << c.name.toStdString();
        QPointer<QWidget> window = OpenWindows(c.name).first();
        QWidget* control = window->findChild<QAbstractButton*>();
        ASSERT_NE(control, nullptr);
        // The key goes to a button inside the window, so it has to travel from the child up to the
        // window to close it.
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isNull(); })) << c.name.toStdString();
    }
}

} // namespace
} // namespace almanova
