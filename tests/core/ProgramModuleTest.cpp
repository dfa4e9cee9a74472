// The loader of the program's module on copies of the real built plugin: whole, stripped as the
// packages strip it, cut short as a full disk or an interrupted copy leaves it, of another version,
// missing, and in the second of its places.
#include "core/ProgramModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        WholeSize = QFile(QStringLiteral(ALMANOVA_MODULE)).size();
        ASSERT_GT(WholeSize, 100000);
    }

    // The path of the module file in the folder named, made from source and cut to length bytes.
    QString Place(const QString& folder, const QString& source = QStringLiteral(ALMANOVA_MODULE), qint64 length = -1) const
    {
        const QString path = Dir.filePath(folder + u'/' + QLatin1String(ProgramModuleFile));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::copy(source, path);
        if (length >= 0)
            QFile(path).resize(length);
        return path;
    }

    QTemporaryDir Dir;
    qint64 WholeSize = 0;
};

// Stripped the way the Debian package and an installed portable folder strip it, the module loads and
// does its work.
TEST_F(ProgramModuleTest, AWholeModuleLoadsAlsoWhenStripped)
{
    const QString whole = Place(QStringLiteral("whole"));
    const QString dhStrip = Dir.filePath(QStringLiteral("dh_strip/") + QLatin1String(ProgramModuleFile));
    const QString plainStrip = Dir.filePath(QStringLiteral("strip/") + QLatin1String(ProgramModuleFile));
    QDir().mkpath(QFileInfo(dhStrip).absolutePath());
    QDir().mkpath(QFileInfo(plainStrip).absolutePath());
    ASSERT_EQ(QProcess::execute(QStringLiteral(ALMANOVA_STRIP),
                                {QStringLiteral("--remove-section=.comment"), QStringLiteral("--remove-section=.note"),
                                 QStringLiteral("--strip-unneeded"), whole, QStringLiteral("-o"), dhStrip}),
              0);
    ASSERT_EQ(QProcess::execute(QStringLiteral(ALMANOVA_STRIP), {whole, QStringLiteral("-o"), plainStrip}), 0);
    ASSERT_LT(QFile(plainStrip).size(), WholeSize);
    for (const QString& path : {whole, dhStrip, plainStrip}) {
        TProgramModule module({path});
        QString error;
        ASSERT_NE(module.Get(error), nullptr) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
    }
}

// A module cut short used to bring the program down (SIGBUS) while it was mapped: it is refused
// before that, with the reason.
TEST_F(ProgramModuleTest, ACutModuleIsRefusedBeforeItIsMapped)
{
    const qint64 lengths[] = {0, 20, 64, 300, 4096, 60000, WholeSize / 2, WholeSize - 100, WholeSize - 1};
    for (const qint64 length : lengths) {
        SCOPED_TRACE(length);
        const QString path = Place(QStringLiteral("cut-%1").arg(length), QStringLiteral(ALMANOVA_MODULE), length);
        TProgramModule module({path});
        QString error;
        EXPECT_EQ(module.Get(error), nullptr);
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("damaged"))) << error.toStdString();
    }
}

struct RefusedCase {
    const char* Name;
    const char* Source; // copied into the one place; null: the place stays empty
    const char* Reason;
};

class ProgramModuleRefused : public ProgramModuleTest, public ::testing::WithParamInterface<RefusedCase> { };

TEST_P(ProgramModuleRefused, SaysWhy)
{
    const QString path = GetParam().Source
        ? Place(QStringLiteral("place"), QString::fromUtf8(GetParam().Source))
        : Dir.filePath(QStringLiteral("place/") + QLatin1String(ProgramModuleFile));
    TProgramModule module({path});
    QString error;
    EXPECT_EQ(module.Get(error), nullptr);
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().Reason))) << error.toStdString();
    // Asked again, the answer stays: the places are looked at once.
    QFile::copy(QStringLiteral(ALMANOVA_MODULE), path);
    EXPECT_EQ(module.Get(error), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modules, ProgramModuleRefused,
    ::testing::Values(RefusedCase{"Missing", nullptr, "is not beside the program"},
        RefusedCase{"AnotherVersion", ALMANOVA_OTHER_VERSION_MODULE, "another version (org.almanova.OnlineModule/2)"},
        RefusedCase{"NoPlugin", ALMANOVA_STRIP, "is no module of the program"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.Name; });

// The installed folder is the second place: used when the first holds nothing, or a module that
// cannot be loaded.
TEST_F(ProgramModuleTest, TheSecondPlaceIsTriedWhenTheFirstFails)
{
    const QString second = Place(QStringLiteral("second"));
    for (const QString& first : {Dir.filePath(QStringLiteral("none/") + QLatin1String(ProgramModuleFile)),
             Place(QStringLiteral("old"), QStringLiteral(ALMANOVA_OTHER_VERSION_MODULE)),
             Place(QStringLiteral("cut"), QStringLiteral(ALMANOVA_MODULE), 60000)}) {
        SCOPED_TRACE(first.toStdString());
        TProgramModule module({first, second});
        QString error;
        EXPECT_NE(module.Get(error), nullptr) << error.toStdString();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
}

} // namespace
} // namespace almanova
