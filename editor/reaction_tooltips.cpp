#include "editor/reaction_tooltips.h"

#include "editor/binding.h"
#include "editor/window_texts.h"
#include "model/field_catalogue.h"
#include "report/report_words.h"

#include <QHash>
#include <QPushButton>

namespace morvel {

void DescribeReactionButtons(QWidget& window, const TSettingsRecord& record)
{
    // The reaction bytes as the record holds them, the users as the fields show them.
    TSettingsRecord shown = record;
    StoreUserNumbers(window, shown);
    TUserNotes names;
    StoreUserNotes(window, names);
    const ReportFields fields(shown, names);
    const ReportUsers users(fields);
    // Names are matched without regard to case, as every lookup of a control by name is.
    QHash<QString, QPushButton*> buttons;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        buttons.insert(button->objectName().toLower(), button);
    for (const FieldInfo& field : FieldCatalogue()) {
        const bool reaction = field.editor == FieldEditor::ReactionDialog;
        if (!reaction && field.editor != FieldEditor::NotificationDialog)
            continue;
        QPushButton* button = buttons.value(QString::fromStdString(field.control).toLower());
        if (button == nullptr)
            continue;
        const std::uint8_t byte = FieldBytes(field, shown, names)[0];
        const QString tip = reaction
                                ? QString::fromUtf8(window_text::kReactionTip).arg(ReactionWords(field, byte))
                                : QString::fromUtf8(window_text::kNotificationTip).arg(NotificationWords(field, byte, users));
        button->setToolTip(tip);
        button->setAccessibleDescription(tip);
    }
}

} // namespace morvel
