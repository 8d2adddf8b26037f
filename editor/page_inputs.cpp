/*
 * Builds the inputs page: a scrollable grid with a header row, then one band per input of two edge
 * rows and a separator. The controls come from FieldControls in focus order, band by band. Fields
 * without a label get accessible names made from their row, edge and column captions.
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

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace morvel {

namespace {

// Two edge rows, then one row for the separator.
constexpr int kRowsPerBand = 3;  // edge 1, edge 2, separator

// The enumerators are the grid's column indices 0 to 5; kSmsText + 1 is the number of columns the
// separator spans.
enum Column { kRowLabel, kReactionTime, kBlockTime, kReactionButton, kNotifyButton, kSmsText };

// The column headers are the labels of the first input's fields.
void AddHeader(QWidget* area, QGridLayout& grid)
{
    // The time headers break onto two lines; the button and text headers wrap as needed.
    grid.addWidget(NewTwoLineHeader(area, Text(RequireField("ReactionTime", 1).label)), 0, kReactionTime);
    grid.addWidget(NewTwoLineHeader(area, Text(RequireField("InputBlockTime", 1).label)), 0, kBlockTime);
    grid.addWidget(NewHeader(area, Text(RequireField("InputOutputReaction", 1, 1).label)), 0, kReactionButton);
    grid.addWidget(NewHeader(area, Text(RequireField("InputNotification", 1, 1).label)), 0, kNotifyButton);
    grid.addWidget(NewHeader(area, Text(RequireField("InputText", 1, 1).label)), 0, kSmsText);
}

// One band: the row label and the two time fields between the two edge lines. Created in
// focus order: the two times, then per edge its two buttons and its text. The fields have no
// label of their own: their row, edge and column name them.
void AddBand(FieldControls& controls, QWidget* area, QGridLayout& grid, int input)
{
    // Row 0 holds the headers, so input 1 starts at row 1, input 2 at 4, input 3 at 7.
    const int top = 1 + (input - 1) * kRowsPerBand;
    const FieldInfo& reactionTimeField = RequireField("ReactionTime", input);
    const FieldInfo& blockTimeField = RequireField("InputBlockTime", input);
    const QString rowCaption = Text(RequireField("InputText", input, 1).row);
    // The row label spans both edge rows of its band.
    grid.addWidget(NewLabel(area, rowCaption), top, kRowLabel, 2, 1);
    auto& reactionTime = controls.NewSpinEdit(reactionTimeField, area);
    auto& blockTime = controls.NewSpinEdit(blockTimeField, area);
    NameField(reactionTime, {rowCaption, Text(reactionTimeField.label)});
    NameField(blockTime, {rowCaption, Text(blockTimeField.label)});
    // Each time field spans both edge rows, centred, since an input has one of each.
    grid.addWidget(&reactionTime, top, kReactionTime, 2, 1, Qt::AlignCenter);
    grid.addWidget(&blockTime, top, kBlockTime, 2, 1, Qt::AlignCenter);
    for (int edge = 1; edge <= kEdgeCount; ++edge) {
        // Edge 1 takes the band's top row, edge 2 the row under it.
        const int row = top + edge - 1;
        const FieldInfo& textField = RequireField("InputText", input, edge);
        grid.addWidget(&controls.NewButton(RequireField("InputOutputReaction", input, edge), area), row, kReactionButton);
        grid.addWidget(&controls.NewButton(RequireField("InputNotification", input, edge), area), row, kNotifyButton);
        auto& text = controls.NewEdit(textField, area);
        NameField(text, {rowCaption, Text(textField.edge), Text(textField.label)});
        grid.addWidget(&text, row, kSmsText);
    }
    // No separator after the last input; each other one sits in the band's third row across all
    // columns.
    if (input < kInputCount)
        grid.addWidget(NewSeparator(area), top + 2, 0, 1, kSmsText + 1);
}

} // namespace

QWidget* BuildInputsPage(FieldControls& controls)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The area follows the viewport's width, so the stretching text column fills it; only height
    // scrolls.
    scroll->setWidgetResizable(true);

    auto* area = new QWidget;
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    AddHeader(area, *grid);
    for (int input = 1; input <= kInputCount; ++input)
        AddBand(controls, area, *grid, input);
    grid->setColumnMinimumWidth(kSmsText, page_metric::kInputsSmsTextMinWidth);
    grid->setColumnStretch(kSmsText, 1);
    // rowCount() is the next free row index; stretching that empty row takes the spare height and
    // keeps the bands at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    scroll->setWidget(area);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return page;
}

} // namespace morvel
