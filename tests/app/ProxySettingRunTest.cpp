// The real program with its module and a [Net] Proxy setting: the holiday feed's request reaches the
// proxy on 127.0.0.1, for the address the proxy stands for.
#include "core/ProgramModule.h"
#include "tests/app/ProgramRunFixture.h"
#include "tests/support/TestHttpServer.h"

#include <QTest>

namespace almanova {
namespace {

using test::TTestHttpServer;

class ProxySettingRunTest : public test::TProgramRunFixture {};

TEST_F(ProxySettingRunTest, TheHolidayFeedGoesThroughTheProxyOfTheSettings)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(ALMANOVA_MODULE), Dir.File(QLatin1String(ProgramModuleFile))));
    TTestHttpServer proxy([](const test::THttpRequest&) { return TTestHttpServer::Page("{}"); });
    Dir.Write(QStringLiteral("Almanova.ini"),
              QStringLiteral("[Holiday]\r\nSource=http://holidays.invalid/h/\r\n[Net]\r\nProxy=http://%1\r\n")
                  .arg(proxy.HostAndPort())
                  .toUtf8());
    First.start(Program, {});
    ASSERT_TRUE(First.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !proxy.Requests().isEmpty() || First.state() != QProcess::Running; },
                                20000));
    ASSERT_FALSE(proxy.Requests().isEmpty());
    EXPECT_TRUE(proxy.Requests().first().Line.startsWith("GET http://holidays.invalid/h/"))
        << proxy.Requests().first().Line.toStdString();
}

} // namespace
} // namespace almanova
