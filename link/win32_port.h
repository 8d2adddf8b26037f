#pragma once

#include "link/link_interfaces.h"
#include "link/port_descriptions.h"

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

namespace morvel {

// The module's serial port on Windows, on the Win32 serial calls: 115200 baud, 8 data bits, no
// parity, 1 stop bit, no flow control, DTR and RTS held inactive, NUL bytes passed through,
// driver queues of 1024 bytes, read time-outs of 1 ms (interval and total) and write time-outs of
// 100 ms per byte plus 1000 ms, opened exclusively for reading and writing. "COM10" and above
// are opened by their \\.\COM10 form, as every port is.
//
// A thread of the port's own reads the device; the bytes go to the listener on the thread that
// owns the port (the user-interface thread), one reception at a time and never while a listener
// call is still running: whatever arrived meanwhile comes as the next reception. Writes are
// synchronous on the calling thread and return once the bytes have gone out. A device that fails
// (adapter unplugged) closes the port and tells the listener once.
//
// Windows keeps a port to one program by itself; a lock of the port's name keeps it to one open
// within the machine also where the system does not (Wine on a pseudo-terminal).
class Win32ModulePort final : public QObject, public ModulePort {
    Q_OBJECT
public:
    explicit Win32ModulePort(PortLister listPorts, QObject* parent = nullptr);
    ~Win32ModulePort() override;

    void SetListener(PortListener* listener) override;
    PortResult SetPortName(const QString& name) override;
    PortResult Open() override;
    void Close() override;
    void DiscardInput() override;
    bool IsOpen() const override;
    PortResult Write(std::string_view bytes) override;

private:
    PortResult ApplyLineSettings();
    void CloseNow();
    void ReadUntilStopped(std::uint64_t generation);
    void DeliverPending(std::uint64_t generation);
    void OnDeviceFailed(std::uint64_t generation, unsigned long error);

    PortLister listPorts_;
    QString name_;
    PortListener* listener_ = nullptr;
    void* device_ = nullptr;    // HANDLE; null while closed
    void* nameLock_ = nullptr;  // HANDLE of the named mutex held while open
    void* stopReading_ = nullptr; // HANDLE of the event that ends the reading thread
    std::thread reader_;
    std::atomic<std::uint64_t> generation_{0}; // one per open: late news of an earlier open is dropped

    std::mutex pendingMutex_;
    QByteArray pending_;        // read, not yet delivered (guarded by pendingMutex_)
    bool deliveryPosted_ = false; // guarded by pendingMutex_

    bool delivering_ = false;   // inside a listener call
    bool deliverAgain_ = false; // bytes came during a listener call
    bool lost_ = false;         // the device failed; the close is on its way
};

} // namespace morvel
