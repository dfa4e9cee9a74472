#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <atomic>
#include <pwd.h>
#include <unistd.h>

namespace almanova::test {

// Another user of the machine for one test: made with useradd (only root can) and removed again.
class TTempUser {
public:
    TTempUser()
    {
        static std::atomic<int> count{0};
        FName = QStringLiteral("almtest%1x%2").arg(QCoreApplication::applicationPid()).arg(count++);
        if (::geteuid() != 0)
            return;
        QProcess add;
        add.start(QStringLiteral("useradd"), {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                              QStringLiteral("--user-group"), QStringLiteral("--shell"),
                                              QStringLiteral("/usr/sbin/nologin"), FName});
        if (!add.waitForFinished(30000) || add.exitCode() != 0)
            return;
        if (const passwd* user = ::getpwnam(FName.toLatin1().constData())) {
            FUid = user->pw_uid;
            FGid = user->pw_gid;
            FMade = true;
        }
    }
    ~TTempUser()
    {
        if (FMade)
            QProcess::execute(QStringLiteral("userdel"), {FName});
    }
    TTempUser(const TTempUser&) = delete;
    TTempUser& operator=(const TTempUser&) = delete;

    // False when not run as root or useradd failed: the test then skips with WhyNot().
    bool Made() const { return FMade; }
    QString WhyNot() const
    {
        return ::geteuid() != 0 ? QStringLiteral("only root can make another user for this check")
                                : QStringLiteral("useradd could not make the user ") + FName;
    }
    uid_t Uid() const { return FUid; }
    gid_t Gid() const { return FGid; }

private:
    QString FName;
    bool FMade = false;
    uid_t FUid = 0;
    gid_t FGid = 0;
};

} // namespace almanova::test
