#pragma once

#include "editor/field_controls.h"
#include "editor/message_boxes.h"
#include "widgets/control_lookup.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <vector>

namespace morvel::test {

// Records the boxes instead of showing them, and where the focus stood while each was open.
class RecordingBoxes final : public MessageBoxes {
public:
    struct Shown {
        QString caption;
        QString text;
    };
    void Show(QWidget*, const QString& caption, const QString& text, const QString& = {}) override
    {
        shown.push_back({caption, text});
    }
    // The rules ask nothing; a question would be a fault of theirs.
    bool Ask(QWidget*, const QString& caption, const QString& text, const QString& = {}) override
    {
        shown.push_back({caption, text});
        return false;
    }
    std::vector<Shown> shown;
};

// A stand-in for the main window: its five pages side by side, with every control the rules,
// interlocks and binding touch, but without the window's shell, menu and link.
class ControlTree {
public:
    ControlTree();
    ~ControlTree();

    QWidget& window() { return *window_; }
    FieldControls& controls() { return controls_; }

    template <typename Control>
    Control& Get(const QString& name)
    {
        Control* control = FindControl<Control>(*window_, name);
        if (!control)
            throw std::logic_error("no control " + name.toStdString());
        return *control;
    }

    // Binds the interlocks and the entry rules (with recording boxes) and fills the presets.
    void WireUp();
    // Shows the window and makes it active, which focus changes need.
    bool ShowActive();

    RecordingBoxes boxes;

private:
    FieldControls controls_;
    std::unique_ptr<QWidget> window_;
};

} // namespace morvel::test
