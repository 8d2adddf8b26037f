/*
 * Builds the Outputs tab sheet, with the two outputs' group boxes side by side and, below them,
 * the group of output confirmations. Every control of a settings field is made through
 * FieldControls from the catalogue entry that RequireField finds by name and index, so the
 * catalogue supplies the group titles, labels and row captions and decides which special entries
 * land on this page. The controls are made in the order the operator tabs through them, and the
 * labels, which take no focus, come after. Only then are they placed on the grids.
 */
#include "editor/field_controls.h"
#include "editor/page_builder.h"
#include "editor/page_metrics.h"
#include "editor/pages.h"
#include "fields/utf8_text.h"
#include "model/field_catalogue.h"
#include "model/setting_counts.h"
#include "widgets/limited_edit.h"
#include "widgets/spin_edit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace morvel {

namespace {

// One output's group: its option for SMS control with the two codes it governs, its option for
// the automatic switch-off with the time it governs. Each option's box stands in front of the
// fields it governs.
QGroupBox* BuildOutputGroup(FieldControls& controls, QWidget* page, const char* boxName, int output)
{
    // "Flags" is a single field shared by all option bits. Each check box below works on one bit
    // of it: the mask of the governor of the field that the option controls.
    const FieldInfo& flags = RequireField("Flags");
    const FieldInfo& enableCodeField = RequireField("EnableCode", output);
    const FieldInfo& disableCodeField = RequireField("DisableCode", output);
    const FieldInfo& offTimerField = RequireField("OutputOffTime", output);
    // The group's title is the first group name of the off-time field.
    auto* box = NewGroupBox(page, boxName, Text(offTimerField.groups.front()));
    // Made before the codes so that focus reaches the option before the fields it governs.
    auto& smsFlag = controls.NewBox(flags, enableCodeField.Governor()->mask, box);
    auto& enableCode = controls.NewEdit(enableCodeField, box);
    auto& disableCode = controls.NewEdit(disableCodeField, box);
    auto& timeFlag = controls.NewBox(flags, offTimerField.Governor()->mask, box);
    auto& offTimer = controls.NewSpinEdit(offTimerField, box);
    enableCode.setFixedWidth(page_metric::kTwoCharacterFieldWidth);
    disableCode.setFixedWidth(page_metric::kTwoCharacterFieldWidth);

    auto& enableLabel = controls.NewLabel(enableCodeField, box);
    auto& disableLabel = controls.NewLabel(disableCodeField, box);
    auto& timeLabel = controls.NewLabel(offTimerField, box);
    auto& unitLabel = controls.NewUnit(offTimerField, box);
    // Each caption is tied to its control; the off time also passes its unit label.
    LabelField(enableLabel, enableCode);
    LabelField(disableLabel, disableCode);
    LabelField(timeLabel, offTimer, &unitLabel);

    // Row 0 holds the SMS option across all three columns, rows 1–2 the codes, row 3 the timer
    // option, and row 4 the off time with its unit in column 2. Stretching column 2 and the empty
    // row 5 takes up spare space, so the controls stay packed at the top left.
    auto* grid = Compact(new QGridLayout(box));
    grid->addWidget(&smsFlag, 0, 0, 1, 3);
    grid->addWidget(&enableLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(&enableCode, 1, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(&disableLabel, 2, 0, Qt::AlignRight);
    grid->addWidget(&disableCode, 2, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(&timeFlag, 3, 0, 1, 3);
    grid->addWidget(&timeLabel, 4, 0, Qt::AlignRight);
    grid->addWidget(&offTimer, 4, 1);
    grid->addWidget(&unitLabel, 4, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
    return box;
}

// The output confirmations: the special entries the catalogue places on this page. The buttons
// are direct children of the group box.
QGroupBox* BuildConfirmationGroup(FieldControls& controls, QWidget* page)
{
    // Collects the special entries whose first-edge notification field the catalogue puts on the
    // Outputs page.
    std::vector<int> confirmations;
    for (int special = 1; special <= kSpecialCount; ++special) {
        if (RequireField("SpecialNotification", special, 1).page == PageTitle(WindowPage::Outputs))
            confirmations.push_back(special);
    }
    // The catalogue must put at least one special entry on this page, because the group's title
    // and both column headers come from the first one.
    const FieldInfo& first = RequireField("SpecialNotification", confirmations.front(), 1);
    auto* box = NewGroupBox(page, "GroupBox11", Text(first.groups.front()));
    auto* grid = Compact(new QGridLayout(box));
    grid->setVerticalSpacing(2);
    const QString textHeader = Text(RequireField("SpecialText", confirmations.front(), 1).label);
    grid->addWidget(NewHeader(box, Text(first.label)), 0, 1);
    grid->addWidget(NewHeader(box, textHeader), 0, 2);
    int row = 1;
    for (int special : confirmations) {
        const QString rowCaption = Text(RequireField("SpecialNotification", special, 1).row);
        // The entry's caption spans two grid rows in column 0, beside its edge rows.
        grid->addWidget(NewLabel(box, rowCaption), row, 0, 2, 1);
        // Each edge gets a row of its own, with its button in column 1 and its text in column 2.
        // For example, two confirmations with two edges each fill rows 1 to 4 under header row 0.
        for (int edge = 1; edge <= kEdgeCount; ++edge) {
            auto& button = controls.NewButton(RequireField("SpecialNotification", special, edge), box);
            grid->addWidget(&button, row, 1);
            auto& text = controls.NewEdit(RequireField("SpecialText", special, edge), box);
            // No label of its own: the output, the button in front and the column name it.
            NameField(text, {rowCaption, button.text(), textHeader});
            grid->addWidget(&text, row, 2);
            ++row;
        }
    }
    grid->setColumnStretch(2, 1);
    // The text column takes all extra width but never shrinks below the minimum SMS text width.
    grid->setColumnMinimumWidth(2, page_metric::kSmsTextMinWidth);
    return box;
}

} // namespace

QWidget* BuildOutputsPage(FieldControls& controls)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet5"));
    // Building order sets focus order: output 1, then output 2, then the confirmations.
    auto* output1 = BuildOutputGroup(controls, page, "GroupBox4", 1);
    auto* output2 = BuildOutputGroup(controls, page, "GroupBox5", 2);
    auto* confirmations = BuildConfirmationGroup(controls, page);

    auto* outputs = new QHBoxLayout;
    outputs->addWidget(output1);
    outputs->addWidget(output2);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(page_metric::kOutputsPageSideMargin, page_metric::kPageTopMargin,
                               page_metric::kOutputsPageSideMargin, page_metric::kPageTopMargin);
    column->addLayout(outputs);
    column->addWidget(confirmations);
    // The trailing stretch keeps the groups at the top when the page is taller than they need.
    column->addStretch();
    return page;
}

} // namespace morvel
