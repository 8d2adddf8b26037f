#pragma once

#include "model/field_catalogue.h"

#include <QCheckBox>
#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace morvel {

class LimitedEdit;
class NotesMemo;
class SpinEdit;

// The window's controls of the catalogue's fields. A page creates each control here at the spot
// where it places it, so that the order of creation, which is the focus order, stays with the
// page; the control takes its object name, its kind, its caption and its length limit or range
// from the field's entry. The binding, the rules and the interlocks then reach a control through
// its field, and values move between a control and the field's bytes by the field's kind.
class FieldControls final : public QObject {
    Q_OBJECT
public:
    explicit FieldControls(QObject* parent = nullptr);
    ~FieldControls() override;

    // The field's control. A field the window does not show gets a hidden one, which carries its
    // value from a load to the next store.
    LimitedEdit& NewEdit(const FieldInfo& field, QWidget* parent);
    NotesMemo& NewMemo(const FieldInfo& field, QWidget* parent);
    SpinEdit& NewSpinEdit(const FieldInfo& field, QWidget* parent);
    // The button that opens the field's dialog, with its caption.
    QPushButton& NewButton(const FieldInfo& field, QWidget* parent);
    // The box of one bit of the field, with its caption; hidden when the bit is not shown.
    template <typename Box = QCheckBox>
    Box& NewBox(const FieldInfo& field, std::uint8_t mask, QWidget* parent);
    // The field's label and the unit behind it, named where an option greys them.
    QLabel& NewLabel(const FieldInfo& field, QWidget* parent);
    QLabel& NewUnit(const FieldInfo& field, QWidget* parent);
    // The SMS-centre presets in front of the SMS centre's number. They belong to no field: they
    // only fill the number in.
    QComboBox& NewSmsCentres(QWidget* parent);

    // The controls made above; a field or bit without one is a fault of the program and throws
    // std::logic_error.
    QWidget& Control(const FieldInfo& field) const;
    QLineEdit& Edit(const FieldInfo& field) const;
    SpinEdit& Spin(const FieldInfo& field) const;
    NotesMemo& Memo(const FieldInfo& field) const;
    QPushButton& Button(const FieldInfo& field) const;
    QCheckBox& Box(const FieldInfo& field, std::uint8_t mask) const;
    QComboBox& SmsCentres() const;
    // The box of the bit, or null where the window has none.
    QCheckBox* FindBox(const FieldInfo& field, std::uint8_t mask) const;
    // The field's dialog button, or null where the field has none (a reaction byte with only a box).
    QPushButton* FindButton(const FieldInfo& field) const;
    // The labels an option greys together with the field's control.
    std::vector<QLabel*> GreyedLabels(const FieldInfo& field) const;
    // The fields with a control or a box here, in the order their controls were made.
    const std::vector<const FieldInfo*>& Fields() const { return fields_; }

    // Shows the field's bytes in its control: a number in its spin edit, a text in its edit or
    // memo, a code when both its characters are set, each bit in its box (bit by bit from bit 0,
    // so that every box's rule runs as it changes).
    void Load(const FieldInfo& field, std::span<const std::uint8_t> bytes);
    // Writes the control back into the field's bytes: a spin edit's value, a text cut to the
    // capacity (its stale tail stays), a code of exactly two characters or none, and each boxed
    // bit. A byte whose bits are all the window's (the flag bytes) gets the bits without a box
    // cleared; in any other byte they stay as the field's dialog left them.
    void Store(const FieldInfo& field, std::span<std::uint8_t> bytes) const;

signals:
    // A control of the field changed, by the operator or by the program (a load included):
    // text typed, a value stepped, a box ticked.
    void FieldChanged(const FieldInfo& field);

private:
    QLabel& NewCaption(const FieldInfo& field, const std::string& text, const std::string& name, QWidget* parent);
    void Register(const FieldInfo& field, QWidget& control);
    void RegisterBox(const FieldInfo& field, std::uint8_t mask, QCheckBox& box);
    static const FieldBit& BitOf(const FieldInfo& field, std::uint8_t mask);

    std::vector<const FieldInfo*> fields_;
    std::map<const FieldInfo*, QWidget*> controls_;
    std::map<std::pair<const FieldInfo*, std::uint8_t>, QCheckBox*> boxes_;
    std::map<const FieldInfo*, std::vector<QLabel*>> greyedLabels_;
    QComboBox* smsCentres_ = nullptr;
};

template <typename Box>
Box& FieldControls::NewBox(const FieldInfo& field, std::uint8_t mask, QWidget* parent)
{
    auto* box = new Box(QString::fromStdString(BitOf(field, mask).label), parent);
    RegisterBox(field, mask, *box);
    return *box;
}

} // namespace morvel
