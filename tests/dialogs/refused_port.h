#pragma once

// A port the window is refused as an installer's user is: a pseudo-terminal given to root and
// the group dialout with mode 0660, which the window opens as the user "nobody". Only root can
// give the device away and open it as another user.

#include "link/link_interfaces.h"

#include <QString>

#include <optional>

namespace morvel::screenshots {

// The pseudo-terminal, given to root:dialout 0660; closed with the object.
class DialoutDevice {
public:
    DialoutDevice();
    ~DialoutDevice();
    DialoutDevice(const DialoutDevice&) = delete;
    DialoutDevice& operator=(const DialoutDevice&) = delete;

    // Empty when it could not be made; whyNot() then says why.
    const QString& path() const { return path_; }
    const QString& whyNot() const { return whyNot_; }

private:
    int master_ = -1;
    QString path_;
    QString whyNot_;
};

// Passes everything to `port`; while refusing, names and opens the port as the user "nobody"
// (effective user and group, no supplementary groups) and as root again right after.
class PortOpenedAsNobody final : public ModulePort {
public:
    explicit PortOpenedAsNobody(ModulePort& port) : port_(port) {}

    // Whether the next opens run as "nobody"; false with the reason when this process cannot.
    bool SetRefusing(bool refusing, QString* whyNot = nullptr);

    void SetListener(PortListener* listener) override { port_.SetListener(listener); }
    PortResult SetPortName(const QString& name) override;
    PortResult Open() override;
    void Close() override { port_.Close(); }
    void DiscardInput() override { port_.DiscardInput(); }
    bool IsOpen() const override { return port_.IsOpen(); }
    PortResult Write(std::string_view bytes) override { return port_.Write(bytes); }

private:
    template <typename Call>
    PortResult AsNobody(Call call);

    ModulePort& port_;
    std::optional<unsigned> nobodyUid_, nobodyGid_;
};

} // namespace morvel::screenshots
