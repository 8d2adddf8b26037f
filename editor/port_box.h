#pragma once

#include "link/port_descriptions.h"

#include <QComboBox>

namespace morvel {

// The port box CBcom: an editable combo box of port names. Each entry shows the adapter's
// description, maker and serial number beside its name (and as its tool tip); the box's text,
// which a run opens, stays the bare name. The list is read again each time the drop-down
// opens, so an adapter plugged in after start-up appears; what the box holds is kept. The box's
// own tip holds its whole text, and the box widens for a long name when the window has room.
class PortBox final : public QComboBox {
    Q_OBJECT
public:
    PortBox(PortLister listPorts, QWidget* parent = nullptr);

    // Start-up: the sorted ports, the first one selected; without ports the box is empty.
    void FillAndSelectFirst();
    // The same, but `preferred` selected when it is among the ports, or put into the box when
    // it is a device path that exists (a port typed by the operator); the first port otherwise.
    void FillAndSelect(const QString& preferred);
    // `base` pixels wide, and up to `room` more while the name in the box needs them.
    void FitWidth(int base, int room);
    // The ports as they are now, keeping the text the box holds (a typed path stays).
    void Refresh();

    void showPopup() override;

private:
    void AddPorts();
    void FollowText(const QString& text);

    PortLister listPorts_;
    int base_ = 0;
    int room_ = 0;
};

} // namespace morvel
