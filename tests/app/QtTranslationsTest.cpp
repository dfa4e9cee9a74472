/*
 * Checks which Chinese Qt's own texts appear in, by reading the labels of widgets that are never
 * shown. The locale choice is tested alone, without translation files; the other tests install
 * translators and compare button and dialog texts before or after. Installed translators hang on
 * the one application object that all tests share, so the fixture removes them after each test.
 * Widgets take their texts when they are built, so a new one is made for each reading.
 */
#include "app/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace almanova {
namespace {

// The standard buttons' texts of a message box, OK, Cancel and Save, joined by "/".
QString MessageBoxButtons()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Save);
    return box.button(QMessageBox::Ok)->text() + u'/' + box.button(QMessageBox::Cancel)->text() + u'/'
        + box.button(QMessageBox::Save)->text();
}

// Skips its tests where Qt's Chinese files are not installed; the locale test below does not use
// it and still runs.
class QtTranslationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFile::exists(folder + QStringLiteral("/qtbase_zh_CN.qm")))
            GTEST_SKIP() << "Qt's Chinese translations are missing from " << folder.toStdString()
                         << ": install the Debian package qt6-translations-l10n (scripts/setup does)";
    }
    // Every test starts and ends with Qt's own English.
    void TearDown() override
    {
        // Finds the translators as direct children of the application, so one with another parent
        // would stay installed. The list is a copy, and deleting while going through it does no
        // harm.
        for (QTranslator* translator : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

TEST(QtTextLocale, IsTheUsersChineseElseSimplifiedChinese)
{
    // Any language but Chinese, the C locale included, falls back to zh_CN, while a Chinese user
    // keeps the region: Hong Kong gives zh_HK, not zh_TW.
    const struct {
        QLocale User;
        const char* Expected;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "zh_CN"},
        {QLocale(QLocale::German, QLocale::Germany), "zh_CN"},
        {QLocale::c(), "zh_CN"},
        {QLocale(QLocale::Chinese, QLocale::China), "zh_CN"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "zh_TW"},
        {QLocale(QLocale::Chinese, QLocale::HongKong), "zh_HK"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtTextLocale(c.User).name().toStdString(), c.Expected) << c.User.name().toStdString();
}

TEST_F(QtTranslationsTest, StandardButtonsAndTheFileDialogSpeakSimplifiedChineseAlsoToAnEnglishUser)
{
    ASSERT_EQ(MessageBoxButtons(), QStringLiteral("OK/Cancel/Save")); // Qt's own before
    ASSERT_TRUE(InstallQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_EQ(MessageBoxButtons(), QStringLiteral("确定/取消/保存"));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QFileDialog dialog;
    // A native dialog would bring the platform's labels; only Qt's own dialog takes them from the
    // translators.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), QStringLiteral("查找范围："));
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QStringLiteral("打开(&O)"));
}

TEST_F(QtTranslationsTest, ATraditionalChineseUserGetsTraditionalChinese)
{
    for (const QLocale& user : {QLocale(QLocale::Chinese, QLocale::Taiwan), QLocale(QLocale::Chinese, QLocale::HongKong)}) {
        SCOPED_TRACE(user.name().toStdString());
        ASSERT_TRUE(InstallQtTranslations(user));
        EXPECT_EQ(MessageBoxButtons(), QStringLiteral("確定/取消/儲存"));
        // Called by hand so that the second user's texts cannot come from the first one's
        // translators. The framework's own call afterwards then finds nothing to remove.
        TearDown();
    }
}

TEST_F(QtTranslationsTest, WithoutTheFilesQtStaysEnglish)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // The second argument replaces the folder searched, so this fails even where the translations
    // are installed.
    EXPECT_FALSE(InstallQtTranslations(QLocale(QLocale::Chinese, QLocale::China), empty.path()));
    EXPECT_EQ(MessageBoxButtons(), QStringLiteral("OK/Cancel/Save"));
    // A failed installation must not leave a translator behind on the application.
    EXPECT_TRUE(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).isEmpty());
}

} // namespace
} // namespace almanova
