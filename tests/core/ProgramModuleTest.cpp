// The loader of the program's module on copies of the real built module, whole, stripped as the
// packages strip it, and cut short as a full disk or an interrupted copy leaves it.
#include "core/ProgramModule.h"
#include "net/HttpTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace almanova {
namespace {

class ProgramModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(ALMANOVA_MODULE), Whole));
        WholeSize = QFile(Whole).size();
        ASSERT_GT(WholeSize, 100000);
    }

    // A copy of the module holding only its first length bytes.
    QString CutCopy(qint64 length) const
    {
        const QString path = Dir.filePath(QStringLiteral("cut-%1/").arg(length) + QLatin1String(ProgramModuleFile));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::copy(Whole, path);
        QFile(path).resize(length);
        return path;
    }

    QTemporaryDir Dir;
    const QString Whole = Dir.filePath(QLatin1String(ProgramModuleFile));
    qint64 WholeSize = 0;
};

// Stripped the way the Debian package and an installed portable folder strip it, the module loads and
// hands out its entry.
TEST_F(ProgramModuleTest, AWholeModuleLoadsAlsoWhenStripped)
{
    const QString dhStrip = Dir.filePath(QStringLiteral("dh_strip.so"));
    const QString plainStrip = Dir.filePath(QStringLiteral("strip.so"));
    ASSERT_EQ(QProcess::execute(QStringLiteral(ALMANOVA_STRIP),
                                {QStringLiteral("--remove-section=.comment"), QStringLiteral("--remove-section=.note"),
                                 QStringLiteral("--strip-unneeded"), Whole, QStringLiteral("-o"), dhStrip}),
              0);
    ASSERT_EQ(QProcess::execute(QStringLiteral(ALMANOVA_STRIP), {Whole, QStringLiteral("-o"), plainStrip}), 0);
    ASSERT_LT(QFile(plainStrip).size(), WholeSize);
    for (const QString& path : {Whole, dhStrip, plainStrip}) {
        QString error;
        const std::unique_ptr<QLibrary> module = LoadModuleFile(path, error);
        ASSERT_TRUE(module) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        EXPECT_NE(module->resolve(HttpModuleEntry), nullptr) << path.toStdString();
    }
}

// A module cut short used to bring the program down (SIGBUS) while it was mapped: it is refused
// before that, with the reason.
TEST_F(ProgramModuleTest, ACutModuleIsRefusedBeforeItIsMapped)
{
    const qint64 lengths[] = {0, 20, 64, 300, 4096, 60000, WholeSize / 2, WholeSize - 100, WholeSize - 1};
    for (const qint64 length : lengths) {
        SCOPED_TRACE(length);
        const QString path = CutCopy(length);
        QString error;
        EXPECT_FALSE(LoadModuleFile(path, error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("damaged"))) << error.toStdString();
    }
}

} // namespace
} // namespace almanova
