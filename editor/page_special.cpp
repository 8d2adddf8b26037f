#include "editor/field_controls.h"
#include "editor/page_builder.h"
#include "editor/page_metrics.h"
#include "editor/pages.h"
#include "fields/utf8_text.h"
#include "model/field_catalogue.h"
#include "model/setting_counts.h"
#include "widgets/limited_edit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <vector>

namespace morvel {

namespace {

// The grid's columns; the Inputs page has columns of the same names at other places.
namespace special_grid {
enum Column { kRowLabel, kReactionButton, kNotifyButton, kSmsText };
}

// The special entries this page shows: the HIJACK input and the Arm/Disarm input.
std::vector<int> SpecialInputs()
{
    std::vector<int> inputs;
    for (int special = 1; special <= kSpecialCount; ++special) {
        if (RequireField("SpecialOutputReaction", special, 1).page == PageTitle(WindowPage::Special))
            inputs.push_back(special);
    }
    return inputs;
}

} // namespace

QWidget* BuildSpecialPage(FieldControls& controls)
{
    using enum special_grid::Column;
    // The reaction buttons are direct children of the page.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(page_metric::kSpecialPageSideMargin, page_metric::kPageTopMargin,
                             page_metric::kSpecialPageSideMargin, page_metric::kPageTopMargin);
    grid->setVerticalSpacing(2);
    const std::vector<int> inputs = SpecialInputs();
    // The column headers are the labels of the first input's fields.
    grid->addWidget(NewHeader(page, Text(RequireField("SpecialOutputReaction", inputs.front(), 1).label)), 0, kReactionButton);
    grid->addWidget(NewHeader(page, Text(RequireField("SpecialNotification", inputs.front(), 1).label)), 0, kNotifyButton);
    grid->addWidget(NewHeader(page, Text(RequireField("SpecialText", inputs.front(), 1).label)), 0, kSmsText);

    int row = 1;
    for (int special : inputs) {
        if (special != inputs.front())
            grid->addWidget(NewSeparator(page), row++, 0, 1, kSmsText + 1);
        for (int edge = 1; edge <= kEdgeCount; ++edge) {
            const FieldInfo& textField = RequireField("SpecialText", special, edge);
            if (edge == 1)
                grid->addWidget(NewLabel(page, Text(textField.row)), row, kRowLabel);
            grid->addWidget(&controls.NewButton(RequireField("SpecialOutputReaction", special, edge), page), row,
                            kReactionButton);
            grid->addWidget(&controls.NewButton(RequireField("SpecialNotification", special, edge), page), row,
                            kNotifyButton);
            auto& text = controls.NewEdit(textField, page);
            // No label of its own: the input, the edge and the column name it.
            NameField(text, {Text(textField.row), Text(textField.edge), Text(textField.label)});
            grid->addWidget(&text, row, kSmsText);
            ++row;
        }
    }
    grid->setColumnStretch(kSmsText, 1);
    grid->setColumnMinimumWidth(kSmsText, page_metric::kSmsTextMinWidth);
    grid->setRowStretch(row, 1);

    // The special entries without controls of their own keep their texts in hidden fields, which
    // carry them from a load to the next store unchanged.
    for (int special = 1; special <= kSpecialCount; ++special) {
        for (int edge = 1; edge <= kEdgeCount; ++edge) {
            if (const FieldInfo& text = RequireField("SpecialText", special, edge); !text.Shown())
                controls.NewEdit(text, page);
        }
    }
    return page;
}

} // namespace morvel
