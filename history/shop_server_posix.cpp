// The shop server through libpq. Every wait goes through poll() in slices, so that a sync on the
// window's worker thread ends as soon as it is told to, even while the server does not answer.
#include "history/shop_server.h"

#include "fields/utf8_text.h"
#include "history/history_texts.h"
#include "history/shop_schema.h"

#include <QElapsedTimer>
#include <QUuid>

#include <libpq-fe.h>
#include <poll.h>

#include <map>
#include <string>

namespace morvel::history {

namespace {

// How long one wait lasts before the stop flag is looked at again.
constexpr int kWaitSliceMs = 100;
// Unless the connection string says otherwise: give up a connection after this long, and find a
// silent server on a dropped network by TCP's keep-alives within about half a minute.
const std::map<std::string, std::string> kDefaults = {
    {"fallback_application_name", "morvel"},
    {"connect_timeout", "10"},
    {"keepalives", "1"},
    {"keepalives_idle", "15"},
    {"keepalives_interval", "5"},
    {"keepalives_count", "3"},
    {"tcp_user_timeout", "30000"},
};
// The lock that orders the setting up of the tables ("MORV").
constexpr char kSetUpLock[] = "SELECT pg_advisory_xact_lock(1297044054)";

// A time as the history writes it ("2025-03-01T09:15:00.250Z").
QString TimeColumn(const char* column)
{
    return QStringLiteral("to_char(%1 AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')").arg(QString::fromLatin1(column));
}

// libpq's messages end in a line break, and a connection's may hold one attempt per line.
QString Trimmed(const char* message)
{
    return QString::fromUtf8(message).trimmed().replace(u'\n', QStringLiteral("; "));
}

// Whether a failed connection's message is the server refusing the user: libpq keeps the
// SQLSTATE of a failed start to itself, so its words are what is left. A login with a password
// that failed is known without them (PQconnectionUsedPassword).
bool RefusedLogin(const QString& message)
{
    for (const char* sign : {"authentication failed", "does not exist", "pg_hba.conf", "not permitted to log in",
                             "28000", "28P01"})
        if (message.contains(QLatin1String(sign)))
            return !message.contains(QLatin1String("database \""));
    return false;
}

struct ParsedOptions {
    std::map<std::string, std::string> values;
    QString problem;
};

ParsedOptions Parse(const QString& connection)
{
    ParsedOptions parsed;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.toUtf8().constData(), &error);
    if (!options) {
        parsed.problem = error ? Trimmed(error) : QStringLiteral("out of memory");
        PQfreemem(error);
        return parsed;
    }
    for (PQconninfoOption* option = options; option->keyword; ++option)
        if (option->val && *option->val)
            parsed.values[option->keyword] = option->val;
    PQconninfoFree(options);
    return parsed;
}

// One result, freed when it goes.
struct Result {
    PGresult* result = nullptr;
    Result() = default;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result() { PQclear(result); }
    void Reset(PGresult* next)
    {
        PQclear(result);
        result = next;
    }
    int Rows() const { return PQntuples(result); }
    bool IsNull(int row, int column) const { return PQgetisnull(result, row, column); }
    QString Value(int row, int column) const { return QString::fromUtf8(PQgetvalue(result, row, column), PQgetlength(result, row, column)); }
    std::optional<QString> Optional(int row, int column) const
    {
        return IsNull(row, column) ? std::nullopt : std::optional<QString>(Value(row, column));
    }
    // A bytea column in text form: "\x" and hex digits.
    std::optional<QByteArray> Bytes(int row, int column) const
    {
        if (IsNull(row, column))
            return std::nullopt;
        const char* text = PQgetvalue(result, row, column);
        const int length = PQgetlength(result, row, column);
        if (length >= 2 && text[0] == '\\' && text[1] == 'x')
            return QByteArray::fromHex(QByteArray::fromRawData(text + 2, length - 2));
        std::size_t size = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        QByteArray bytes(reinterpret_cast<const char*>(raw), qsizetype(size));
        PQfreemem(raw);
        return bytes;
    }
};

// A statement's parameter: text (the server reads it as the column's type), binary bytes or NULL.
struct Param {
    QByteArray value;
    bool binary = false;
    bool null = false;
};

Param TextParam(const QString& text) { return {text.toUtf8(), false, false}; }
Param OptionalParam(const std::optional<QString>& text) { return text ? TextParam(*text) : Param{{}, false, true}; }
Param BytesParam(const std::optional<QByteArray>& bytes) { return bytes ? Param{*bytes, true, false} : Param{{}, true, true}; }

} // namespace

struct ShopConnection::Wire {
    PGconn* connection = nullptr;
    const std::atomic<bool>* stop = nullptr;
    QString name;

    ~Wire() { PQfinish(connection); }

    bool Stopped() const { return stop && stop->load(); }

    ShopError Error(ShopError::Kind kind, const char* text, const QString& detail) const
    {
        return {kind, Text(text).arg(name, detail)};
    }

    // Waits until the socket can be read (or written); false when told to stop or out of time.
    enum class Waited { Ready, Stopped, TimedOut, Failed };
    Waited WaitSocket(bool forWriting, const QElapsedTimer* since = nullptr, qint64 limitMs = 0) const
    {
        for (;;) {
            if (Stopped())
                return Waited::Stopped;
            if (since && since->elapsed() >= limitMs)
                return Waited::TimedOut;
            pollfd socket{PQsocket(connection), short(POLLIN | (forWriting ? POLLOUT : 0)), 0};
            if (socket.fd < 0)
                return Waited::Failed;
            const int ready = ::poll(&socket, 1, kWaitSliceMs);
            if (ready > 0)
                return Waited::Ready;
            if (ready < 0 && errno != EINTR)
                return Waited::Failed;
        }
    }

    // The error of a statement that failed, by what went wrong.
    ShopError StatementError(const PGresult* result) const
    {
        const QString message = result ? Trimmed(PQresultErrorMessage(result)) : Trimmed(PQerrorMessage(connection));
        if (PQstatus(connection) == CONNECTION_BAD)
            return Error(ShopError::Kind::Lost, text::kShopLost, message);
        return Error(ShopError::Kind::Failed, text::kShopFailed, message);
    }

    // Runs one statement and keeps its result.
    std::optional<ShopError> Run(const QString& sql, const std::vector<Param>& params, Result& result)
    {
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        values.reserve(params.size());
        for (const Param& param : params) {
            values.push_back(param.null ? nullptr : param.value.constData());
            lengths.push_back(int(param.value.size()));
            formats.push_back(param.binary ? 1 : 0);
        }
        const QByteArray statement = sql.toUtf8();
        if (!PQsendQueryParams(connection, statement.constData(), int(params.size()), nullptr, values.data(),
                               lengths.data(), formats.data(), 0))
            return StatementError(nullptr);
        // What libpq could not send at once goes out as the socket takes it; the server's reply
        // is read meanwhile, so neither side waits for the other.
        for (;;) {
            const int flushed = PQflush(connection);
            if (flushed == 0)
                break;
            if (flushed < 0)
                return StatementError(nullptr);
            if (const auto failure = Wait(true))
                return failure;
            if (!PQconsumeInput(connection))
                return StatementError(nullptr);
        }
        for (;;) {
            while (PQisBusy(connection)) {
                if (const auto failure = Wait(false))
                    return failure;
                if (!PQconsumeInput(connection))
                    return StatementError(nullptr);
            }
            PGresult* next = PQgetResult(connection);
            if (!next)
                break;
            // Of several results, an error is the one to keep.
            if (!result.result || PQresultStatus(result.result) != PGRES_FATAL_ERROR)
                result.Reset(next);
            else
                PQclear(next);
        }
        const ExecStatusType status = result.result ? PQresultStatus(result.result) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            return StatementError(result.result);
        return std::nullopt;
    }

    std::optional<ShopError> Run(const QString& sql, const std::vector<Param>& params = {})
    {
        Result ignored;
        return Run(sql, params, ignored);
    }

    std::optional<ShopError> Wait(bool forWriting)
    {
        switch (WaitSocket(forWriting)) {
        case Waited::Ready: return std::nullopt;
        case Waited::Stopped: return Error(ShopError::Kind::Stopped, text::kShopStopped, {});
        case Waited::TimedOut:
        case Waited::Failed: break;
        }
        return Error(ShopError::Kind::Lost, text::kShopLost, QString::fromLocal8Bit(strerror(errno)));
    }

    // Runs `work` in one transaction: committed when it succeeds, rolled back when it fails.
    template <typename Work>
    std::optional<ShopError> InTransaction(Work work)
    {
        if (auto failure = Run(QStringLiteral("BEGIN")))
            return failure;
        std::optional<ShopError> failure = work();
        if (!failure)
            failure = Run(QStringLiteral("COMMIT"));
        if (failure && PQstatus(connection) == CONNECTION_OK && failure->kind != ShopError::Kind::Stopped)
            Run(QStringLiteral("ROLLBACK"));
        return failure;
    }
};

ShopConnection::ShopConnection(std::unique_ptr<Wire> wire) : wire_(std::move(wire)) {}

ShopConnection::~ShopConnection() = default;

const QString& ShopConnection::Name() const
{
    return wire_->name;
}

bool ShopConnection::Encrypted() const
{
    return PQsslInUse(wire_->connection) == 1;
}

std::unique_ptr<ShopConnection> ShopConnection::Open(const QString& connection, const std::atomic<bool>* stop,
                                                     ShopError& error)
{
    const QString name = DescribeShopServer(connection);
    const ParsedOptions parsed = Parse(connection);
    if (!parsed.problem.isEmpty()) {
        error = {ShopError::Kind::BadSetting, Text(text::kShopBadSetting).arg(name, parsed.problem)};
        return nullptr;
    }
    // The connection string's own settings over the defaults.
    std::map<std::string, std::string> settings = kDefaults;
    for (const auto& [key, value] : parsed.values)
        settings[key] = value;
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : settings) {
        keys.push_back(key.c_str());
        values.push_back(value.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);

    auto wire = std::make_unique<Wire>();
    wire->stop = stop;
    wire->name = name;
    wire->connection = PQconnectStartParams(keys.data(), values.data(), 0);
    if (!wire->connection) {
        error = wire->Error(ShopError::Kind::Unreachable, text::kShopUnreachable, QStringLiteral("out of memory"));
        return nullptr;
    }
    // libpq leaves the time-out of a connection made step by step to its caller.
    const int timeoutSeconds = std::max(1, std::atoi(settings["connect_timeout"].c_str()));
    QElapsedTimer since;
    since.start();
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (PQstatus(wire->connection) != CONNECTION_BAD && polling != PGRES_POLLING_OK && polling != PGRES_POLLING_FAILED) {
        switch (wire->WaitSocket(polling == PGRES_POLLING_WRITING, &since, timeoutSeconds * 1000)) {
        case Wire::Waited::Ready:
        case Wire::Waited::Failed: // the next poll says what went wrong
            break;
        case Wire::Waited::Stopped:
            error = wire->Error(ShopError::Kind::Stopped, text::kShopStopped, {});
            return nullptr;
        case Wire::Waited::TimedOut:
            error = wire->Error(ShopError::Kind::Unreachable, text::kShopUnreachable,
                                Text(text::kShopNoAnswer).arg(timeoutSeconds));
            return nullptr;
        }
        polling = PQconnectPoll(wire->connection);
    }
    if (PQstatus(wire->connection) != CONNECTION_OK) {
        const QString why = Trimmed(PQerrorMessage(wire->connection));
        if (PQconnectionNeedsPassword(wire->connection))
            error = {ShopError::Kind::NoPassword, Text(text::kShopNoPassword).arg(name)};
        else if (PQconnectionUsedPassword(wire->connection) || RefusedLogin(why))
            error = wire->Error(ShopError::Kind::LoginRefused, text::kShopLoginRefused, why);
        else
            error = wire->Error(ShopError::Kind::Unreachable, text::kShopUnreachable, why);
        return nullptr;
    }
    PQsetnonblocking(wire->connection, 1);
    // The name as connected: the host that answered, the user the server took.
    wire->name = QStringLiteral("%1@%2:%3/%4")
                     .arg(QString::fromUtf8(PQuser(wire->connection)), QString::fromUtf8(PQhost(wire->connection)),
                          QString::fromUtf8(PQport(wire->connection)), QString::fromUtf8(PQdb(wire->connection)));
    if (auto failure = wire->Run(QStringLiteral("SET TIME ZONE 'UTC'"))) {
        error = *failure;
        return nullptr;
    }
    return std::unique_ptr<ShopConnection>(new ShopConnection(std::move(wire)));
}

std::optional<ShopError> ShopConnection::Layout(int& version, QString& serverId)
{
    Result found;
    if (auto failure = wire_->Run(QStringLiteral("SELECT to_regclass('morvel.shop') IS NOT NULL,"
                                                 " to_regnamespace('morvel') IS NOT NULL"), {}, found))
        return failure;
    const bool table = found.Value(0, 0) == QLatin1String("t");
    const bool schema = found.Value(0, 1) == QLatin1String("t");
    if (!table) {
        if (schema)
            return wire_->Error(ShopError::Kind::Foreign, text::kShopForeign, QStringLiteral("it has no table shop"));
        version = 0;
        serverId.clear();
        return std::nullopt;
    }
    Result row;
    if (auto failure = wire_->Run(QStringLiteral("SELECT version, server_id FROM morvel.shop"), {}, row))
        return wire_->Error(ShopError::Kind::Foreign, text::kShopForeign, failure->message);
    if (row.Rows() != 1)
        return wire_->Error(ShopError::Kind::Foreign, text::kShopForeign,
                            QStringLiteral("its table shop has %1 rows, not one").arg(row.Rows()));
    version = row.Value(0, 0).toInt();
    serverId = row.Value(0, 1);
    return std::nullopt;
}

std::optional<ShopError> ShopConnection::SetUp(int& from)
{
    return wire_->InTransaction([&]() -> std::optional<ShopError> {
        // Two workstations setting up at once: the second finds the first one's tables.
        if (auto failure = wire_->Run(QString::fromLatin1(kSetUpLock)))
            return failure;
        QString serverId;
        if (auto failure = Layout(from, serverId))
            return failure;
        if (from > shop_schema::kVersion)
            return ShopError{ShopError::Kind::Newer, Text(text::kShopNewer).arg(wire_->name).arg(from)};
        if (from == shop_schema::kVersion)
            return std::nullopt;
        if (from == 0) {
            for (const char* statement : shop_schema::Create())
                if (auto failure = wire_->Run(QString::fromLatin1(statement)))
                    return failure;
            return wire_->Run(QStringLiteral("INSERT INTO morvel.shop (version, server_id) VALUES ($1, $2)"),
                              {TextParam(QString::number(shop_schema::kVersion)),
                               TextParam(QUuid::createUuid().toString(QUuid::WithoutBraces))});
        }
        if (auto failure = wire_->Run(QStringLiteral("LOCK TABLE morvel.jobs IN ACCESS EXCLUSIVE MODE")))
            return failure;
        for (int version = from; version < shop_schema::kVersion; ++version) {
            const std::vector<const char*>& step = shop_schema::StepFrom(version);
            if (step.empty())
                return wire_->Error(ShopError::Kind::Foreign, text::kShopForeign,
                                    QStringLiteral("no way from its layout %1").arg(version));
            for (const char* statement : step)
                if (auto failure = wire_->Run(QString::fromLatin1(statement)))
                    return failure;
        }
        return wire_->Run(QStringLiteral("UPDATE morvel.shop SET version = $1"),
                          {TextParam(QString::number(shop_schema::kVersion))});
    });
}

std::optional<ShopError> ShopConnection::Upload(const QString& workstation, const std::vector<JobRecord>& jobs)
{
    if (jobs.empty())
        return std::nullopt;
    constexpr int kColumns = 23;
    QString sql = QStringLiteral(
        "INSERT INTO morvel.jobs AS j (uuid, kind, outcome, message, started_at, ended_at, port, adapter,"
        " adapter_serial, tool, tool_version, host, user_name, file_name, first_name, first_number, batch_id,"
        " batch_row, batch_meta, sent, read_back, differences, deleted_at, uploaded_by, changed_by) VALUES ");
    std::vector<Param> params;
    params.reserve(std::size_t(kColumns) * jobs.size() + 1);
    params.push_back(TextParam(workstation));
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const JobRecord& job = jobs[i];
        sql += i == 0 ? QStringLiteral("(") : QStringLiteral(", (");
        for (int c = 0; c < kColumns; ++c)
            sql += QStringLiteral("$%1, ").arg(params.size() + std::size_t(c) + 1);
        sql += QStringLiteral("$1, $1)");
        for (Param param :
             {TextParam(job.uuid), TextParam(job.kind), TextParam(job.outcome), TextParam(job.message),
              TextParam(job.startedAt), OptionalParam(job.endedAt), TextParam(job.port), TextParam(job.adapter),
              TextParam(job.adapterSerial), TextParam(job.tool), TextParam(job.toolVersion), TextParam(job.host),
              TextParam(job.user), TextParam(job.fileName), TextParam(job.firstName), TextParam(job.firstNumber),
              OptionalParam(job.batchId),
              OptionalParam(job.batchRow ? std::optional<QString>(QString::number(*job.batchRow)) : std::nullopt),
              OptionalParam(job.batchMeta), BytesParam(job.sent), BytesParam(job.readBack),
              TextParam(job.differences.isEmpty() ? QStringLiteral("[]") : job.differences), OptionalParam(job.deletedAt)})
            params.push_back(std::move(param));
    }
    // A job the server has is left as it is, but for a later deleted mark; a mark is never taken
    // away. A change draws the next number.
    sql += QStringLiteral(
        " ON CONFLICT (uuid) DO UPDATE SET deleted_at = excluded.deleted_at, changed_by = excluded.changed_by,"
        " change = nextval('morvel.job_changes')"
        " WHERE excluded.deleted_at IS NOT NULL AND (j.deleted_at IS NULL OR j.deleted_at < excluded.deleted_at)");
    return wire_->InTransaction([&]() -> std::optional<ShopError> {
        // Writers one after the other, so that the numbers of their changes are in the order in
        // which the changes become visible; readers are not held up.
        if (auto failure = wire_->Run(QStringLiteral("LOCK TABLE morvel.jobs IN SHARE ROW EXCLUSIVE MODE")))
            return failure;
        return wire_->Run(sql, params);
    });
}

std::optional<ShopError> ShopConnection::Download(const QString& workstation, qint64 after, int limit,
                                                  std::vector<JobRecord>& jobs, qint64& next)
{
    // One statement, so one view of the table: every change up to `last` is in it, and the
    // changes up to there that this workstation made itself need not be read.
    const QString sql =
        QStringLiteral(
            "WITH top AS (SELECT coalesce(max(change), 0) AS last FROM morvel.jobs)"
            " SELECT top.last, j.change, j.uuid, j.kind, j.outcome, j.message, %1, %2, j.port, j.adapter,"
            " j.adapter_serial, j.tool, j.tool_version, j.host, j.user_name, j.file_name, j.first_name,"
            " j.first_number, j.batch_id, j.batch_row, j.batch_meta, j.sent, j.read_back, j.differences, %3"
            " FROM top LEFT JOIN LATERAL (SELECT * FROM morvel.jobs WHERE change > $1 AND change <= top.last"
            " AND changed_by <> $2 ORDER BY change LIMIT $3) j ON true ORDER BY j.change")
            .arg(TimeColumn("j.started_at"), TimeColumn("j.ended_at"), TimeColumn("j.deleted_at"));
    Result rows;
    if (auto failure = wire_->Run(sql, {TextParam(QString::number(after)), TextParam(workstation),
                                        TextParam(QString::number(limit))}, rows))
        return failure;
    jobs.clear();
    next = after;
    for (int r = 0; r < rows.Rows(); ++r) {
        if (rows.IsNull(r, 1))
            continue; // no change: the row of `top` alone
        JobRecord job;
        int c = 2;
        job.uuid = rows.Value(r, c++);
        job.kind = rows.Value(r, c++);
        job.outcome = rows.Value(r, c++);
        job.message = rows.Value(r, c++);
        job.startedAt = rows.Value(r, c++);
        job.endedAt = rows.Optional(r, c++);
        job.port = rows.Value(r, c++);
        job.adapter = rows.Value(r, c++);
        job.adapterSerial = rows.Value(r, c++);
        job.tool = rows.Value(r, c++);
        job.toolVersion = rows.Value(r, c++);
        job.host = rows.Value(r, c++);
        job.user = rows.Value(r, c++);
        job.fileName = rows.Value(r, c++);
        job.firstName = rows.Value(r, c++);
        job.firstNumber = rows.Value(r, c++);
        job.batchId = rows.Optional(r, c++);
        if (!rows.IsNull(r, c))
            job.batchRow = rows.Value(r, c).toInt();
        ++c;
        job.batchMeta = rows.Optional(r, c++);
        job.sent = rows.Bytes(r, c++);
        job.readBack = rows.Bytes(r, c++);
        job.differences = rows.Value(r, c++);
        job.deletedAt = rows.Optional(r, c++);
        jobs.push_back(std::move(job));
    }
    // A full batch may have more behind it; a short one has read everything up to `last`.
    if (int(jobs.size()) == limit)
        next = rows.Value(rows.Rows() - 1, 1).toLongLong();
    else if (rows.Rows() > 0)
        next = std::max(after, rows.Value(0, 0).toLongLong());
    return std::nullopt;
}

bool ShopServerAvailable()
{
    return true;
}

QString DescribeShopServer(const QString& connection)
{
    const ParsedOptions parsed = Parse(connection);
    if (!parsed.problem.isEmpty())
        return connection.contains(QLatin1String("password"), Qt::CaseInsensitive) ? QStringLiteral("(unreadable)")
                                                                                     : connection;
    std::map<std::string, std::string> values = parsed.values;
    const auto value = [&values](const char* key) { return QString::fromUtf8(values[key]); };
    if (!values["service"].empty() && values["host"].empty())
        return QStringLiteral("service %1").arg(value("service"));
    QString name = value("host").isEmpty() ? QStringLiteral("localhost") : value("host");
    if (!values["user"].empty())
        name = value("user") + u'@' + name;
    if (!values["port"].empty())
        name += u':' + value("port");
    if (!values["dbname"].empty())
        name += u'/' + value("dbname");
    return name;
}

bool CarriesPassword(const QString& connection)
{
    const ParsedOptions parsed = Parse(connection);
    const auto found = parsed.values.find("password");
    return found != parsed.values.end() && !found->second.empty();
}

} // namespace morvel::history
