#pragma once

#include "history/shop_server.h"

#include <QString>

#include <optional>

// Where the command line finds its shop server: the environment variable MORVEL_SHOP, or else
// "server" under [shop] in morvel.conf in the user's configuration folder
// (~/.config/morvel/morvel.conf). Either holds a libpq connection string or service name; a
// password belongs in ~/.pgpass or pg_service.conf, and the file is refused when it holds one.
namespace morvel::history {

inline constexpr char kShopVariable[] = "MORVEL_SHOP";

struct ShopSetting {
    QString connection; // empty: no server set
    QString source;     // where it was found: "MORVEL_SHOP" or the file's path
};

// The file's path, whether or not it exists.
QString ShopConfigPath();

// The server the command line syncs with; an empty connection when none is set.
std::optional<ShopError> CommandLineShop(ShopSetting& setting);

} // namespace morvel::history
