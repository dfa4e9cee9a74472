#pragma once

#include <QObject>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <functional>
#include <memory>

class QDateTime;

namespace almanova {

// The program's module holds the code that needs big libraries only some runs use: the HTTP client
// (libcurl, TLS) and the calendar file writer (libical). It is a Qt plugin, loaded when one of them is
// first used, so a start maps none of them. It lies beside the executable (the portable folder, the
// build tree) or, installed, in the program's modules folder; never in the current folder or a folder
// named by the environment.
inline constexpr char ProgramModuleFile[] = "libalmanova_online.so";

// What the module does, declared here with the types of the folders that use it (net/, ical/).
struct THttpMessage;
struct THttpLimits;
struct THttpResult;
enum class THttpRefusal;
class THttpTransfer;
struct TCalendarContent;
struct TCalendarFile;

class TOnlineModule {
public:
    virtual ~TOnlineModule() = default;
    // One HTTP request on the calling thread's event loop; see THttpCall. Null, with refusal set and
    // nothing sent, when it cannot start. done: the result, once, as the transfer's last step.
    virtual std::unique_ptr<THttpTransfer> StartHttp(const THttpMessage& message, const THttpLimits& limits,
                                                     std::function<void(const THttpResult&)> done,
                                                     THttpRefusal& refusal)
        = 0;
    // The content as an iCalendar file; see CalendarText in ical/CalendarWriter.h.
    virtual TCalendarFile CalendarText(const TCalendarContent& content, int firstYear, int lastYear,
                                       const QDateTime& stamp)
        = 0;
};

// Loads the module from the first of its places that holds one and can be loaded, once, and keeps it
// for the rest of the run. Main thread.
class TProgramModule {
public:
    explicit TProgramModule(QStringList places);
    ~TProgramModule();
    TProgramModule(const TProgramModule&) = delete;
    TProgramModule& operator=(const TProgramModule&) = delete;

    // The program's places: beside the executable, then its installed modules folder.
    static QStringList ProgramPlaces();

    // Null, with a readable reason in error, when no place holds a module that can be loaded: none
    // there, one cut short (refused before it is mapped), or one of another version.
    TOnlineModule* Get(QString& error);

private:
    // Loads one file; null, with the reason in error, when it is not the module of this version.
    std::unique_ptr<QPluginLoader> Load(const QString& path, QString& error);

    QStringList FPlaces;
    std::unique_ptr<QPluginLoader> FLoader;
    TOnlineModule* FModule = nullptr;
    QString FProblem;
    bool FTried = false;
};

// The module the program's parts use, handed over by app/ (or a test) before they start; the caller
// keeps it alive while it is set. Null takes it back.
void SetProgramModule(TProgramModule* module);
// The module handed over; null, with the reason in error, when there is none or it cannot be loaded.
TOnlineModule* ProgramModule(QString& error);

} // namespace almanova

// The version is in the interface's name: a module built for another one is not loaded.
#define ALMANOVA_ONLINE_MODULE_IID "org.almanova.OnlineModule/3"
Q_DECLARE_INTERFACE(almanova::TOnlineModule, ALMANOVA_ONLINE_MODULE_IID)
