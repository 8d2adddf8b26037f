#include "dialogs/reaction_openers.h"

#include "dialogs/notification_dialog.h"
#include "dialogs/output_reaction_dialog.h"
#include "dialogs/reaction_texts.h"
#include "model/field_catalogue.h"
#include "model/record_offsets.h"

#include <QCheckBox>

#include <stdexcept>
#include <string>

namespace morvel {

namespace {

namespace ro = record_offset;

// The field the button of that name opens `editor` for.
const FieldInfo& ButtonField(const QString& buttonName, FieldEditor editor)
{
    const std::string name = buttonName.toStdString();
    const FieldInfo* field = FieldOfControl(name);
    if (!field || field->editor != editor || QString::fromStdString(field->control).compare(buttonName, Qt::CaseInsensitive) != 0)
        throw std::invalid_argument("No button of this dialog is named \"" + name + "\"");
    return *field;
}

bool OnPage(const FieldInfo& field, WindowPage page)
{
    return field.page == PageTitle(page);
}

// Shows the dialog modally and, on OK only, writes the dialog's byte into the record.
template <typename Dialog>
bool ShowAndStore(Dialog& dialog, std::uint8_t& byte)
{
    if (dialog.exec() != QDialog::Accepted)
        return false;
    byte = dialog.ByteToStore();
    return true;
}

void SetUpUserRows(TFConfigWorkWeRe& dialog, const UserFields& users, const QString& fallback)
{
    for (int user = 1; user <= kUserCount; ++user) {
        const UserFieldTexts& fields = users[static_cast<std::size_t>(user - 1)];
        // Only a field with no character at all is empty; blanks count as typed.
        const QString caption = fields.name.isEmpty() ? fallback + QString::number(user) : fields.name;
        dialog.SetUserRow(user, caption, !fields.number.isEmpty());
    }
}

QString OutputReactionTitle(const FieldInfo& field)
{
    if (OnPage(field, WindowPage::Inputs))
        return reaction_text::kInputReactionTitle.arg(field.number).arg(field.edgeNumber);
    const QString& title =
        field.number == ro::kSpecialArmDisarm ? reaction_text::kArmDisarmReactionTitle : reaction_text::kHijackReactionTitle;
    return title.arg(field.edgeNumber);
}

QString NotificationTitle(const FieldInfo& field)
{
    if (OnPage(field, WindowPage::Inputs))
        return reaction_text::kInputNotificationTitle.arg(field.number).arg(field.edgeNumber);
    QString title = reaction_text::kEdgeNotificationTitle.arg(field.edgeNumber);
    if (OnPage(field, WindowPage::Outputs)) // special entries 1 and 2 are outputs 1 and 2
        return title + reaction_text::kOutputNotification.arg(field.number);
    return title + (field.number == ro::kSpecialArmDisarm ? reaction_text::kArmDisarmNotification
                                                          : reaction_text::kHijackNotification);
}

} // namespace

bool OpenOutputReaction(TFconfigNumberWeRe& dialog, TSettingsRecord& record, const QString& buttonName)
{
    const FieldInfo& field = ButtonField(buttonName, FieldEditor::ReactionDialog);
    std::uint8_t& byte = record.bytes[field.offset];

    dialog.setWindowTitle(OutputReactionTitle(field));
    // The boxes of the bits the dialog offers show; the others hold their loaded ticks unseen
    // (the Arm/Disarm input's second edge has its bit 0 in the main window's exit-time box).
    for (const FieldBit& box : DialogBoxes(FieldKind::OutputReaction)) {
        const FieldBit* bit = field.Bit(box.mask);
        QCheckBox& shown = dialog.Box(box.mask);
        shown.setText(QString::fromStdString(box.label));
        shown.setVisible(bit->offered && bit->page.empty());
    }
    dialog.LoadByte(byte);
    return ShowAndStore(dialog, byte);
}

bool OpenNotification(TFConfigWorkWeRe& dialog, TSettingsRecord& record, const QString& buttonName,
                      const UserFields& users)
{
    const FieldInfo& field = ButtonField(buttonName, FieldEditor::NotificationDialog);
    std::uint8_t& byte = record.bytes[field.offset];

    dialog.SetClipColumnVisible(field.Bit(ro::NotifyClipBit(1))->offered);
    dialog.setWindowTitle(NotificationTitle(field));
    dialog.LoadByte(byte);
    SetUpUserRows(dialog, users,
                  OnPage(field, WindowPage::Inputs) ? reaction_text::kInputUserFallback : reaction_text::kSpecialUserFallback);
    return ShowAndStore(dialog, byte);
}

} // namespace morvel
