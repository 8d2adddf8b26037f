// The Windows build has no PostgreSQL client: it keeps the job history on the computer only, and
// every connection to a shop server says so.
#include "history/shop_server.h"

#include "history/history_texts.h"

namespace morvel::history {

// Holds only the name that Name() hands back; Open here never makes one, so no ShopConnection is
// built on this build.
struct ShopConnection::Wire {
    QString name;
};

ShopConnection::ShopConnection(std::unique_ptr<Wire> wire) : wire_(std::move(wire)) {}

ShopConnection::~ShopConnection() = default;

// Fails at once with Unavailable, whatever the connection string or stop flag, and hands back no
// connection.
std::unique_ptr<ShopConnection> ShopConnection::Open(const QString&, const std::atomic<bool>*, ShopError& error)
{
    error = {ShopError::Kind::Unavailable, QString::fromUtf8(text::kShopUnavailable)};
    return nullptr;
}

const QString& ShopConnection::Name() const
{
    return wire_->name;
}

bool ShopConnection::Encrypted() const
{
    return false;
}

namespace {

ShopError Unavailable()
{
    return {ShopError::Kind::Unavailable, QString::fromUtf8(text::kShopUnavailable)};
}

} // namespace

std::optional<ShopError> ShopConnection::Layout(int&, QString&)
{
    return Unavailable();
}

std::optional<ShopError> ShopConnection::SetUp(int&)
{
    return Unavailable();
}

std::optional<ShopError> ShopConnection::Upload(const QString&, const std::vector<JobRecord>&)
{
    return Unavailable();
}

std::optional<ShopError> ShopConnection::Download(const QString&, qint64, int, std::vector<JobRecord>&, qint64&)
{
    return Unavailable();
}

// Lets callers learn before opening that every call here would fail with Unavailable.
bool ShopServerAvailable()
{
    return false;
}

// With no libpq to parse it, hands the connection text back as it stands.
QString DescribeShopServer(const QString& connection)
{
    return connection;
}

// Nothing here parses the string, so every string counts as carrying none.
bool CarriesPassword(const QString&)
{
    return false;
}

} // namespace morvel::history
