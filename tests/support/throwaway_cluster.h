#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A PostgreSQL cluster of its own for one test program or benchmark: `initdb` into a temporary
// folder, and a server that listens on a Unix socket in that folder (and, where openssl can make it
// a certificate, with TLS on a free port of the loopback), so that test runs of this and other
// work trees on the same machine never meet. PostgreSQL refuses to
// run as root: under root (as in CI) the folder is given to the user "nobody" and the programs run
// as that user. The cluster's user "morvel" is its superuser; logins of the role "locked" need a
// password (scram-sha-256), every other login over the socket is trusted. Stopped and removed
// when the object goes.
class ThrowawayCluster {
public:
    ThrowawayCluster();
    ~ThrowawayCluster();
    ThrowawayCluster(const ThrowawayCluster&) = delete;
    ThrowawayCluster& operator=(const ThrowawayCluster&) = delete;

    // The folder of initdb and pg_ctl; empty when PostgreSQL's server is not installed.
    static QString ProgramFolder();

    // Creates the cluster and starts its server; false with the reason when it cannot.
    bool Start(QString& problem);
    // Stops the server at once, as a power cut would (pg_ctl stop -m immediate).
    bool StopNow(QString& problem);
    // Starts it again after StopNow.
    bool Restart(QString& problem);

    // The folder of the server's socket, the host of a connection string.
    QString SocketFolder() const;
    // A connection string for `database` as `user` ("morvel", the superuser, unless given).
    QString Connection(const QString& database, const QString& user = QStringLiteral("morvel")) const;
    // Whether the server takes TLS connections on the loopback (it takes no others there).
    bool Tls() const { return tls_; }
    // A connection string to "localhost" over TCP, with `ssl` (libpq's sslmode and the like) added.
    QString TlsConnection(const QString& database, const QString& ssl) const;
    // The server's certificate, self-signed for "localhost": the root to check it against.
    QString CertificatePath() const;
    // A new self-signed certificate for "localhost" and its key.
    static bool MakeCertificate(const QString& certificate, const QString& key, QString& problem);
    // Runs `sql` (several statements may follow each other) in `database` as the superuser;
    // false with the server's message when it fails.
    bool Execute(const QString& database, const QString& sql, QString& problem) const;
    // Runs a query of one value and returns it as text; empty, with `problem`, when it fails.
    QString Value(const QString& database, const QString& sql, QString& problem) const;
    // A new empty database; false with the reason when it cannot be made.
    bool CreateDatabase(const QString& name, QString& problem) const;

private:
    bool RunProgram(const QString& program, const QStringList& arguments, QString& problem) const;
    bool StartServer(QString& problem);
    void WatchOwner();

    QTemporaryDir folder_;
    bool running_ = false;
    bool watched_ = false;
    bool tls_ = false;
    int port_ = 0;
};
