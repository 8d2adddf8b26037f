#pragma once

#include "history/job_record.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// A connection to the shop's server: the PostgreSQL database that holds the merged history of
// every workstation of a shop. It speaks libpq, which reads the connection string or service name
// as every PostgreSQL program does (~/.pgpass, pg_service.conf, sslmode). The Windows build has
// no server; its connection says so.
namespace morvel::history {

struct ShopError {
    enum class Kind {
        NotConfigured, // no server is given
        Unavailable,   // this build has no shop server
        BadSetting,    // the connection string cannot be read, or carries a password where none belongs
        Unreachable,   // no connection: the host is down, the network is away, no answer in time
        LoginRefused,  // the server refused the user or the password
        NoPassword,    // the server asks for a password and none was found
        NotSetUp,      // the database holds no shop history yet
        Older,         // its tables are of an earlier layout
        Newer,         // they are of a layout a newer version wrote
        Foreign,       // it holds tables of that name that are not a shop history
        Lost,          // the connection broke off
        Failed,        // the server refused a statement
        Stopped,       // the sync was asked to stop
        History,       // the workstation's own history failed
    };
    Kind kind;
    QString message; // what happened and what to do
};

class ShopConnection {
public:
    // Connects to the server `connection` names. When `stop` is given, its turning true ends a
    // wait at once (checked several times a second), here and in every later call.
    static std::unique_ptr<ShopConnection> Open(const QString& connection, const std::atomic<bool>* stop,
                                                ShopError& error);
    ~ShopConnection();
    ShopConnection(const ShopConnection&) = delete;
    ShopConnection& operator=(const ShopConnection&) = delete;

    // The server as messages name it: "morvel@shop-server:5432/morvel".
    const QString& Name() const;
    // Whether the connection is encrypted (TLS, as the connection string's sslmode asked).
    bool Encrypted() const;

    // The layout of the server's tables and the server's id; version 0 when it has none yet.
    std::optional<ShopError> Layout(int& version, QString& serverId);
    // Creates the tables in a database without them, or takes older ones to the current layout;
    // `from` receives the layout found (0: none).
    std::optional<ShopError> SetUp(int& from);
    // Adds the jobs the server lacks and the deleted marks it lacks, in one transaction.
    std::optional<ShopError> Upload(const QString& workstation, const std::vector<JobRecord>& jobs);
    // Up to `limit` changes after `after` that other workstations made, oldest first; `next`
    // receives the place to read on from.
    std::optional<ShopError> Download(const QString& workstation, qint64 after, int limit,
                                      std::vector<JobRecord>& jobs, qint64& next);

private:
    struct Wire;
    explicit ShopConnection(std::unique_ptr<Wire> wire);
    std::unique_ptr<Wire> wire_;
};

// Whether this build can reach a shop server at all (the Windows build cannot).
bool ShopServerAvailable();

// What a connection string names, for messages: user, host, port and database, or the service;
// never a password. The text itself when it cannot be read.
QString DescribeShopServer(const QString& connection);

// Whether the connection string carries a password.
bool CarriesPassword(const QString& connection);

} // namespace morvel::history
