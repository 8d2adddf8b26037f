/*
 * Works out which shop server the command line uses: the environment variable takes precedence,
 * then the INI file. The source is always filled in so messages can say where the setting came
 * from, and an absent file is not an error but yields an empty connection.
 */
#include "history/shop_config.h"

#include "fields/utf8_text.h"
#include "history/history_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace morvel::history {

namespace {

} // namespace

QString ShopConfigPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("morvel/morvel.conf"));
}

std::optional<ShopError> CommandLineShop(ShopSetting& setting)
{
    // A variable that holds only whitespace counts as unset, so the file is consulted.
    const QString variable = qEnvironmentVariable(kShopVariable).trimmed();
    if (!variable.isEmpty()) {
        setting = {variable, QString::fromLatin1(kShopVariable)};
        return std::nullopt;
    }
    const QString path = ShopConfigPath();
    // The file's path is recorded as the source before its existence is checked, so "no server"
    // still names the file.
    setting = {{}, QDir::toNativeSeparators(path)};
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return ShopError{ShopError::Kind::BadSetting,
                         Text(text::kShopBadSetting).arg(setting.source, QStringLiteral("the file cannot be read"))};
    // An unquoted value with commas (several hosts) comes back as a list.
    const QVariant value = file.value(QStringLiteral("shop/server"));
    // For example, an unquoted server = host1,host2 comes back as a list and is joined again into
    // "host1,host2".
    setting.connection = (value.metaType().id() == QMetaType::QStringList ? value.toStringList().join(u',')
                                                                             : value.toString())
                             .trimmed();
    // A connection string that carries a password is refused even though it was read.
    if (CarriesPassword(setting.connection))
        return ShopError{ShopError::Kind::BadSetting, Text(text::kShopPasswordInFile).arg(setting.source)};
    return std::nullopt;
}

} // namespace morvel::history
