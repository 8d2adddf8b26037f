/*
 * Sets up a private PostgreSQL server for tests in a temporary folder and runs SQL against it
 * through libpq. Start checks that the server programs are there, prepares the folder (handing it
 * to the user "nobody" when run as root), runs initdb, writes the access rules and tries to make a
 * TLS certificate. It then draws a free port and starts the server through StartServer, trying
 * three times. StartServer is also what Restart calls after StopNow, and the first start that
 * succeeds launches a detached watcher. Execute, Value and CreateDatabase each open a new
 * connection over the Unix socket in the cluster's folder.
 */
#include "throwaway_cluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <libpq-fe.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The superuser that initdb creates. TlsConnection writes the same name into its string directly,
// so the two must change together.
const QString kSuperuser = QStringLiteral("morvel");
// Who runs the server when the test runs as root.
constexpr char kServerUser[] = "nobody";
// Two minutes, the limit for each single run of openssl, initdb or pg_ctl.
constexpr int kProgramTimeoutMs = 120000;

// Logins of "locked" need its password; the rest are trusted. No TCP line: the server has no
// TCP port.
// Over TCP (the loopback only), logins are taken with TLS alone.
constexpr char kAccessRules[] =
    "local all locked scram-sha-256\n"
    "local all all trust\n"
    "hostssl all all 127.0.0.1/32 trust\n";

// A port no program listens on now.
int FreePort()
{
    // Binding to port 0 lets the kernel choose an unused loopback port, and getsockname reads back
    // which one it chose.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Stays 0 if the socket, the bind or getsockname fails.
    int port = 0;
    if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // Closing frees the port again without reserving it, so another program can take it before the
    // server does. That is why Start tries more than once.
    if (probe >= 0)
        ::close(probe);
    return port;
}

bool AsRoot()
{
    return ::geteuid() == 0;
}

// Gives `path` to the server's user, so that it may write there.
bool GiveToServerUser(const QString& path, QString& problem)
{
    // A caller that is not root runs the server as itself and already owns the folders.
    if (!AsRoot())
        return true;
    const passwd* user = ::getpwnam(kServerUser);
    if (!user) {
        problem = QStringLiteral("there is no user %1 to run the server as").arg(QString::fromLatin1(kServerUser));
        return false;
    }
    // Hands over both the owner and the group to nobody's uid and gid.
    if (::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) != 0) {
        problem = QStringLiteral("cannot give %1 to %2").arg(path, QString::fromLatin1(kServerUser));
        return false;
    }
    return true;
}

QString PgMessage(const char* message)
{
    // Trims the line end that libpq messages end with.
    return QString::fromUtf8(message).trimmed();
}

} // namespace

ThrowawayCluster::ThrowawayCluster() : folder_(QDir::temp().filePath(QStringLiteral("morvel-pg-XXXXXX"))) {}

ThrowawayCluster::~ThrowawayCluster()
{
    // Runs only when a start succeeded. Immediate mode skips a clean shutdown, and a destructor
    // has nowhere to report a failure.
    if (running_) {
        QString ignored;
        RunProgram(QStringLiteral("pg_ctl"), {QStringLiteral("stop"), QStringLiteral("-D"), folder_.filePath(QStringLiteral("data")),
                                              QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w")},
                   ignored);
    }
}

QString ThrowawayCluster::ProgramFolder()
{
    const QString folder = QStringLiteral(MORVEL_PG_BIN);
    // An empty result stands for "not installed": Start checks for it, and it is empty both when
    // MORVEL_PG_BIN is empty and when that folder has no executable pg_ctl.
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(QStringLiteral("pg_ctl"))).isExecutable() ? folder : QString();
}

QString ThrowawayCluster::SocketFolder() const
{
    return folder_.filePath(QStringLiteral("socket"));
}

QString ThrowawayCluster::Connection(const QString& database, const QString& user) const
{
    // A host that is an absolute path makes libpq use the Unix socket in that folder, with port_
    // naming the socket file.
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(SocketFolder()).arg(port_).arg(database, user);
}

QString ThrowawayCluster::TlsConnection(const QString& database, const QString& ssl) const
{
    // hostaddr skips the name lookup, while host=localhost is still there to match the
    // certificate's CN=localhost. `ssl` is appended as further options, such as an sslmode.
    return QStringLiteral("host=localhost hostaddr=127.0.0.1 port=%1 dbname=%2 user=morvel %3").arg(port_).arg(database, ssl);
}

QString ThrowawayCluster::CertificatePath() const
{
    return folder_.filePath(QStringLiteral("data/server.crt"));
}

bool ThrowawayCluster::MakeCertificate(const QString& certificate, const QString& key, QString& problem)
{
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // A self-signed P-256 certificate valid for two days. -nodes leaves the key unencrypted so
    // that the server can read it without a passphrase.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate, QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-days"), QStringLiteral("2")});
    // A time-out, a crash and a nonzero exit all count as failure. The merged output goes into
    // `problem`.
    if (!openssl.waitForFinished(kProgramTimeoutMs) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        problem = QStringLiteral("openssl failed: %1").arg(openssl.errorString() + u' ' + QString::fromLocal8Bit(openssl.readAll()));
        return false;
    }
    return true;
}

bool ThrowawayCluster::RunProgram(const QString& program, const QStringList& arguments, QString& problem) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The server's user may not enter the folder this program runs in.
    process.setWorkingDirectory(folder_.path());
    const QString path = QDir(ProgramFolder()).filePath(program);
    // As root, setpriv sets the real and effective ids to nobody and nogroup and drops
    // supplementary groups, because PostgreSQL refuses to run as root.
    if (AsRoot())
        process.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=%1").arg(QString::fromLatin1(kServerUser)),
                                                             QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
                                                             path} + arguments);
    else
        process.start(path, arguments);
    if (!process.waitForFinished(kProgramTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        problem = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

bool ThrowawayCluster::Start(QString& problem)
{
    if (ProgramFolder().isEmpty()) {
        problem = QStringLiteral("PostgreSQL's server programs are not installed (scripts/setup installs postgresql)");
        return false;
    }
    if (!folder_.isValid()) {
        problem = QStringLiteral("cannot make a temporary folder for the cluster");
        return false;
    }
    if (!QDir(folder_.path()).mkdir(QStringLiteral("socket"))) {
        problem = QStringLiteral("cannot make the socket folder");
        return false;
    }
    // Both folders are handed over before initdb, which must create "data" inside the cluster
    // folder as the server's user.
    if (!GiveToServerUser(folder_.path(), problem) || !GiveToServerUser(SocketFolder(), problem))
        return false;
    const QString data = folder_.filePath(QStringLiteral("data"));
    // --no-sync skips flushing the new cluster to disk. Trust is only initdb's default, and the
    // rules below replace it.
    if (!RunProgram(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-U"), kSuperuser,
                                               QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                                               QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
                                               QStringLiteral("--no-sync")},
                    problem))
        return false;
    QFile rules(QDir(data).filePath(QStringLiteral("pg_hba.conf")));
    // Truncates the pg_hba.conf that initdb wrote, so only kAccessRules apply.
    if (!rules.open(QIODevice::WriteOnly | QIODevice::Truncate) || rules.write(kAccessRules) < 0) {
        problem = QStringLiteral("cannot write %1").arg(rules.fileName());
        return false;
    }
    rules.close();
    // A certificate for TLS over the loopback, where openssl is there to make one; the key must be
    // the server user's own.
    const QString key = QDir(data).filePath(QStringLiteral("server.key"));
    QString noTls;
    // Any failure here leaves tls_ false and throws away its message: the server then runs without
    // TLS and without a TCP port. The key is set to owner-only access, as PostgreSQL requires for
    // its key file.
    tls_ = MakeCertificate(CertificatePath(), key, noTls) && GiveToServerUser(key, noTls)
           && GiveToServerUser(CertificatePath(), noTls) && QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
    // A port drawn now may be taken before the server takes it: then another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = FreePort();
        if (StartServer(problem))
            return true;
    }
    return false;
}

bool ThrowawayCluster::StartServer(QString& problem)
{
    // The socket in the cluster's own folder, and with TLS the loopback. The disk need not keep up: a crash of
    // the machine would end the test anyway, while a stopped server keeps every commit.
    const QString options = QStringLiteral("-c listen_addresses='%1' -c port=%2 -c unix_socket_directories='%3'"
                                           " -c fsync=off -c full_page_writes=off -c max_connections=40%4")
                                .arg(tls_ ? QStringLiteral("127.0.0.1") : QString())
                                .arg(port_)
                                .arg(SocketFolder(), tls_ ? QStringLiteral(" -c ssl=on") : QString());
    // -w waits until the server accepts connections, for at most 60 seconds.
    running_ = RunProgram(QStringLiteral("pg_ctl"),
                          {QStringLiteral("start"), QStringLiteral("-D"), folder_.filePath(QStringLiteral("data")),
                           QStringLiteral("-l"), folder_.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                           QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"), options},
                          problem);
    // The watcher is started only once, however many restarts follow. If starting it failed, the
    // next successful start tries again.
    if (running_ && !watched_)
        WatchOwner();
    if (!running_) {
        // The server log usually holds the real reason for a failed start.
        QFile log(folder_.filePath(QStringLiteral("server.log")));
        if (log.open(QIODevice::ReadOnly))
            problem += QStringLiteral("\n") + QString::fromUtf8(log.readAll());
    }
    return running_;
}

// Should this program end without its destructor (killed at a test's time-out), a watcher stops
// the server and removes the folder once the program has gone.
void ThrowawayCluster::WatchOwner()
{
    // The trailing space separates this prefix from the pg_ctl path in the script.
    const QString asServerUser = AsRoot() ? QStringLiteral("setpriv --reuid=%1 --regid=nogroup --clear-groups ")
                                                .arg(QString::fromLatin1(kServerUser))
                                          : QString();
    // With pid 4242 the script polls /proc/4242 each second, and once that entry is gone it stops
    // the server and deletes the whole cluster folder.
    const QString script =
        QStringLiteral("while [ -e /proc/%1 ]; do sleep 1; done; %2'%3' stop -D '%4' -m immediate; rm -rf '%5'")
            .arg(QCoreApplication::applicationPid())
            .arg(asServerUser, QDir(ProgramFolder()).filePath(QStringLiteral("pg_ctl")),
                 folder_.filePath(QStringLiteral("data")), folder_.path());
    QProcess watcher;
    watcher.setProgram(QStringLiteral("sh"));
    watcher.setArguments({QStringLiteral("-c"), script});
    // Null standard streams and a detached start keep the watcher from holding any pipe to the
    // test process.
    watcher.setStandardInputFile(QProcess::nullDevice());
    watcher.setStandardOutputFile(QProcess::nullDevice());
    watcher.setStandardErrorFile(QProcess::nullDevice());
    watched_ = watcher.startDetached();
}

bool ThrowawayCluster::StopNow(QString& problem)
{
    // Leaves the data folder and port_ in place so that Restart can start the same cluster again.
    if (!RunProgram(QStringLiteral("pg_ctl"), {QStringLiteral("stop"), QStringLiteral("-D"), folder_.filePath(QStringLiteral("data")),
                                               QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w")},
                    problem))
        return false;
    running_ = false;
    return true;
}

bool ThrowawayCluster::Restart(QString& problem)
{
    // Reuses port_ and tls_ from Start and makes a single attempt, with no fresh port if the old
    // one was taken meanwhile.
    return StartServer(problem);
}

bool ThrowawayCluster::Execute(const QString& database, const QString& sql, QString& problem) const
{
    // Each call opens and closes its own connection as the default user. PQfinish runs even after
    // a failed connect, which libpq requires to free the connection.
    PGconn* connection = PQconnectdb(Connection(database).toUtf8().constData());
    bool done = false;
    if (PQstatus(connection) != CONNECTION_OK) {
        problem = PgMessage(PQerrorMessage(connection));
    } else {
        PGresult* result = PQexec(connection, sql.toUtf8().constData());
        // PGRES_TUPLES_OK is accepted as well, so statements that return rows count as done.
        done = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        if (!done)
            problem = PgMessage(PQresultErrorMessage(result));
        PQclear(result);
    }
    PQfinish(connection);
    return done;
}

QString ThrowawayCluster::Value(const QString& database, const QString& sql, QString& problem) const
{
    PGconn* connection = PQconnectdb(Connection(database).toUtf8().constData());
    QString value;
    if (PQstatus(connection) != CONNECTION_OK) {
        problem = PgMessage(PQerrorMessage(connection));
    } else {
        PGresult* result = PQexec(connection, sql.toUtf8().constData());
        // Anything other than exactly one row with one column fails with "not one value". On
        // failure the returned string is empty and `problem` is set.
        if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1 && PQnfields(result) == 1)
            value = QString::fromUtf8(PQgetvalue(result, 0, 0));
        else
            problem = PQresultStatus(result) == PGRES_TUPLES_OK ? QStringLiteral("not one value")
                                                               : PgMessage(PQresultErrorMessage(result));
        PQclear(result);
    }
    PQfinish(connection);
    return value;
}

bool ThrowawayCluster::CreateDatabase(const QString& name, QString& problem) const
{
    // The quotes keep the name's case and let it hold characters such as dashes. The statement
    // runs in the "postgres" database that initdb creates.
    return Execute(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE \"%1\"").arg(name), problem);
}
