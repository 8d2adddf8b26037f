#include "editor/entry_rules.h"

#include "editor/field_controls.h"
#include "editor/message_boxes.h"
#include "model/field_catalogue.h"
#include "widgets/bring_into_view.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <optional>
#include <utility>
#include <vector>

namespace morvel {

namespace {

// Characters as a key-press handler sees them.
constexpr QChar kNoKey = QChar(0);
constexpr QChar kBackspace = QChar(8);
constexpr QChar kTab = QChar(9);
constexpr QChar kEnter = QChar(13);
constexpr QChar kPasteControl = QChar(0x16); // what Ctrl+V types; Copy and Cut are refused alike
constexpr QChar kNoMarker = QChar(u'$'); // a sign marker that bars its own sign
constexpr QChar kPlus = QChar(u'+');
constexpr QChar kMinus = QChar(u'-');
constexpr QChar kSpace = QChar(u' ');
constexpr int kLastSignCaret = 1; // a sign may stand before the first or the second character

const char* const kWarningCaption = "Uwaga";
// What the check on leaving says of a PIN (the SIM PIN, the SMS access code) and of an output code.
const char* const kPinLengthMessage = "Kod pin musi mieć 4 znaki.";
const char* const kCodeLengthMessage = "Sms sterujący musi mieć formę dwóch znaków";

int CaretOf(const QLineEdit& field)
{
    return field.hasSelectedText() ? field.selectionStart() : field.cursorPosition();
}

// The character a key press types, as a key-press handler receives it; nothing for keys that
// type no character (arrows, Delete, Home), which the rules leave alone. The clipboard and other
// Ctrl shortcuts type control characters, so the filter refuses them.
std::optional<QChar> TypedCharacter(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kEnter;
    case Qt::Key_Backspace:
        return kBackspace;
    case Qt::Key_Delete:
        // Deletes without typing, although X11 gives the key the text DEL (0x7F).
        return std::nullopt;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab moves the focus before it could type anything: passing through a field must
        // not act on it (the user-1 rule would clear a number that holds a blank).
        return std::nullopt;
    default:
        break;
    }
    if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut)
        || event.matches(QKeySequence::Copy))
        return kPasteControl;
    const bool control = (event.modifiers() & Qt::ControlModifier)
                         && !(event.modifiers() & Qt::AltModifier);
    if (control && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return QChar(event.key() - Qt::Key_A + 1); // Ctrl+A is 1, Ctrl+Z is 26
    if (event.text().isEmpty())
        return std::nullopt;
    return event.text().at(0);
}

// A field's text and caret while a rule decides on one typed character.
struct Typing {
    QString text;
    int caret;
};

// Decides on one character typed into the field; may change the text first (a phone number
// clears a text that holds a blank). Returns the character or null, as FilterKey does.
using CharacterRule = QChar (*)(Typing&, QChar);

// The digits and one sign, "+" or "-", near the front.
QChar PhoneNumberRule(Typing& typing, QChar key)
{
    // A number with a blank came from a file or the module; typing starts it afresh.
    if (!typing.text.isEmpty() && typing.text.contains(kSpace)) {
        typing.text.clear();
        typing.caret = 0;
    }
    return FilterKey(typing.text, typing.caret, key, kPlus, kMinus);
}

// The digits only: '$' as both markers bars both signs.
QChar DigitsRule(Typing& typing, QChar key)
{
    return FilterKey(typing.text, typing.caret, key, kNoMarker, kNoMarker);
}

// The rule for the characters a field takes; none for a field that takes any.
CharacterRule RuleFor(TextCharacters characters)
{
    switch (characters) {
    case TextCharacters::Digits:
        return &DigitsRule;
    case TextCharacters::PhoneNumber:
        return &PhoneNumberRule;
    case TextCharacters::Any:
        break;
    }
    return nullptr;
}

// What an edit replaced: `removed` characters at `at` gave way to `inserted`.
struct Change {
    qsizetype at;
    qsizetype removed;
    QString inserted;
};

Change Difference(const QString& before, const QString& after)
{
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return {prefix, before.size() - prefix - suffix, after.mid(prefix, after.size() - prefix - suffix)};
}

// The text an edit leaves when each character it put in is typed through the rule in turn.
Typing Retype(const QString& before, const QString& after, CharacterRule rule)
{
    const Change change = Difference(before, after);
    Typing typing{QString(before).remove(change.at, change.removed), static_cast<int>(change.at)};
    for (QChar character : change.inserted) {
        if (!rule(typing, character).isNull())
            typing.text.insert(typing.caret++, character);
    }
    return typing;
}

// The field may have been left for another page (a tab, a page switch): its own page comes back
// to the front, so that the operator sees the field the message is about and types into it.
bool WarnAndRefocus(QLineEdit& field, QWidget& window, MessageBoxes& boxes, const char* message)
{
    BringIntoView(field);
    boxes.Show(&window, QString::fromUtf8(kWarningCaption), QString::fromUtf8(message));
    field.setFocus(Qt::OtherFocusReason);
    return true;
}

// Moves the focus to the control after `field` in the window's focus order, as Tab does (the key
// rules let Tab pass untouched).
void FocusNextControl(QLineEdit& field)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&field, &tab);
}

// Enter moves the focus on; any other key goes to the field's character rule.
QChar KeyPress(QLineEdit& field, QChar key, CharacterRule rule)
{
    if (key == kEnter) {
        FocusNextControl(field);
        return kNoKey;
    }
    Typing typing{field.text(), CaretOf(field)};
    const QChar result = rule(typing, key);
    if (typing.text != field.text())
        field.setText(typing.text);
    return result;
}

// A PIN or a code must be typed whole: a text shorter than the field's required length, but not
// empty, is refused with a message (an output code's or a PIN's) when the operator leaves it.
bool LengthCheckOnExit(QLineEdit& edit, const FieldInfo& field, QWidget& window, MessageBoxes& boxes)
{
    const qsizetype length = edit.text().size();
    if (length < 1 || std::size_t(length) >= field.requiredLength)
        return false;
    const char* message = field.kind == FieldKind::Code ? kCodeLengthMessage : kPinLengthMessage;
    return WarnAndRefocus(edit, window, boxes, message);
}

// Runs a character rule on the key presses of one field and eats the keys it discards. Text put
// in by other means (a paste from the context menu, a drop) passes the same rule afterwards, one
// character after the other, so a PIN never takes letters by the back door.
class KeyRuleFilter final : public QObject {
public:
    KeyRuleFilter(QLineEdit& field, CharacterRule rule)
        : QObject(&field), field_(field), rule_(rule), lastText_(field.text())
    {
        field.installEventFilter(this);
        // textEdited comes before textChanged, so lastText_ still holds the text before the edit.
        connect(&field, &QLineEdit::textEdited, this, &KeyRuleFilter::RecheckEdit);
        connect(&field, &QLineEdit::textChanged, this, [this](const QString& text) { lastText_ = text; });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &field_ || event->type() != QEvent::KeyPress)
            return false;
        const std::optional<QChar> typed = TypedCharacter(*static_cast<QKeyEvent*>(event));
        if (!typed)
            return false;
        return KeyPress(field_, *typed, rule_).isNull();
    }

private:
    // Runs once the edit has finished, so that the field is not rewritten in the middle of it.
    void RecheckEdit(const QString& after)
    {
        QTimer::singleShot(0, this, [this, before = lastText_, after] {
            if (field_.text() != after)
                return;
            const Typing typing = Retype(before, after, rule_);
            if (typing.text != after) {
                field_.setText(typing.text);
                field_.setCursorPosition(typing.caret);
            }
        });
    }

    QLineEdit& field_;
    CharacterRule rule_;
    QString lastText_;
};

// The check made when the operator leaves a field: on failure a "Uwaga" box, and true.
using ExitCheck = bool (*)(QLineEdit&, const FieldInfo&, QWidget&, MessageBoxes&);

// Runs the exit checks of the window's fields when the focus moves from one control of the window
// to another. The check runs once that move has finished, so that the modal box does not open in
// the middle of a focus change. While a check puts the focus back, the control that had just got
// it is left without its own check: otherwise two wrong fields would send the focus back and forth.
class ExitChecks final : public QObject {
public:
    ExitChecks(QWidget& window, MessageBoxes& boxes)
        : QObject(&window), window_(window), boxes_(boxes) {}

    void Watch(QLineEdit& field, const FieldInfo& info, ExitCheck check)
    {
        checks_.push_back({&field, &info, check});
        field.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusOut || returningFocus_)
            return false;
        if (!IsMoveWithinWindow(static_cast<QFocusEvent*>(event)->reason()))
            return false;
        for (const Watched& entry : checks_) {
            if (entry.field == watched) {
                QTimer::singleShot(0, entry.field, [this, field = QPointer<QLineEdit>(entry.field), entry] {
                    if (field)
                        Run(*field, *entry.info, entry.check);
                });
            }
        }
        return false;
    }

private:
    static bool IsMoveWithinWindow(Qt::FocusReason reason)
    {
        // Opening a menu or switching to another window (the message box among them) is no exit.
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
               && reason != Qt::MenuBarFocusReason;
    }

    void Run(QLineEdit& field, const FieldInfo& info, ExitCheck check)
    {
        returningFocus_ = true;
        check(field, info, window_, boxes_);
        returningFocus_ = false;
    }

    struct Watched {
        QLineEdit* field;
        const FieldInfo* info;
        ExitCheck check;
    };

    QWidget& window_;
    MessageBoxes& boxes_;
    std::vector<Watched> checks_;
    bool returningFocus_ = false;
};

} // namespace

QChar FilterKey(const QString& text, int caret, QChar key, QChar plusMarker, QChar minusMarker)
{
    if (key == kBackspace || key == kTab || (key >= u'0' && key <= u'9'))
        return key;
    if (key != kPlus && key != kMinus)
        return kNoKey;
    if (text.contains(minusMarker) || text.contains(plusMarker))
        return kNoKey;
    if (caret > kLastSignCaret)
        return kNoKey;
    if (plusMarker == kNoMarker && key == kPlus)
        return kNoKey;
    if (minusMarker == kNoMarker && key == kMinus)
        return kNoKey;
    return key;
}

void FillSmsCentres(QComboBox& centres)
{
    for (const SmsCentrePreset& preset : kSmsCentrePresets)
        centres.addItem(QString::fromUtf8(preset.entry), QString::fromUtf8(preset.number));
    centres.addItem(QString::fromUtf8(kOwnSmsCentreEntry));
    centres.setCurrentIndex(0);
}

void CBcentrumChange(FieldControls& controls)
{
    const QComboBox& centres = controls.SmsCentres();
    QLineEdit& number = controls.Edit(RequireField("SmsCentre"));
    // In an editable list the typed text may name no entry although an entry is still current.
    const int chosen = centres.isEditable() ? centres.findText(centres.currentText(), Qt::MatchExactly)
                                            : centres.currentIndex();
    if (chosen < 0)
        return;
    if (chosen == kOwnSmsCentreIndex)
        number.clear();
    else
        number.setText(centres.itemData(chosen).toString());
}

void InstallEntryRules(FieldControls& controls, QWidget& window, MessageBoxes& boxes)
{
    auto* exits = new ExitChecks(window, boxes);
    for (const FieldInfo* field : controls.Fields()) {
        if (field->editor != FieldEditor::Edit)
            continue;
        QLineEdit& edit = controls.Edit(*field);
        if (const CharacterRule rule = RuleFor(field->characters))
            new KeyRuleFilter(edit, rule);
        if (field->requiredLength > 0)
            exits->Watch(edit, *field, &LengthCheckOnExit);
    }

    QComboBox& centres = controls.SmsCentres();
    QObject::connect(&centres, &QComboBox::activated, &window, [&controls] { CBcentrumChange(controls); });
    if (QLineEdit* typed = centres.lineEdit())
        QObject::connect(typed, &QLineEdit::textEdited, &window, [&controls] { CBcentrumChange(controls); });
}

} // namespace morvel
