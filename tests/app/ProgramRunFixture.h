#pragma once

#include "tests/support/TempAppDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace almanova::test {

// A copy of the real program in a private directory, its portable folder, so its files land there;
// First is the process that runs it, on the offscreen platform with a private runtime folder.
class TProgramRunFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Program = Dir.File(QStringLiteral("Almanova"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ALMANOVA_EXECUTABLE), Program));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), Dir.Path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Dir.File(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Dir.File(QStringLiteral("runtime")));
        QDir().mkpath(Dir.File(QStringLiteral("runtime")));
        QFile::setPermissions(Dir.File(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        First.setProcessEnvironment(env);
        Environment = env;
    }

    void TearDown() override
    {
        First.kill();
        First.waitForFinished(5000);
    }

    TTempAppDir Dir;
    QString Program;
    QProcessEnvironment Environment;
    QProcess First;
};

} // namespace almanova::test
