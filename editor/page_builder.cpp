/*
 * Builds the controls that show no field, each with its parent, optional object name and caption,
 * and links captions to fields for screen readers. LabelField and NameField set buddies,
 * accessible names and descriptions on controls made elsewhere.
 */
#include "editor/page_builder.h"

#include "widgets/two_lines.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace morvel {

namespace {

// Sets the object name only when one is given, and returns the same pointer so a new-expression
// can be wrapped directly.
template <typename Control>
Control* Named(Control* control, const char* name)
{
    if (name)
        control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Between the captions of an accessible name: screen readers pause there.
const char* const kCaptionJoint = ", ";

} // namespace

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = Named(new QPushButton(caption, parent), name);
    // Keeps the button from becoming a dialog's default button when it has focus, so Enter does
    // not press it.
    button->setAutoDefault(false);
    return button;
}

QGroupBox* NewGroupBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = Named(new QGroupBox(caption, parent), name);
    // Without it a group inside another group is announced by the outer group's title.
    box->setAccessibleName(caption);
    return box;
}

QLabel* NewLabel(QWidget* parent, const QString& caption, const char* name)
{
    return Named(new QLabel(caption, parent), name);
}

QLabel* NewHeader(QWidget* parent, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    return label;
}

QLabel* NewTwoLineHeader(QWidget* parent, const QString& caption)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    // The shown text is broken for the label's font, while the accessible name keeps the unbroken
    // caption.
    label->setText(OnTwoLines(caption, label->fontMetrics()));
    label->setAccessibleName(caption);
    return label;
}

void LabelField(QLabel& label, QWidget& field, const QLabel* unit)
{
    // The buddy lets the label's mnemonic move focus to the field.
    label.setBuddy(&field);
    // The toolkit looks for a field's buddy among its siblings only.
    if (label.parentWidget() != field.parentWidget())
        field.setAccessibleName(label.text());
    if (unit)
        field.setAccessibleDescription(unit->text());
}

void NameField(QWidget& field, const QStringList& captions)
{
    // Captions are joined with ", ", e.g. {"row", "label"} becomes "row, label".
    field.setAccessibleName(captions.join(QString::fromLatin1(kCaptionJoint)));
}

QFrame* NewSeparator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace morvel
