#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

namespace almanova {

// A select opened by TSqlLiteDB::GetSQL: a forward cursor positioned on its first row. It keeps the
// connection alive by itself, so it stays safe to read and free even after the wrapper is gone.
class TSqlQuery {
public:
    ~TSqlQuery();
    TSqlQuery(const TSqlQuery&) = delete;
    TSqlQuery& operator=(const TSqlQuery&) = delete;

    // False when the select failed to open.
    bool Active() const { return FStmt != nullptr; }
    // Past the last row (or not open).
    bool Eof() const { return FEof; }
    // The current row's column as text: an integer as its decimal digits, a null or an unknown
    // column as empty text. Names are matched without regard to letter case.
    QString FieldByName(const QString& name) const;
    // Moves to the next row; a read error ends the data.
    void Next();

private:
    friend class TSqlLiteDB;
    TSqlQuery(std::shared_ptr<sqlite3> conn, sqlite3_stmt* stmt, bool eof);
    TSqlQuery() = default;

    std::shared_ptr<sqlite3> FConn;
    sqlite3_stmt* FStmt = nullptr;
    QStringList FNames;
    bool FEof = true;
};

// The whole result of a select, copied into memory by TSqlLiteDB::GetQuery.
class TMemTable {
public:
    QStringList Fields;            // column names in select order
    QVector<QStringList> Rows;     // every row, columns as text like TSqlQuery::FieldByName

    bool Eof() const { return FRecNo >= Rows.size(); }
    QString FieldByName(const QString& name) const;
    void First() { FRecNo = 0; }
    void Next() { if (!Eof()) ++FRecNo; }

private:
    qsizetype FRecNo = 0;
};

// Why a statement failed, in the terms a user can act on.
enum class TDbFailure { None, NotOpen, DiskFull, ReadOnly, CannotWrite, Busy, Damaged, Other };

// The program's only door to its database: one SQLCipher file protected by a password. No database
// error reaches the caller as an error: every failure is a false result and, for most operations,
// one line in the log (LogFileName) next to the program.
class TSqlLiteDB {
public:
    TSqlLiteDB();
    ~TSqlLiteDB();
    TSqlLiteDB(const TSqlLiteDB&) = delete;
    TSqlLiteDB& operator=(const TSqlLiteDB&) = delete;

    // Plain forwarding; a failure is returned, not logged.
    bool StartTransaction();
    bool Commit();
    bool Rollback();

    // Connects (creating an empty, encrypted file, private to its owner, when none exists), checks the
    // password by reading the schema (no scan of the file) and creates the missing tables and indexes
    // (on a large file an index takes a while: call it off the main thread); a file that lacks tables
    // is checked whole before they are created. A file locked by another connection is waited for (a
    // few seconds per try, tried again until the open deadline); every later statement also waits a
    // few seconds for a lock. A wrong password, a file that is no database or a damaged one is logged,
    // leaves the connection closed and the file's content untouched. A file still locked at the
    // deadline leaves LockedAtOpen set, and Open may be called again; that lock is logged only once.
    // Anything but a regular file in the database's place (a link, a FIFO, a device, a folder) is
    // refused and logged without waiting on it. In a folder this run refuses (WriteRefused) the file is
    // opened read-only and nothing is created. Touches no QObject, so it may run on another thread
    // before the application object exists.
    bool Open(const QString& sDBFile, const QString& sPwd);
    bool Connected() const { return FDConn != nullptr; }
    // The last Open failed on another connection's lock.
    bool LockedAtOpen() const { return FLockedAtOpen; }
    // How long Open tries again while the file is locked; zero: one try that does not wait.
    void SetOpenDeadline(std::chrono::milliseconds deadline) { FOpenDeadline = deadline; }
    static constexpr std::chrono::milliseconds DefaultOpenDeadline{10000};
    // Why the connection's last failed call failed; NotOpen without a connection, Damaged once writes
    // are refused.
    TDbFailure LastFailure() const;

    // Checks every page of the open file through a read-only connection of its own (a second key
    // derivation), so it may run on another thread while this one is used. Writes made once the pages
    // are being read would wait for the verdict: QueueWrite hands them to this thread instead, which
    // runs them once the verdict is in, before it returns. Returns empty when the file is sound, or
    // could not be checked (locked, cancelled), else what is wrong, in one line; the damaged file is
    // then refused writes (Refuse) at the next one. Touches no QObject.
    QString CheckIntegrity(const QString& sDBFile, const QString& sPwd);
    // Ends a running check at once, and any later one before it starts (at shutdown). Any thread.
    void CancelIntegrityCheck();
    // While a check runs (or writes queued during it are still waiting), queues write for the check's
    // thread, which runs the queued writes in order once the verdict is in, and returns true. Else
    // returns false at once and the caller writes itself. Any thread.
    bool QueueWrite(std::function<void()> write);
    // The check is reading the file's pages.
    bool Checking() const;
    // Refuses every later write to the open file (damaged): the problem is logged once, as Open logs
    // it; what can still be read stays readable.
    void Refuse(const QString& problem);

    // Name lookups, without regard to letter case.
    bool ExistTable(const QString& sTable);
    bool ExistView(const QString& sTable);
    bool ExistField(const QString& sTable, const QString& sFieldName);

    // Runs one statement; true only when that statement itself changed a row. Errors: false, no log.
    bool DOSQL(const QString& sSQL);
    // Runs one statement with AParams bound in order to its parameters (named markers count in the
    // order of their first appearance). True on success; false after a logged error (a refused write
    // is not logged again).
    bool DOSQL(const QString& ASQL, const QVariantList& AParams);
    // DOSQL with parameters, and why it failed (None when it did not), as one step: a statement of
    // another thread cannot come between. Any thread.
    TDbFailure Write(const QString& ASQL, const QVariantList& AParams);
    // Runs the lines as one script of statements. True on success; false after a logged error.
    bool DOSQLs(const QStringList& tSQL);
    // Opens a select with AParams bound in order to its parameters; Q is always set and owned by the
    // caller. Result: Q's end-of-data flag, or false after a logged error (Q then not active).
    bool GetSQL(std::unique_ptr<TSqlQuery>& Q, const QString& sSQL, const QVariantList& AParams = {});
    // Copies a select's whole result into Q. Result: Q's end-of-data flag; on error Q is reset and
    // the result is false after a logged error.
    bool GetQuery(std::unique_ptr<TMemTable>& Q, const QString& sSQL);

private:
    void CreateTables();
    bool ExistObject(const QString& sName, bool viewsOnly);
    QString LastError() const;
    // Before a write: waits for a running integrity check; false when there is no connection or
    // writes are refused (also after the check found damage).
    bool Writable();
    bool Refused() const;
    void RunQueuedWrites();

    std::shared_ptr<sqlite3> FDConn;
    std::chrono::milliseconds FOpenDeadline = DefaultOpenDeadline;
    bool FLockedAtOpen = false;
    bool FLockLogged = false;
    mutable std::mutex FCheckMutex;
    std::condition_variable FCheckDone;
    sqlite3* FChecking = nullptr; // the check's connection while it runs
    bool FCheckCancelled = false;
    QString FProblem;             // what the last check found
    bool FRefused = false;
    std::deque<std::function<void()>> FQueued; // writes waiting for the check's verdict
    bool FDraining = false;                    // the check's thread is running them
};

} // namespace almanova
