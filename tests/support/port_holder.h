#pragma once

#include "test_support.h"

#include <QProcess>
#include <QString>

#include <chrono>

namespace morvel {

// A second process that opens a port and keeps it open until the holder goes, as another
// program on the port would. Needs PORT_HELPER, the path of tests/link/port_helper.
class PortHolder {
public:
    explicit PortHolder(const QString& path)
    {
        process_.start(QStringLiteral(PORT_HELPER), {QStringLiteral("hold"), path});
        holding_ = process_.waitForStarted()
                   && ProcessEventsUntil([&] { return process_.canReadLine(); }, std::chrono::seconds(10))
                   && process_.readLine().trimmed() == QByteArray("held");
    }
    ~PortHolder() { Release(); }
    PortHolder(const PortHolder&) = delete;
    PortHolder& operator=(const PortHolder&) = delete;

    // The port is open in the other process.
    bool Holding() const { return holding_; }
    qint64 Pid() const { return process_.processId(); }
    void Release()
    {
        process_.closeWriteChannel();
        process_.waitForFinished();
    }

private:
    QProcess process_;
    bool holding_ = false;
};

} // namespace morvel
