#include "editor/field_controls.h"
#include "editor/page_builder.h"
#include "editor/page_metrics.h"
#include "editor/pages.h"
#include "fields/utf8_text.h"
#include "model/field_catalogue.h"
#include "model/record_offsets.h"
#include "widgets/limited_edit.h"
#include "widgets/spin_edit.h"
#include "widgets/two_line_check_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>
#include <string>
#include <vector>

namespace morvel {

namespace {

// The caption of the group a field stands in (the outermost).
QString GroupOf(const FieldInfo& field) { return Text(field.groups.front()); }

// A spin edit with its unit label behind it, as one row's field; `caption`, in front of the
// row, names the field.
QHBoxLayout* WithUnit(FieldControls& controls, QLabel& caption, const FieldInfo& field, QWidget& control)
{
    auto& unitLabel = controls.NewUnit(field, control.parentWidget());
    LabelField(caption, control, &unitLabel);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(&control);
    row->addWidget(&unitLabel);
    row->addStretch();
    return row;
}

// A label in front of its field in a form.
void AddLabelledRow(QFormLayout& form, QLabel& label, QWidget& field)
{
    LabelField(label, field);
    form.addRow(&label, &field);
}

void AddLabelledRow(FieldControls& controls, QFormLayout& form, QGroupBox& box, const FieldInfo& field, QWidget& control)
{
    AddLabelledRow(form, controls.NewLabel(field, &box), control);
}

void BuildBasicGroup(FieldControls& controls, QGroupBox& box)
{
    const FieldInfo& pinField = RequireField("SimPin");
    const FieldInfo& centreField = RequireField("SmsCentre");
    auto* form = Compact(new QFormLayout(&box));
    auto& pin = controls.NewEdit(pinField, &box);
    pin.setMaximumWidth(page_metric::kFourCharacterFieldWidth);
    AddLabelledRow(controls, *form, box, pinField, pin);
    auto& centres = controls.NewSmsCentres(&box);
    AddLabelledRow(*form, *NewLabel(&box, Caption("SMS center")), centres);
    auto& centreNumber = controls.NewEdit(centreField, &box);
    centreNumber.setText(centreNumber.objectName()); // until start-up loads the defaults
    AddLabelledRow(controls, *form, box, centreField, centreNumber);
}

void BuildSmsSettingsGroup(FieldControls& controls, QGroupBox& box)
{
    const FieldInfo& confirmationField = RequireField("SmsConfirmTime");
    const FieldInfo& triesField = RequireField("SmsSendTries");
    auto* form = Compact(new QFormLayout(&box));
    auto& confirmation = controls.NewSpinEdit(confirmationField, &box);
    auto& confirmationLabel = controls.NewLabel(confirmationField, &box);
    form->addRow(&confirmationLabel, WithUnit(controls, confirmationLabel, confirmationField, confirmation));
    auto& tries = controls.NewSpinEdit(triesField, &box);
    AddLabelledRow(controls, *form, box, triesField, tries);
}

// The box of the option a field depends on stands in front of the field.
QCheckBox& OptionOf(FieldControls& controls, const FieldInfo& field, QWidget& parent)
{
    const FieldSwitch option = *field.Governor();
    return controls.NewBox(RequireField(option.field), option.mask, &parent);
}

void BuildReportGroup(FieldControls& controls, QGroupBox& box)
{
    const FieldInfo& periodField = RequireField("ReportPeriod");
    auto* row = Compact(new QHBoxLayout(&box));
    auto& sendReport = OptionOf(controls, periodField, box);
    auto& period = controls.NewSpinEdit(periodField, &box);
    auto& unit = controls.NewUnit(periodField, &box);
    // The box in front of the period is its caption.
    NameField(period, {sendReport.text()});
    period.setAccessibleDescription(unit.text());
    row->addWidget(&sendReport);
    row->addWidget(&period);
    row->addWidget(&unit);
    row->addStretch();
}

void BuildUnidentifiedSmsGroup(FieldControls& controls, QGroupBox& box, const FieldInfo& clipFlags,
                               std::uint8_t forwardBit)
{
    auto* column = Compact(new QVBoxLayout(&box));
    column->addWidget(&controls.NewBox<TwoLineCheckBox>(clipFlags, forwardBit, &box));
}

void BuildSmsProgrammingGroup(FieldControls& controls, QGroupBox& box)
{
    const FieldInfo& codeField = RequireField("SmsAccessCode");
    auto* form = Compact(new QFormLayout(&box));
    form->addRow(&OptionOf(controls, codeField, box));
    auto& code = controls.NewEdit(codeField, &box);
    code.setMaximumWidth(page_metric::kFourCharacterFieldWidth);
    AddLabelledRow(controls, *form, box, codeField, code);
}

// The bits of the CLIP flags whose boxes stand in the flags' own group box, one per line, bit
// by bit, and the bits the window does not show, in hidden boxes there.
QGroupBox* BuildClipFamily(FieldControls& controls, QWidget& parent, const char* boxName, const FieldInfo& clipFlags)
{
    std::vector<std::string> ownGroup = clipFlags.groups;
    ownGroup.push_back(clipFlags.label);
    auto* box = NewGroupBox(&parent, boxName, Text(clipFlags.label));
    auto* column = Compact(new QVBoxLayout(box));
    column->setSpacing(1);
    column->setContentsMargins(4, 2, 2, 2);
    for (const FieldBit& bit : clipFlags.bits) {
        if (bit.groups == ownGroup)
            column->addWidget(&controls.NewBox(clipFlags, bit.mask, box));
    }
    column->addStretch();
    for (const FieldBit& bit : clipFlags.bits) {
        if (bit.page.empty())
            controls.NewBox(clipFlags, bit.mask, box);
    }
    return box;
}

void BuildClipGroup(FieldControls& controls, QGroupBox& box)
{
    // The two times side by side on one line, the two families under them.
    auto* times = new QHBoxLayout;
    for (const char* name : {"ClipRejectTime", "CallTime"}) {
        const FieldInfo& field = RequireField(name);
        auto& label = controls.NewLabel(field, &box);
        times->addWidget(&label);
        times->addLayout(WithUnit(controls, label, field, controls.NewSpinEdit(field, &box)));
    }
    times->addStretch();
    auto* fromUser = BuildClipFamily(controls, box, "GroupBox8", RequireField("ClipUserFlags"));
    auto* fromUnknown = BuildClipFamily(controls, box, "GroupBox9", RequireField("ClipUnknownFlags"));
    auto* families = new QHBoxLayout;
    families->setSpacing(2);
    families->addWidget(fromUser);
    families->addWidget(fromUnknown, 1);

    auto* column = Compact(new QVBoxLayout(&box));
    column->addLayout(times);
    column->addLayout(families, 1);
}

// The bit of a reaction byte whose box stands on a page of the window (the exit-time function).
std::uint8_t WindowBitOf(const FieldInfo& field)
{
    for (const FieldBit& bit : field.bits) {
        if (!bit.page.empty())
            return bit.mask;
    }
    throw std::logic_error("The field " + field.name + " has no box in the window");
}

void BuildAdditionalGroup(FieldControls& controls, QGroupBox& box)
{
    // Created in focus order (entry, exit, siren, the exit-time switch), placed as the operator
    // reads them: the switch at the left, the entry and exit times in the middle, the siren right.
    const FieldInfo& entryField = RequireField("EntryTime");
    const FieldInfo& exitField = RequireField("ExitTime");
    const FieldInfo& sirenField = RequireField("SirenTime");
    const FieldInfo& exitTimeField = RequireField("SpecialOutputReaction", record_offset::kSpecialArmDisarm, 2);
    auto& entry = controls.NewSpinEdit(entryField, &box);
    auto& exit = controls.NewSpinEdit(exitField, &box);
    auto& siren = controls.NewSpinEdit(sirenField, &box);
    auto& exitTimeSwitch = controls.NewBox(exitTimeField, WindowBitOf(exitTimeField), &box);
    auto& entryLabel = controls.NewLabel(entryField, &box);
    auto& exitLabel = controls.NewLabel(exitField, &box);
    auto& sirenLabel = controls.NewLabel(sirenField, &box);
    LabelField(entryLabel, entry);
    LabelField(exitLabel, exit);
    LabelField(sirenLabel, siren);
    auto* layout = Compact(new QGridLayout(&box));
    layout->setVerticalSpacing(2);
    layout->addWidget(&exitTimeSwitch, 0, 0, 2, 1);
    layout->addWidget(&entryLabel, 0, 1, Qt::AlignRight);
    layout->addWidget(&entry, 0, 2);
    layout->addWidget(&exitLabel, 1, 1, Qt::AlignRight);
    layout->addWidget(&exit, 1, 2);
    layout->addWidget(&sirenLabel, 0, 3, Qt::AlignRight);
    layout->addWidget(&siren, 0, 4);
    layout->setColumnStretch(0, 1);
    layout->setColumnMinimumWidth(3, page_metric::kSirenCaptionWidth);
}

} // namespace

QWidget* BuildBasicPage(FieldControls& controls)
{
    const FieldInfo& clipUser = RequireField("ClipUserFlags");
    const std::uint8_t forwardBit = record_offset::kClipForwardUnknownSms;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    // Group boxes in focus order; the first bears the page's title.
    auto* basic = NewGroupBox(page, "GroupBox2", Text(std::string(PageTitle(WindowPage::Basic))));
    BuildBasicGroup(controls, *basic);
    auto* smsSettings = NewGroupBox(page, "GroupBox7", GroupOf(RequireField("SmsConfirmTime")));
    BuildSmsSettingsGroup(controls, *smsSettings);
    auto* report = NewGroupBox(page, "GroupBox10", GroupOf(RequireField("ReportPeriod")));
    BuildReportGroup(controls, *report);
    auto* unidentified = NewGroupBox(page, "GroupBox12", Text(clipUser.Bit(forwardBit)->groups.front()));
    BuildUnidentifiedSmsGroup(controls, *unidentified, clipUser, forwardBit);
    auto* smsProgramming = NewGroupBox(page, "GroupBox6", GroupOf(RequireField("SmsAccessCode")));
    BuildSmsProgrammingGroup(controls, *smsProgramming);
    auto* clip = NewGroupBox(page, "GroupBox3", GroupOf(RequireField("ClipRejectTime")));
    BuildClipGroup(controls, *clip);
    auto* additional = NewGroupBox(page, "GroupBox13", GroupOf(RequireField("ExitTime")));
    BuildAdditionalGroup(controls, *additional);

    // Two columns, each as tall as its groups need, over the full-width "Additional".
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    for (QGroupBox* group : {basic, smsSettings, report, unidentified})
        left->addWidget(group);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(smsProgramming);
    right->addWidget(clip, 1);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(4);
    columns->addLayout(left);
    columns->addLayout(right, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    layout->addLayout(columns);
    layout->addWidget(additional);
    layout->addStretch();
    return page;
}

} // namespace morvel
