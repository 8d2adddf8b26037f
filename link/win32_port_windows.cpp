/*
 * Implements the Windows port on overlapped Win32 handles. Open takes a machine-wide named mutex
 * for the port name, opens the device exclusively, applies line settings and time-outs, purges old
 * input and starts a reader thread tagged with a fresh generation. The reader appends bytes to
 * pending_ under pendingMutex_ and posts at most one queued DeliverPending at a time to the
 * owner's thread, which passes the bytes to the listener. A read error posts OnDeviceFailed
 * instead, which reports once and queues a CloseNow. CloseNow increments the generation first, so
 * queued work of the closed open is dropped, then stops and joins the reader before it releases
 * the handles.
 */
#include "link/win32_port.h"

#include "link/link_texts.h"
#include "link/open_failure_hint.h"

#include <QMetaObject>

#include <windows.h>

namespace morvel {

namespace {

constexpr DWORD kBaudRate = 115200;
constexpr DWORD kQueueSize = 1024;
// With an interval of 1 ms, a total multiplier of 0 and a total constant of 1 ms, a read returns
// about 1 ms after it starts with whatever has arrived, so the reader loop comes back often to
// check the stop event.
constexpr DWORD kReadIntervalMs = 1;
constexpr DWORD kReadTotalMultiplierMs = 0;
constexpr DWORD kReadTotalConstantMs = 1;
// The driver ends a write after the per-byte time times the byte count plus the constant: a
// 10-byte write is allowed 100 * 10 + 1000 = 2000 ms.
constexpr DWORD kWriteTimePerByteMs = 100;
constexpr DWORD kWriteTimeConstantMs = 1000;
// A write the driver does not end by its own time-out is given up this much later.
constexpr DWORD kWriteGraceMs = 1000;
// A chunk as large as the driver's receive queue lets one read take everything the queue can hold.
constexpr DWORD kReadChunk = kQueueSize;
// Aborts pending reads and writes and empties both driver queues.
constexpr DWORD kPurgeAll = PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR;

HANDLE Handle(void* handle)
{
    return static_cast<HANDLE>(handle);
}

// The message is the text followed by the error-code suffix, whose placeholder is filled with the
// number; the hint is empty unless the caller gives one.
PortResult Failure(const char* what, DWORD errorNumber, QString hint = {})
{
    return {QString::fromUtf8(what) + QString::fromUtf8(texts::kErrorCodeSuffix).arg(errorNumber), std::move(hint)};
}

// A lock in the machine's name space for one port name, whatever case it is typed in.
std::wstring LockName(const QString& portName)
{
    // Upper case makes "com3" and "COM3" share one lock. Backslashes are replaced because the
    // kernel reads a backslash in an object name as a namespace separator: "\\.\COM3" becomes
    // "__._COM3".
    QString name = portName.toUpper();
    name.replace(u'\\', u'_');
    return L"Local\\org.morvel.loader.port." + name.toStdWString();
}

// An overlapped operation's event, closed on every path.
class Overlapped {
public:
    // A manual-reset event that starts unsignalled. If creation fails, hEvent stays null and the
    // destructor skips it.
    Overlapped() { operation.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~Overlapped()
    {
        if (operation.hEvent != nullptr)
            CloseHandle(operation.hEvent);
    }
    Overlapped(const Overlapped&) = delete;
    Overlapped& operator=(const Overlapped&) = delete;
    OVERLAPPED operation{};
};

// A read that ends by the port's read time-out has read what there was: Windows reports it as a
// success with fewer bytes, Wine as ERROR_TIMEOUT.
bool IsTimeOut(DWORD error)
{
    return error == ERROR_TIMEOUT || error == WAIT_TIMEOUT;
}

} // namespace

Win32ModulePort::Win32ModulePort(PortLister listPorts, QObject* parent)
    : QObject(parent)
    , listPorts_(std::move(listPorts))
{
}

Win32ModulePort::~Win32ModulePort()
{
    // The listener is dropped before the close, so the port no longer refers to it once it is
    // destroyed.
    listener_ = nullptr;
    CloseNow();
}

void Win32ModulePort::SetListener(PortListener* listener)
{
    listener_ = listener;
}

PortResult Win32ModulePort::SetPortName(const QString& name)
{
    // The same name leaves the port as it is, open or closed.
    if (name == name_)
        return {};
    const bool wasOpen = device_ != nullptr;
    if (wasOpen)
        CloseNow();
    name_ = name;
    // A port that was open is reopened under the new name; if the reopen fails, the port stays
    // closed and the failure is returned.
    if (wasOpen)
        return Open();
    return {};
}

PortResult Win32ModulePort::Open()
{
    if (IsOpen())
        return {};
    // A port whose device failed still holds its handles (IsOpen is false once lost_ is set); they
    // are released here before the new open.
    CloseNow();
    const auto refused = [this](DWORD error) {
        return Failure(texts::kUnableToOpen, error, OpenFailureHint(name_, int(error), listPorts_));
    };
    if (name_.isEmpty())
        return refused(ERROR_FILE_NOT_FOUND);

    // CreateMutexW reports an existing mutex only through the last error, so the error is cleared
    // first to make the check below depend on this call alone.
    SetLastError(ERROR_SUCCESS);
    const HANDLE lock = CreateMutexW(nullptr, FALSE, LockName(name_).c_str());
    if (lock == nullptr)
        return refused(GetLastError());
    // The mutex already exists, so another open of this name holds it somewhere on the machine. It
    // is reported as access denied, the same error Windows gives for a busy port, so the hint
    // reads the same in both cases.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(lock);
        return refused(ERROR_ACCESS_DENIED); // what Windows says of a port another program holds
    }
    const std::wstring path = DevicePath(name_).toStdWString();
    // Share mode 0 opens the device exclusively. The overlapped flag lets the reader wait on its
    // read and the stop event together, and lets a stuck write be cancelled.
    const HANDLE device = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OVERLAPPED, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        CloseHandle(lock);
        return refused(error);
    }
    // Both handles are stored before the settings are applied, because ApplyLineSettings reads
    // device_ and because a failure is cleaned up by CloseNow, which releases both.
    device_ = device;
    nameLock_ = lock;
    if (const PortResult applied = ApplyLineSettings(); !applied.ok()) {
        CloseNow();
        return applied;
    }
    // Input that waited in the driver before this open belongs to nobody.
    PurgeComm(device, kPurgeAll);
    {
        const std::lock_guard<std::mutex> guard(pendingMutex_);
        pending_.clear();
        // deliveryPosted_ is reset so that the first reception of this open posts a delivery.
        deliveryPosted_ = false;
    }
    lost_ = false;
    stopReading_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The new generation is captured by value, so the reader and everything it posts carry the
    // open they belong to.
    const std::uint64_t generation = ++generation_;
    reader_ = std::thread([this, generation] { ReadUntilStopped(generation); });
    return {};
}

PortResult Win32ModulePort::ApplyLineSettings()
{
    const HANDLE device = Handle(device_);
    if (!SetupComm(device, kQueueSize, kQueueSize))
        return Failure(texts::kSetupCommFailed, GetLastError());
    DCB line{};
    line.DCBlength = sizeof line;
    // The current state is read first, so the fields not set below keep the driver's values.
    if (!GetCommState(device, &line))
        return Failure(texts::kSetCommStateFailed, GetLastError());
    line.BaudRate = kBaudRate;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDtrControl = DTR_CONTROL_DISABLE;
    line.fRtsControl = RTS_CONTROL_DISABLE;
    line.fDsrSensitivity = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fErrorChar = FALSE;
    line.fNull = FALSE; // NUL bytes are data
    // With abort-on-error off, a line error does not stop reads and writes until the error is
    // cleared.
    line.fAbortOnError = FALSE;
    if (!SetCommState(device, &line))
        return Failure(texts::kSetCommStateFailed, GetLastError());
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = kReadIntervalMs;
    timeouts.ReadTotalTimeoutMultiplier = kReadTotalMultiplierMs;
    timeouts.ReadTotalTimeoutConstant = kReadTotalConstantMs;
    timeouts.WriteTotalTimeoutMultiplier = kWriteTimePerByteMs;
    timeouts.WriteTotalTimeoutConstant = kWriteTimeConstantMs;
    if (!SetCommTimeouts(device, &timeouts))
        return Failure(texts::kSetCommTimeoutsFailed, GetLastError());
    return {};
}

void Win32ModulePort::Close()
{
    CloseNow();
}

void Win32ModulePort::CloseNow()
{
    // Incremented first: deliveries and failures already queued for this open, and bytes the
    // reader is about to append, then see a different generation and are dropped.
    ++generation_;
    if (reader_.joinable()) {
        // The reader checks the stop event after each read and while it waits, so it returns and
        // the join ends. The handles are closed only after the join, because the reader still uses
        // them until then.
        SetEvent(Handle(stopReading_));
        reader_.join();
    }
    if (stopReading_ != nullptr) {
        CloseHandle(Handle(stopReading_));
        stopReading_ = nullptr;
    }
    if (device_ != nullptr) {
        PurgeComm(Handle(device_), kPurgeAll);
        CloseHandle(Handle(device_));
        device_ = nullptr;
    }
    if (nameLock_ != nullptr) {
        CloseHandle(Handle(nameLock_));
        nameLock_ = nullptr;
    }
    // deliveryPosted_ is left as it is here; Open resets it.
    const std::lock_guard<std::mutex> guard(pendingMutex_);
    pending_.clear();
    lost_ = false;
}

void Win32ModulePort::DiscardInput()
{
    if (device_ == nullptr)
        return;
    // The driver's receive queue is emptied first, then bytes already read but not yet delivered.
    PurgeComm(Handle(device_), PURGE_RXCLEAR);
    const std::lock_guard<std::mutex> guard(pendingMutex_);
    pending_.clear();
}

bool Win32ModulePort::IsOpen() const
{
    // A failed device counts as closed at once, even though its handles remain until the queued
    // close runs. Writes are refused and deliveries dropped in that time.
    return device_ != nullptr && !lost_;
}

PortResult Win32ModulePort::Write(std::string_view bytes)
{
    if (!IsOpen())
        return Failure(texts::kWriteFailed, ERROR_INVALID_HANDLE);
    if (bytes.empty())
        return {};
    const HANDLE device = Handle(device_);
    Overlapped write;
    DWORD written = 0;
    // On an overlapped handle the write may complete at once, with written already set, or return
    // ERROR_IO_PENDING.
    if (!WriteFile(device, bytes.data(), DWORD(bytes.size()), &written, &write.operation)) {
        DWORD error = GetLastError();
        if (error != ERROR_IO_PENDING)
            return Failure(texts::kWriteFailed, error);
        // The driver's own limit plus a grace period: 4 bytes give 1000 + 400 + 1000 = 2400 ms.
        const DWORD limit = kWriteTimeConstantMs + kWriteTimePerByteMs * DWORD(bytes.size()) + kWriteGraceMs;
        if (WaitForSingleObject(write.operation.hEvent, limit) != WAIT_OBJECT_0) {
            CancelIoEx(device, &write.operation);
            // After the cancel, the code waits for the write to finish, because the OVERLAPPED and
            // its event live on this stack frame and must not be freed while the I/O is still
            // running.
            GetOverlappedResult(device, &write.operation, &written, TRUE);
            return Failure(texts::kWriteFailed, ERROR_TIMEOUT);
        }
        if (!GetOverlappedResult(device, &write.operation, &written, FALSE))
            return Failure(texts::kWriteFailed, GetLastError());
    }
    // A driver time-out ends a write with fewer bytes written; that is reported as a time-out.
    if (written != bytes.size())
        return Failure(texts::kWriteFailed, ERROR_TIMEOUT);
    return {};
}

// On the reading thread: reads until told to stop or the device fails. Each read ends by the
// port's 1 ms time-outs with what has arrived, which is queued for the owner's thread.
void Win32ModulePort::ReadUntilStopped(std::uint64_t generation)
{
    // The handles are read once. They stay valid until CloseNow's join returns, since CloseNow
    // closes them only afterwards.
    const HANDLE device = Handle(device_);
    const HANDLE stop = Handle(stopReading_);
    Overlapped read;
    char buffer[kReadChunk];
    for (;;) {
        ResetEvent(read.operation.hEvent);
        DWORD got = 0;
        DWORD error = 0;
        if (!ReadFile(device, buffer, sizeof buffer, &got, &read.operation)) {
            error = GetLastError();
            if (error == ERROR_IO_PENDING) {
                const HANDLE waitFor[] = {read.operation.hEvent, stop};
                // Anything other than the read's event (the stop event or a failed wait) cancels
                // the read and waits for it, so the buffer and the OVERLAPPED outlive the I/O.
                if (WaitForMultipleObjects(2, waitFor, FALSE, INFINITE) != WAIT_OBJECT_0) {
                    CancelIoEx(device, &read.operation);
                    GetOverlappedResult(device, &read.operation, &got, TRUE);
                    return;
                }
                error = GetOverlappedResult(device, &read.operation, &got, FALSE) ? 0 : GetLastError();
            }
        }
        // The stop event is checked after every read, including one that completed at once, so a
        // stop drops the bytes of that read.
        if (WaitForSingleObject(stop, 0) == WAIT_OBJECT_0)
            return;
        // A real device error is handed to the owner's thread with this open's generation, and the
        // reader ends.
        if (error != 0 && !IsTimeOut(error)) {
            QMetaObject::invokeMethod(this, [this, generation, error] { OnDeviceFailed(generation, error); },
                                      Qt::QueuedConnection);
            return;
        }
        // A read that found nothing waits a moment (or until told to stop), so that a driver that
        // answers at once cannot make the thread spin.
        if (got == 0) {
            if (WaitForSingleObject(stop, kReadIntervalMs) == WAIT_OBJECT_0)
                return;
            continue;
        }
        const std::lock_guard<std::mutex> guard(pendingMutex_);
        // Bytes from a reader whose open has already been closed are dropped under the lock, so
        // they never reach the pending bytes of a later open.
        if (generation != generation_)
            return;
        pending_.append(buffer, qsizetype(got));
        // Only one delivery is queued at a time; later reads only append to pending_ until that
        // delivery takes them.
        if (!deliveryPosted_) {
            deliveryPosted_ = true;
            QMetaObject::invokeMethod(this, [this, generation] { DeliverPending(generation); }, Qt::QueuedConnection);
        }
    }
}

void Win32ModulePort::DeliverPending(std::uint64_t generation)
{
    // A delivery can run while the listener is still in its call only through an event loop nested
    // in that call. It only marks that another delivery is due. deliveryPosted_ stays set, so the
    // reader queues nothing more, and the repost below collects the bytes.
    if (delivering_) {
        deliverAgain_ = true;
        return;
    }
    QByteArray bytes;
    {
        const std::lock_guard<std::mutex> guard(pendingMutex_);
        // The flag is cleared before the bytes are taken, so bytes that arrive after the swap
        // queue a new delivery.
        deliveryPosted_ = false;
        if (generation != generation_)
            return;
        // The swap takes every pending byte and leaves pending_ empty.
        bytes.swap(pending_);
    }
    // Bytes of a lost port, or bytes with no listener to take them, are dropped, not kept for
    // later.
    if (bytes.isEmpty() || listener_ == nullptr || !IsOpen())
        return;
    delivering_ = true;
    listener_->OnReception(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    delivering_ = false;
    if (deliverAgain_) {
        deliverAgain_ = false;
        // The repost carries the current generation, so if the port was closed during the listener
        // call, the repost drops the bytes.
        const std::uint64_t now = generation_;
        QMetaObject::invokeMethod(this, [this, now] { DeliverPending(now); }, Qt::QueuedConnection);
    }
}

void Win32ModulePort::OnDeviceFailed(std::uint64_t generation, unsigned long error)
{
    // Drops a failure of an earlier open, of a port already closed, or one already reported.
    if (generation != generation_ || device_ == nullptr || lost_)
        return;
    // Set before the listener is told, so IsOpen is already false during OnPortLost and writes
    // from the listener fail.
    lost_ = true;
    const PortResult failure = Failure(texts::kPortLost, DWORD(error));
    if (listener_ != nullptr)
        listener_->OnPortLost(failure.error);
    // The close is queued, not run during the report. If the port has been reopened by the time it
    // runs, Open has already bumped the generation and reset lost_, so the check skips the close.
    QMetaObject::invokeMethod(
        this, [this, generation] { if (lost_ && generation == generation_) CloseNow(); }, Qt::QueuedConnection);
}

} // namespace morvel
