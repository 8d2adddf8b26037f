#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A job as the databases hold it, column by column, to copy it between the history and the shop
// server without decoding anything: times as the history writes them, the settings compressed.
namespace morvel::history {

struct JobRecord {
    qint64 rowId = 0; // in this history; 0 for a job that comes from the server
    QString uuid;
    QString kind;
    QString outcome;
    QString message;
    QString startedAt; // UTC, "2025-03-01T09:15:00.250Z"
    std::optional<QString> endedAt;
    QString port;
    QString adapter;
    QString adapterSerial;
    QString tool;
    QString toolVersion;
    QString host;
    QString user;
    QString fileName;
    QString firstName;
    QString firstNumber;
    std::optional<QString> batchId;
    std::optional<int> batchRow;
    std::optional<QString> batchMeta; // a JSON object
    std::optional<QByteArray> sent;   // compressed, as the history keeps them
    std::optional<QByteArray> readBack;
    QString differences; // a JSON array
    std::optional<QString> deletedAt;
    bool operator==(const JobRecord&) const = default;
};

} // namespace morvel::history
