#include "storage/SqlLiteDB.h"

#include "core/FilePlaces.h"
#include "core/Log.h"
#include "core/PrivateFile.h"
#include "core/RegularFile.h"
#include "storage/Schema.h"

#include <QFile>
#include <QElapsedTimer>

#include <algorithm>
#include <thread>
#include <unistd.h>
#include <utility>

#include <sqlcipher/sqlite3.h>

namespace almanova {
namespace {

struct StmtDeleter {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

const QString NotOpen = QStringLiteral("database is not open");

// How long a statement waits for another connection's lock before it gives up: long enough for
// another program's transaction, short enough not to look frozen.
constexpr int BusyTimeoutMs = 3000;
// At start-up a file still locked after the busy time-out is opened again until the open deadline.
constexpr auto OpenRetryPause = std::chrono::milliseconds(100);

bool IsLock(int rc) { return rc == SQLITE_BUSY || rc == SQLITE_LOCKED; }

QString ColumnText(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(stmt, column), 'g', 15);
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
    }
    }
}

QStringList ColumnNames(sqlite3_stmt* stmt)
{
    QStringList names;
    const int count = sqlite3_column_count(stmt);
    for (int i = 0; i < count; ++i)
        names.append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
    return names;
}

qsizetype IndexOfName(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IsBlankTail(const char* tail)
{
    for (; tail && *tail; ++tail) {
        if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';')
            return false;
    }
    return true;
}

// Prepares exactly one statement: a second statement hidden after the first is refused, so a value
// that slipped into the text can never run as a statement of its own.
StmtPtr Prepare(sqlite3* db, const QString& sql, QString& error)
{
    if (!db) {
        error = NotOpen;
        return nullptr;
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &raw, &tail);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        return nullptr;
    }
    if (!stmt) {
        error = QStringLiteral("no statement");
        return nullptr;
    }
    if (!IsBlankTail(tail)) {
        error = QStringLiteral("more than one statement");
        return nullptr;
    }
    return stmt;
}

bool Bind(sqlite3_stmt* stmt, const QVariantList& values, QString& error)
{
    if (sqlite3_bind_parameter_count(stmt) != values.size()) {
        error = QStringLiteral("the statement has %1 parameters, %2 values given")
                    .arg(sqlite3_bind_parameter_count(stmt))
                    .arg(values.size());
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        const int index = i + 1;
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        default:
            if (value.isNull()) {
                rc = sqlite3_bind_null(stmt, index);
            } else {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, index, text.constData(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK) {
            error = QString::fromUtf8(sqlite3_errstr(rc));
            return false;
        }
    }
    return true;
}

// Steps a statement that returns no rows to its end.
bool Execute(sqlite3* db, sqlite3_stmt* stmt, QString& error)
{
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

bool ExecPlain(sqlite3* db, const char* sql)
{
    return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void LogError(const QString& error, const QString& statement)
{
    WriteLog(QStringLiteral(" Err:[") + error + QStringLiteral("]\r\n") + statement,
                     LogFileName);
}

} // namespace

// --- TSqlQuery --------------------------------------------------------------------------------

TSqlQuery::TSqlQuery(std::shared_ptr<sqlite3> conn, sqlite3_stmt* stmt, bool eof)
    : FConn(std::move(conn))
    , FStmt(stmt)
    , FNames(ColumnNames(stmt))
    , FEof(eof)
{
}

TSqlQuery::~TSqlQuery() { sqlite3_finalize(FStmt); }

QString TSqlQuery::FieldByName(const QString& name) const
{
    if (FEof || !FStmt)
        return {};
    const qsizetype column = IndexOfName(FNames, name);
    return column < 0 ? QString() : ColumnText(FStmt, static_cast<int>(column));
}

void TSqlQuery::Next()
{
    if (FEof || !FStmt)
        return;
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW)
        return;
    FEof = true;
    if (rc != SQLITE_DONE)
        LogError(QString::fromUtf8(sqlite3_errmsg(FConn.get())), QString::fromUtf8(sqlite3_sql(FStmt)));
}

// --- TMemTable --------------------------------------------------------------------------------

QString TMemTable::FieldByName(const QString& name) const
{
    const qsizetype column = IndexOfName(Fields, name);
    if (Eof() || column < 0)
        return {};
    return Rows[FRecNo].value(column);
}

// --- TSqlLiteDB -------------------------------------------------------------------------------

TSqlLiteDB::TSqlLiteDB() = default;

TSqlLiteDB::~TSqlLiteDB() = default;

bool TSqlLiteDB::StartTransaction() { return Writable() && ExecPlain(FDConn.get(), "BEGIN"); }

bool TSqlLiteDB::Commit() { return ExecPlain(FDConn.get(), "COMMIT"); }

bool TSqlLiteDB::Rollback() { return ExecPlain(FDConn.get(), "ROLLBACK"); }

TDbFailure TSqlLiteDB::LastFailure() const
{
    if (!FDConn)
        return TDbFailure::NotOpen;
    if (Refused())
        return TDbFailure::Damaged;
    switch (sqlite3_errcode(FDConn.get()) & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return TDbFailure::None;
    case SQLITE_FULL:
        return TDbFailure::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return TDbFailure::ReadOnly;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        return TDbFailure::CannotWrite;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return TDbFailure::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return TDbFailure::Damaged;
    default:
        return TDbFailure::Other;
    }
}

QString TSqlLiteDB::LastError() const
{
    return FDConn ? QString::fromUtf8(sqlite3_errmsg(FDConn.get())) : NotOpen;
}

namespace {

struct Connection {
    std::shared_ptr<sqlite3> Db;
    QString Error;
    bool Locked = false; // failed on another connection's lock
    int Tables = 0;
};

// Opens the file and sets the key; flags: SQLite's open flags.
std::shared_ptr<sqlite3> OpenKeyed(const QByteArray& file, const QByteArray& key, int flags, QString& error,
                                   int busyTimeoutMs = BusyTimeoutMs)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.constData(), &raw, flags, nullptr);
    // The connection closes when its last user (the wrapper or an open query) lets go.
    std::shared_ptr<sqlite3> conn(raw, [](sqlite3* db) { sqlite3_close_v2(db); });
    if (rc != SQLITE_OK) {
        error = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(rc));
        return nullptr;
    }
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    if (sqlite3_key(raw, key.constData(), static_cast<int>(key.size())) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(raw));
        return nullptr;
    }
    return conn;
}

// Steps a one-row select and gives its first column; false with the error (and whether it was a lock).
bool FirstValue(sqlite3* db, const QString& sql, QString& value, QString& error, bool& locked)
{
    StmtPtr stmt = Prepare(db, sql, error);
    if (!stmt) {
        locked = IsLock(sqlite3_errcode(db));
        return false;
    }
    const int step = sqlite3_step(stmt.get());
    if (step != SQLITE_ROW) {
        locked = IsLock(step);
        error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    value = ColumnText(stmt.get(), 0);
    return true;
}

// Runs the full check of every page on db: empty when sound, else what is wrong, in one line (the
// check lists up to a hundred problems, one a line: the first is said, the others counted).
QString QuickCheck(sqlite3* db, bool& locked)
{
    QString verdict, error;
    if (!FirstValue(db, QStringLiteral("PRAGMA quick_check"), verdict, error, locked))
        return error;
    if (verdict == QStringLiteral("ok"))
        return {};
    const QStringList problems = verdict.split(u'\n', Qt::SkipEmptyParts);
    QString line = QStringLiteral("database disk image is malformed: ") + problems.value(0).simplified();
    if (problems.size() > 1)
        line += QStringLiteral(" (%1 more problems)").arg(problems.size() - 1);
    return line;
}

// Connects and sets the key. The key is only tried on the first read: reading the schema, which every
// statement needs anyway, finds a wrong key or a file that is no database without a scan of the file.
Connection Connect(const QByteArray& file, const QByteArray& key, int flags, int busyTimeoutMs)
{
    Connection c;
    std::shared_ptr<sqlite3> conn = OpenKeyed(file, key, flags, c.Error, busyTimeoutMs);
    if (!conn)
        return c;
    QString tables;
    if (!FirstValue(conn.get(), QStringLiteral("select count(*) from sqlite_master where type='table'"), tables,
                    c.Error, c.Locked))
        return c;
    c.Tables = tables.toInt();
    c.Db = std::move(conn);
    return c;
}

// A database that cannot be opened, or that its check refused, is logged alike.
void LogOpenFailure(const QString& problem)
{
    WriteLog(QStringLiteral(" Err:[创建或打开数据库错误:") + problem + u']', LogFileName);
}

} // namespace

bool TSqlLiteDB::Open(const QString& sDBFile, const QString& sPwd)
{
    const auto fail = [](const QString& error) {
        LogOpenFailure(error);
        return false;
    };
    if (FDConn)
        return fail(QStringLiteral("the database is already open"));

    // In a folder this run refuses, the file is only read, and never made.
    const bool readOnly = WriteRefused(sDBFile);
    // A new file is the user's alone from its first byte; SQLite takes an empty file as a new database.
    if (!readOnly)
        MakePrivateFile(sDBFile);
    // SQLite would open a FIFO and wait on it, and take a device or a link for the database.
    QString notRegular;
    const int fd = OpenRegularFile(sDBFile, TLinks::Refuse, notRegular);
    if (fd < 0)
        return fail(sDBFile + QStringLiteral(": ") + notRegular);
    ::close(fd);
    const QByteArray file = QFile::encodeName(sDBFile);
    const QByteArray key = sPwd.toUtf8();
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    QElapsedTimer clock;
    clock.start();
    const auto deadline = FOpenDeadline.count();
    const int busyTimeoutMs = static_cast<int>(std::min<qint64>(BusyTimeoutMs, deadline));
    Connection c = Connect(file, key, flags, busyTimeoutMs);
    // Another program may hold the file for longer than one time-out, for instance a backup.
    while (c.Locked && clock.elapsed() < deadline) {
        std::this_thread::sleep_for(OpenRetryPause);
        c = Connect(file, key, flags, busyTimeoutMs);
    }
    FLockedAtOpen = c.Locked;
    if (!c.Db) {
        // The caller tries again while the lock lasts: one line says so, not one per try.
        if (c.Locked && std::exchange(FLockLogged, true))
            return false;
        return fail(c.Error);
    }
    sqlite3_busy_timeout(c.Db.get(), BusyTimeoutMs);
    // Creating tables writes: a file that lacks some is checked whole first, so that nothing is ever
    // written to a damaged one. A new file is empty and checked at once.
    if (c.Tables < static_cast<int>(CalendarTables().size())) {
        bool locked = false;
        const QString problem = QuickCheck(c.Db.get(), locked);
        if (!problem.isEmpty())
            return fail(problem);
    }
    FDConn = std::move(c.Db);
    if (!readOnly)
        CreateTables();
    return true;
}

QString TSqlLiteDB::CheckIntegrity(const QString& sDBFile, const QString& sPwd)
{
    QString error;
    // A connection of its own, read-only: the program's statements go on meanwhile, writes wait.
    std::shared_ptr<sqlite3> conn = OpenKeyed(QFile::encodeName(sDBFile), sPwd.toUtf8(), SQLITE_OPEN_READONLY, error);
    if (!conn)
        return {}; // the file went away or is locked: no verdict, the open connection goes on
    {
        std::lock_guard lock(FCheckMutex);
        if (FCheckCancelled)
            return {};
        FChecking = conn.get();
    }
    bool locked = false;
    QString problem = QuickCheck(conn.get(), locked);
    const bool interrupted = sqlite3_errcode(conn.get()) == SQLITE_INTERRUPT;
    {
        std::lock_guard lock(FCheckMutex);
        FChecking = nullptr;
        if (locked || interrupted)
            problem.clear();
        FProblem = problem;
        FDraining = !FQueued.empty();
    }
    FCheckDone.notify_all();
    RunQueuedWrites();
    return problem;
}

bool TSqlLiteDB::QueueWrite(std::function<void()> write)
{
    std::lock_guard lock(FCheckMutex);
    if (!FChecking && !FDraining)
        return false;
    FQueued.push_back(std::move(write));
    return true;
}

bool TSqlLiteDB::Checking() const
{
    std::lock_guard lock(FCheckMutex);
    return FChecking != nullptr;
}

// On the check's thread, after the verdict; writes queued meanwhile still go behind these.
void TSqlLiteDB::RunQueuedWrites()
{
    for (;;) {
        std::function<void()> write;
        {
            std::lock_guard lock(FCheckMutex);
            if (FQueued.empty()) {
                FDraining = false;
                return;
            }
            write = std::move(FQueued.front());
            FQueued.pop_front();
        }
        write();
    }
}

void TSqlLiteDB::CancelIntegrityCheck()
{
    std::lock_guard lock(FCheckMutex);
    FCheckCancelled = true;
    if (FChecking)
        sqlite3_interrupt(FChecking);
}

void TSqlLiteDB::Refuse(const QString& problem)
{
    {
        std::lock_guard lock(FCheckMutex);
        if (!FDConn || FRefused)
            return;
        FRefused = true;
    }
    LogOpenFailure(problem);
}

bool TSqlLiteDB::Refused() const
{
    std::lock_guard lock(FCheckMutex);
    return FRefused;
}

bool TSqlLiteDB::Writable()
{
    QString problem;
    {
        std::unique_lock lock(FCheckMutex);
        FCheckDone.wait(lock, [this] { return FChecking == nullptr; });
        problem = FProblem;
    }
    if (!problem.isEmpty())
        Refuse(problem);
    return FDConn != nullptr && !Refused();
}

bool TSqlLiteDB::ExistObject(const QString& sName, bool viewsOnly)
{
    QString error;
    StmtPtr stmt = Prepare(FDConn.get(),
                           viewsOnly ? QStringLiteral("select name from sqlite_master where type='view'")
                                     : QStringLiteral("select name from sqlite_master where type in ('table','view')"),
                           error);
    if (!stmt)
        return false;
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        if (ColumnText(stmt.get(), 0).compare(sName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool TSqlLiteDB::ExistTable(const QString& sTable) { return ExistObject(sTable, false); }

bool TSqlLiteDB::ExistView(const QString& sTable) { return ExistObject(sTable, true); }

bool TSqlLiteDB::ExistField(const QString& sTable, const QString& sFieldName)
{
    // The table name is quoted as an identifier: it can name a table, nothing more.
    QString quoted = sTable;
    quoted.replace(u'"', QStringLiteral("\"\""));
    QString error;
    StmtPtr stmt = Prepare(FDConn.get(), QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted), error);
    if (!stmt)
        return false;
    const qsizetype nameColumn = IndexOfName(ColumnNames(stmt.get()), QStringLiteral("name"));
    while (nameColumn >= 0 && sqlite3_step(stmt.get()) == SQLITE_ROW) {
        if (ColumnText(stmt.get(), static_cast<int>(nameColumn)).compare(sFieldName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool TSqlLiteDB::DOSQL(const QString& sSQL)
{
    if (!Writable())
        return false;
    QString error;
    StmtPtr stmt = Prepare(FDConn.get(), sSQL, error);
    if (!stmt)
        return false;
    // The statement's own changes: a table definition after an insert has changed nothing.
    const int before = sqlite3_total_changes(FDConn.get());
    if (!Execute(FDConn.get(), stmt.get(), error))
        return false;
    return sqlite3_total_changes(FDConn.get()) > before;
}

bool TSqlLiteDB::DOSQL(const QString& ASQL, const QVariantList& AParams)
{
    if (!Writable() && FDConn)
        return false; // refused, and said so once
    QString error;
    StmtPtr stmt = Prepare(FDConn.get(), ASQL, error);
    if (!stmt || !Bind(stmt.get(), AParams, error) || !Execute(FDConn.get(), stmt.get(), error)) {
        LogError(error, ASQL);
        return false;
    }
    return true;
}

TDbFailure TSqlLiteDB::Write(const QString& ASQL, const QVariantList& AParams)
{
    Writable(); // any wait for the check comes before the connection is held
    sqlite3_mutex* held = FDConn ? sqlite3_db_mutex(FDConn.get()) : nullptr;
    sqlite3_mutex_enter(held);
    const TDbFailure failure = DOSQL(ASQL, AParams) ? TDbFailure::None : LastFailure();
    sqlite3_mutex_leave(held);
    return failure;
}

bool TSqlLiteDB::DOSQLs(const QStringList& tSQL)
{
    if (!Writable() && FDConn)
        return false;
    const QByteArray script = tSQL.join(u'\n').toUtf8();
    char* message = nullptr;
    const int rc = FDConn ? sqlite3_exec(FDConn.get(), script.constData(), nullptr, nullptr, &message)
                          : SQLITE_MISUSE;
    if (rc == SQLITE_OK)
        return true;
    const QString error = message ? QString::fromUtf8(message) : NotOpen;
    sqlite3_free(message);
    QString lines;
    for (const QString& line : tSQL)
        lines += line + QStringLiteral("\r\n");
    WriteLog(QStringLiteral(" Err:[") + error + QStringLiteral("]\r\n") + lines, LogFileName);
    return false;
}

bool TSqlLiteDB::GetSQL(std::unique_ptr<TSqlQuery>& Q, const QString& sSQL, const QVariantList& AParams)
{
    Q.reset(new TSqlQuery());
    QString error;
    StmtPtr stmt = Prepare(FDConn.get(), sSQL, error);
    if (!stmt || !Bind(stmt.get(), AParams, error)) {
        LogError(error, sSQL);
        return false;
    }
    const int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        LogError(LastError(), sSQL);
        return false;
    }
    Q.reset(new TSqlQuery(FDConn, stmt.release(), rc == SQLITE_DONE));
    return Q->Eof();
}

bool TSqlLiteDB::GetQuery(std::unique_ptr<TMemTable>& Q, const QString& sSQL)
{
    Q.reset();
    QString error;
    StmtPtr stmt = Prepare(FDConn.get(), sSQL, error);
    if (!stmt) {
        LogError(error, sSQL);
        return false;
    }
    auto table = std::make_unique<TMemTable>();
    table->Fields = ColumnNames(stmt.get());
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < table->Fields.size(); ++i)
            row.append(ColumnText(stmt.get(), i));
        table->Rows.append(row);
    }
    if (rc != SQLITE_DONE) {
        LogError(LastError(), sSQL);
        return false;
    }
    Q = std::move(table);
    return Q->Eof();
}

void TSqlLiteDB::CreateTables()
{
    for (const TableDefinition& table : CalendarTables()) {
        if (!ExistTable(table.Name))
            DOSQL(table.Create);
    }
    for (const QString& index : CalendarIndexes())
        DOSQL(index);
}

} // namespace almanova
