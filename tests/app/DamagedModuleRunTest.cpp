// The real program with a module cut short beside it: it used to die of SIGBUS at every start, right
// after its first paint, when the holiday feed loaded the module.
#include "core/FilePlaces.h"
#include "core/ProgramModule.h"
#include "tests/app/ProgramRunFixture.h"
#include "tests/support/TestHttpServer.h"

#include <QTest>

namespace almanova {
namespace {

using test::TTestHttpServer;

class DamagedModuleRunTest : public test::TProgramRunFixture {};

TEST_F(DamagedModuleRunTest, TheModuleIsRefusedWithALogLineAndTheProgramGoesOn)
{
    const QString module = Dir.File(QLatin1String(ProgramModuleFile));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ALMANOVA_MODULE), module));
    ASSERT_TRUE(QFile(module).resize(60000));
    TTestHttpServer server([](const test::THttpRequest&) { return TTestHttpServer::Page("{}"); });
    Dir.Write(QStringLiteral("Almanova.ini"),
              QStringLiteral("[Holiday]\r\nSource=http://%1/h/\r\n").arg(server.HostAndPort()).toUtf8());
    First.start(Program, {});
    ASSERT_TRUE(First.waitForStarted(5000));
    QString log;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            log = QString::fromUtf8(Dir.Read(LogFileName));
            return log.contains(QStringLiteral("网络模块不能加载")) || First.state() != QProcess::Running;
        },
        20000));
    EXPECT_TRUE(log.contains(module + QStringLiteral(" is damaged"))) << log.toStdString();
    QTest::qWait(300);
    EXPECT_EQ(First.state(), QProcess::Running)
        << "exit status " << First.exitStatus() << ", code " << First.exitCode();
    EXPECT_TRUE(server.Requests().isEmpty());
}

} // namespace
} // namespace almanova
