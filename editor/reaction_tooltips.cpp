/*
 * Sets the tips of the reaction and notification buttons from a copy of the record into which the
 * controls' current values have been stored, together with the user notes taken from the fields.
 * That way the words follow what the pages show now, not only what was last loaded.
 */
#include "editor/reaction_tooltips.h"

#include "editor/binding.h"
#include "editor/field_controls.h"
#include "editor/window_texts.h"
#include "model/field_catalogue.h"
#include "report/report_words.h"

#include <QPushButton>

namespace morvel {

void DescribeReactionButtons(const FieldControls& controls, const TSettingsRecord& record)
{
    // The reaction bytes as the record holds them (a store pass leaves them to their dialogs),
    // the users as the fields show them.
    TSettingsRecord shown = record;
    StoreRecordPass(controls, shown);
    TUserNotes names;
    StoreUserNotes(controls, names);
    const ReportFields fields(shown, names);
    const ReportUsers users(fields);
    for (const FieldInfo* field : controls.Fields()) {
        const bool reaction = field->editor == FieldEditor::ReactionDialog;
        QPushButton* button = controls.FindButton(*field);
        // Skips fields of any other editor, and fields that have no button on the pages.
        if ((!reaction && field->editor != FieldEditor::NotificationDialog) || button == nullptr)
            continue;
        // The first byte of the field's bytes decides the words.
        const std::uint8_t byte = FieldBytes(*field, shown, names)[0];
        const QString tip = reaction
                                ? QString::fromUtf8(window_text::kReactionTip).arg(ReactionWords(*field, byte))
                                : QString::fromUtf8(window_text::kNotificationTip).arg(NotificationWords(*field, byte, users));
        button->setToolTip(tip);
        button->setAccessibleDescription(tip);
    }
}

} // namespace morvel
