/*
 * Creates the window's controls for the catalogue's fields and keeps maps from each field, and
 * from each field and bit mask, to its control, so that other code reaches a control through its
 * field. Each New method builds the control from the field's entry and hands it to Register or
 * RegisterBox. These reject a second control for the same field or bit, add the field to the
 * creation-order list once, and forward the control's change signal as FieldChanged. Load and
 * Store switch on the field's kind to turn bytes into control state and back. The edit, spin and
 * memo lookups they use throw std::logic_error when the field has no such control, while a bit
 * without a box is skipped.
 */
#include "editor/field_controls.h"

#include "editor/ansi_text.h"
#include "fields/utf8_text.h"
#include "model/short_string.h"
#include "widgets/limited_edit.h"
#include "widgets/notes_memo.h"
#include "widgets/spin_edit.h"
#include "widgets/wheel_guard.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace morvel {

namespace {

// Memo lines break with CR LF in the notes block and with '\n' in the control.
const QString kStoredLineBreak = QStringLiteral("\r\n");
const QString kShownLineBreak = QStringLiteral("\n");

const char* const kSmsCentresName = "CBcentrum";

// Every failed lookup ends here, so a missing or wrongly typed control surfaces as
// std::logic_error naming the field rather than as a null dereference.
[[noreturn]] void Missing(const FieldInfo& field, const char* what)
{
    throw std::logic_error("The window has no " + std::string(what) + " for the field " + field.name);
}

template <typename Control>
Control& As(QWidget* control, const FieldInfo& field, const char* what)
{
    // qobject_cast yields null when the control is of another class, so asking for the memo of a
    // field that got an edit throws instead of returning a wrongly typed reference.
    auto* typed = qobject_cast<Control*>(control);
    if (!typed)
        Missing(field, what);
    return *typed;
}

// The memo's text as the notes block holds it: the very bytes it was loaded from while the
// operator has not changed it, otherwise its text with CR LF between the lines. The raw text
// keeps every character as typed (plain text would turn a no-break space into a blank).
std::string StoredNotes(const NotesMemo& memo)
{
    // Returning the loaded bytes unchanged means a memo the operator never touched is stored
    // exactly as it was read, with no round trip through text conversion.
    if (std::optional<std::string> unedited = memo.UneditedBytes())
        return *unedited;
    QString text = memo.document()->toRawText();
    // toRawText separates blocks with U+2029 and may hold U+2028 line breaks; both become CR LF,
    // the break the notes block uses.
    text.replace(QChar::ParagraphSeparator, kStoredLineBreak);
    text.replace(QChar::LineSeparator, kStoredLineBreak);
    return TextToAnsi(text);
}

// The field's bits from bit 0 up, the order in which a load sets their boxes.
std::vector<const FieldBit*> BitsUpward(const FieldInfo& field)
{
    std::vector<const FieldBit*> bits;
    for (const FieldBit& bit : field.bits)
        bits.push_back(&bit);
    // Ordering by mask value puts a mask of 0x01 before 0x04, so Load ticks the boxes from the
    // lowest bit up.
    std::sort(bits.begin(), bits.end(), [](const FieldBit* a, const FieldBit* b) { return a->mask < b->mask; });
    return bits;
}

} // namespace

FieldControls::FieldControls(QObject* parent)
    : QObject(parent)
{
}

FieldControls::~FieldControls() = default;

LimitedEdit& FieldControls::NewEdit(const FieldInfo& field, QWidget* parent)
{
    auto* edit = new LimitedEdit(field.maxLength, parent);
    edit->setObjectName(Text(field.control));
    Register(field, *edit);
    if (!field.Shown())
        edit->hide();
    return *edit;
}

NotesMemo& FieldControls::NewMemo(const FieldInfo& field, QWidget* parent)
{
    auto* memo = new NotesMemo(field.maxLength, parent);
    memo->setObjectName(Text(field.control));
    // Tab moves the focus on instead of inserting a tab character, so the memo keeps to the page's
    // focus order.
    memo->setTabChangesFocus(true);
    Register(field, *memo);
    return *memo;
}

SpinEdit& FieldControls::NewSpinEdit(const FieldInfo& field, QWidget* parent)
{
    auto* spin = new SpinEdit(field.minimum, field.maximum, parent);
    spin->setObjectName(Text(field.control));
    spin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // as wide as its digits
    Register(field, *spin);
    return *spin;
}

QPushButton& FieldControls::NewButton(const FieldInfo& field, QWidget* parent)
{
    auto* button = new QPushButton(Text(field.buttonCaption), parent);
    button->setObjectName(Text(field.control));
    button->setAutoDefault(false);
    Register(field, *button);
    return *button;
}

QLabel& FieldControls::NewLabel(const FieldInfo& field, QWidget* parent)
{
    return NewCaption(field, field.label, field.labelControl, parent);
}

QLabel& FieldControls::NewUnit(const FieldInfo& field, QWidget* parent)
{
    return NewCaption(field, field.unit, field.unitControl, parent);
}

// A label of the field; one with a name goes grey with the field's control.
QLabel& FieldControls::NewCaption(const FieldInfo& field, const std::string& text, const std::string& name,
                                  QWidget* parent)
{
    // Only a named label is listed for greying; an unnamed one is plain text. Appending lets a
    // field's label and unit both be listed.
    auto* label = new QLabel(Text(text), parent);
    if (!name.empty()) {
        label->setObjectName(Text(name));
        greyedLabels_[&field].push_back(label);
    }
    return *label;
}

QComboBox& FieldControls::NewSmsCentres(QWidget* parent)
{
    auto* centres = new QComboBox(parent);
    centres->setObjectName(QString::fromLatin1(kSmsCentresName));
    // Editable so that the operator can type a centre; NoInsert keeps typed text from becoming a
    // new entry in the list.
    centres->setEditable(true);
    centres->setInsertPolicy(QComboBox::NoInsert);
    WheelOnlyWhenFocused(*centres); // a stray wheel would replace the SMS centre number
    // Kept for SmsCentres(); a second call would replace the pointer with the newer combo box.
    smsCentres_ = centres;
    return *centres;
}

void FieldControls::Register(const FieldInfo& field, QWidget& control)
{
    // emplace reports false when the field already has a control, which is treated as a fault of
    // the page.
    if (!controls_.emplace(&field, &control).second)
        throw std::logic_error("The field " + field.name + " has two controls");
    // A linear search keeps fields_ free of duplicates in creation order; a field with several
    // boxes appears once.
    if (std::find(fields_.begin(), fields_.end(), &field) == fields_.end())
        fields_.push_back(&field);
    // The lambda holds the field by reference, so the FieldInfo must outlive its controls. A push
    // button matches none of the branches below and never raises FieldChanged.
    const auto changed = [this, &field] { emit FieldChanged(field); };
    if (auto* spin = qobject_cast<SpinEdit*>(&control))
        connect(spin, &QSpinBox::textChanged, this, changed);
    else if (auto* edit = qobject_cast<QLineEdit*>(&control))
        connect(edit, &QLineEdit::textChanged, this, changed);
    else if (auto* memo = qobject_cast<NotesMemo*>(&control))
        connect(memo, &QPlainTextEdit::textChanged, this, changed);
}

void FieldControls::RegisterBox(const FieldInfo& field, std::uint8_t mask, QCheckBox& box)
{
    // Throws when the mask is not one of the field's bits or its bit has no control name.
    const FieldBit& bit = BitOf(field, mask);
    box.setObjectName(Text(bit.control));
    if (!boxes_.emplace(std::pair(&field, mask), &box).second)
        throw std::logic_error("The bit " + bit.meaning + " of " + field.name + " has two boxes");
    if (std::find(fields_.begin(), fields_.end(), &field) == fields_.end())
        fields_.push_back(&field);
    // A bit with no page still gets a registered box, hidden, so Load and Store carry its value.
    if (bit.page.empty())
        box.hide();
    // toggled also fires on setChecked from code, so a load raises FieldChanged for every box it
    // changes.
    connect(&box, &QCheckBox::toggled, this, [this, &field] { emit FieldChanged(field); });
}

const FieldBit& FieldControls::BitOf(const FieldInfo& field, std::uint8_t mask)
{
    const FieldBit* bit = field.Bit(mask);
    if (!bit || bit->control.empty())
        throw std::logic_error("The field " + field.name + " has no box for the bit " + std::to_string(mask));
    return *bit;
}

QWidget& FieldControls::Control(const FieldInfo& field) const
{
    const auto found = controls_.find(&field);
    if (found == controls_.end())
        Missing(field, "control");
    return *found->second;
}

QLineEdit& FieldControls::Edit(const FieldInfo& field) const
{
    return As<QLineEdit>(&Control(field), field, "edit");
}

SpinEdit& FieldControls::Spin(const FieldInfo& field) const
{
    return As<SpinEdit>(&Control(field), field, "spin edit");
}

NotesMemo& FieldControls::Memo(const FieldInfo& field) const
{
    return As<NotesMemo>(&Control(field), field, "memo");
}

QPushButton& FieldControls::Button(const FieldInfo& field) const
{
    return As<QPushButton>(&Control(field), field, "button");
}

QPushButton* FieldControls::FindButton(const FieldInfo& field) const
{
    const auto found = controls_.find(&field);
    // Null also when the field's control is something other than a push button.
    return found == controls_.end() ? nullptr : qobject_cast<QPushButton*>(found->second);
}

QCheckBox* FieldControls::FindBox(const FieldInfo& field, std::uint8_t mask) const
{
    const auto found = boxes_.find({&field, mask});
    return found == boxes_.end() ? nullptr : found->second;
}

QCheckBox& FieldControls::Box(const FieldInfo& field, std::uint8_t mask) const
{
    QCheckBox* box = FindBox(field, mask);
    if (!box)
        Missing(field, "box");
    return *box;
}

QComboBox& FieldControls::SmsCentres() const
{
    if (!smsCentres_)
        throw std::logic_error("The window has no SMS-centre presets");
    return *smsCentres_;
}

std::vector<QLabel*> FieldControls::GreyedLabels(const FieldInfo& field) const
{
    const auto found = greyedLabels_.find(&field);
    // Returns a copy; a field without named labels gives an empty vector.
    return found == greyedLabels_.end() ? std::vector<QLabel*>{} : found->second;
}

void FieldControls::Load(const FieldInfo& field, std::span<const std::uint8_t> bytes)
{
    switch (field.kind) {
    case FieldKind::Byte:
        // Reads only bytes[0]; the span must hold at least one byte.
        Spin(field).SetValue(bytes[0]);
        break;
    case FieldKind::ShortString: {
        std::string value = ShortStringValue(bytes.data(), field.capacity);
        if (field.editor == FieldEditor::Memo) {
            QString text = AnsiToText(value);
            // The notes block breaks lines with CR LF; the control shows '\n'. ShowLoaded also
            // receives the original bytes, so StoredNotes can give them back unedited.
            text.replace(kStoredLineBreak, kShownLineBreak);
            Memo(field).ShowLoaded(text, std::move(value));
        } else {
            Edit(field).setText(AnsiToText(value));
        }
        break;
    }
    case FieldKind::Code: {
        // A code shows only when none of its bytes is zero; for example, the bytes '1' and 0 show
        // an empty edit.
        const bool set = std::none_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
        Edit(field).setText(set ? AnsiToText(std::string(bytes.begin(), bytes.end())) : QString());
        break;
    }
    case FieldKind::Flags:
    case FieldKind::OutputReaction:
    case FieldKind::Notification:
        for (const FieldBit* bit : BitsUpward(field)) {
            // Bits with no box in this window are left untouched.
            if (QCheckBox* box = FindBox(field, bit->mask))
                box->setChecked(bytes[0] & bit->mask);
        }
        break;
    case FieldKind::Reserved:
        break;
    }
}

void FieldControls::Store(const FieldInfo& field, std::span<std::uint8_t> bytes) const
{
    switch (field.kind) {
    case FieldKind::Byte:
        // A number typed beyond the range is taken as the bound it exceeds, also while the field
        // still has the focus: the byte never wraps around.
        bytes[0] = static_cast<std::uint8_t>(Spin(field).Value());
        break;
    case FieldKind::ShortString: {
        const std::string text = field.editor == FieldEditor::Memo ? StoredNotes(Memo(field)) : TextToAnsi(Edit(field).text());
        // The text is written into the field's capacity through ShortString.
        ShortString(bytes.data(), field.capacity).assign(text);
        break;
    }
    case FieldKind::Code: {
        // A code is all its characters or none.
        const QString text = Edit(field).text();
        // Only text exactly as long as the field is converted. With two bytes, "12" stores '1' and
        // '2', while "1" stores two zeros.
        const std::string code = text.size() == qsizetype(bytes.size()) ? TextToAnsi(text) : std::string();
        // Also catches a conversion that changes the length: such a code is stored as all zeros.
        const bool complete = code.size() == bytes.size();
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = complete ? static_cast<std::uint8_t>(code[i]) : 0;
        break;
    }
    case FieldKind::Flags:
    case FieldKind::OutputReaction:
    case FieldKind::Notification: {
        // A CheckBoxes field starts from 0, so bits without a box end up cleared. Other editors
        // start from the current byte, so bits the field's dialog set survive.
        std::uint8_t value = field.editor == FieldEditor::CheckBoxes ? 0 : bytes[0];
        for (const FieldBit& bit : field.bits) {
            if (const QCheckBox* box = FindBox(field, bit.mask)) {
                // Each boxed bit is set or cleared to match its box, so the order of field.bits
                // does not matter.
                if (box->isChecked())
                    value |= bit.mask;
                else
                    value &= static_cast<std::uint8_t>(~bit.mask);
            }
        }
        bytes[0] = value;
        break;
    }
    case FieldKind::Reserved:
        break;
    }
}

} // namespace morvel
