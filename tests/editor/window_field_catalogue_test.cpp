// The window is made from the field catalogue: every field's control exists once under the
// catalogue's name, of the kind its editor says, with the catalogue's limit or range, caption,
// label and unit, on the catalogue's page and inside the groups the catalogue names; every box
// of a bit likewise; and a change of any of them is reported as a change of its field.
#include "window_fixture.h"

#include "dialogs/notification_dialog.h"
#include "dialogs/output_reaction_dialog.h"
#include "model/field_catalogue.h"
#include "widgets/limited_edit.h"
#include "widgets/notes_memo.h"
#include "widgets/spin_edit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace morvel::window_test {
namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// The one widget below `root` with exactly that name, letter case included; null when there is
// none or more than one.
QWidget* TheOneNamed(const QObject& root, const std::string& name)
{
    const QList<QWidget*> found = root.findChildren<QWidget*>(Q(name));
    return found.size() == 1 ? found.front() : nullptr;
}

// The caption of the tab the control stands on; empty when on none.
std::string PageOf(const WindowUnderTest& w, const QWidget& control)
{
    const auto& pages = w.Get<QTabWidget>("PageControl2");
    for (int i = 0; i < pages.count(); ++i) {
        if (pages.widget(i)->isAncestorOf(&control))
            return pages.tabText(i).toStdString();
    }
    return {};
}

// The titles of the group boxes around the control, outermost first, but for a group that bears
// the page's own title.
std::vector<std::string> GroupsAround(const QWidget& control, const std::string& page)
{
    std::vector<std::string> titles;
    for (const QWidget* parent = control.parentWidget(); parent; parent = parent->parentWidget()) {
        if (const auto* group = qobject_cast<const QGroupBox*>(parent); group && group->title().toStdString() != page)
            titles.insert(titles.begin(), group->title().toStdString());
    }
    return titles;
}

// Shown where the catalogue says: hidden when it is not shown, else on its page and inside the
// group boxes its first groups name.
void ExpectPlace(const WindowUnderTest& w, const QWidget& control, const std::string& page,
                 const std::vector<std::string>& groups, const std::string& what)
{
    if (page.empty()) {
        EXPECT_TRUE(control.isHidden()) << what << " is not shown, so its control must be hidden";
        return;
    }
    EXPECT_FALSE(control.isHidden()) << what;
    EXPECT_EQ(PageOf(w, control), page) << what;
    const std::vector<std::string> around = GroupsAround(control, page);
    ASSERT_LE(around.size(), groups.size()) << what;
    EXPECT_TRUE(std::equal(around.begin(), around.end(), groups.begin())) << what;
}

// The caption that names the control: the text of its label (the label whose buddy it is), or
// else what screen readers announce for it.
QString NamingCaption(const QWidget& window, const QWidget& control)
{
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() == &control)
            return label->text();
    }
    return control.accessibleName();
}

void ExpectCaptions(const WindowUnderTest& w, const FieldInfo& field, QWidget& control)
{
    if (!field.label.empty()) {
        EXPECT_TRUE(NamingCaption(*w.window, control).contains(Q(field.label)))
            << field.name << ": " << NamingCaption(*w.window, control).toStdString();
    }
    if (!field.unit.empty()) {
        EXPECT_EQ(control.accessibleDescription(), Q(field.unit)) << field.name;
    }
    // The labels an option greys carry their names, and name this control.
    for (const auto& [name, text] : {std::pair(field.labelControl, field.label), std::pair(field.unitControl, field.unit)}) {
        if (name.empty())
            continue;
        const auto* label = qobject_cast<const QLabel*>(TheOneNamed(*w.window, name));
        ASSERT_NE(label, nullptr) << field.name << " " << name;
        EXPECT_EQ(label->text(), Q(text)) << name;
        if (name == field.labelControl) {
            EXPECT_EQ(label->buddy(), &control) << name;
        }
    }
}

TEST(WindowFieldCatalogue, EveryFieldsControlIsMadeAsTheCatalogueSays)
{
    WindowUnderTest w;
    for (const FieldInfo& field : FieldCatalogue()) {
        SCOPED_TRACE(field.name);
        if (field.control.empty()) {
            EXPECT_TRUE(field.editor == FieldEditor::None || field.editor == FieldEditor::CheckBoxes);
            continue;
        }
        QWidget* control = TheOneNamed(*w.window, field.control);
        ASSERT_NE(control, nullptr) << field.control;
        switch (field.editor) {
        case FieldEditor::SpinEdit: {
            const auto* spin = qobject_cast<SpinEdit*>(control);
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->minimum(), field.minimum);
            EXPECT_EQ(spin->maximum(), field.maximum);
            break;
        }
        case FieldEditor::Edit: {
            const auto* edit = qobject_cast<LimitedEdit*>(control);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->Limit(), field.maxLength);
            break;
        }
        case FieldEditor::Memo: {
            const auto* memo = qobject_cast<NotesMemo*>(control);
            ASSERT_NE(memo, nullptr);
            EXPECT_EQ(memo->ByteLimit(), field.maxLength);
            break;
        }
        case FieldEditor::ReactionDialog:
        case FieldEditor::NotificationDialog: {
            const auto* button = qobject_cast<QPushButton*>(control);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), Q(field.buttonCaption));
            break;
        }
        case FieldEditor::CheckBoxes:
        case FieldEditor::None:
            ADD_FAILURE() << "a control for a field without an editor of its own";
            break;
        }
        ExpectPlace(w, *control, field.page, field.groups, field.name);
        if (field.editor != FieldEditor::ReactionDialog && field.editor != FieldEditor::NotificationDialog)
            ExpectCaptions(w, field, *control);
    }
}

// Every bit the window shows a box for, and the hidden boxes that carry bits it does not show.
TEST(WindowFieldCatalogue, EveryBitsBoxIsMadeAsTheCatalogueSays)
{
    WindowUnderTest w;
    for (const FieldInfo& field : FieldCatalogue()) {
        for (const FieldBit& bit : field.bits) {
            const bool inWindow = field.editor == FieldEditor::CheckBoxes || !bit.page.empty();
            if (!inWindow || bit.control.empty())
                continue;
            SCOPED_TRACE(field.name + " " + bit.meaning);
            const auto* box = qobject_cast<QCheckBox*>(TheOneNamed(*w.window, bit.control));
            ASSERT_NE(box, nullptr) << bit.control;
            EXPECT_EQ(box->text(), Q(bit.label));
            ExpectPlace(w, *box, bit.page, bit.groups, bit.control);
        }
    }
}

// The dialogs' boxes: one per bit, named and captioned as the catalogue lists them.
TEST(WindowFieldCatalogue, DialogBoxesAreMadeAsTheCatalogueSays)
{
    TFconfigNumberWeRe reaction;
    TFConfigWorkWeRe notification;
    const std::pair<const QDialog*, FieldKind> dialogs[] = {{&reaction, FieldKind::OutputReaction},
                                                            {&notification, FieldKind::Notification}};
    for (const auto& [dialog, kind] : dialogs) {
        EXPECT_EQ(std::size_t(dialog->findChildren<QCheckBox*>().size()), DialogBoxes(kind).size());
        for (const FieldBit& bit : DialogBoxes(kind)) {
            const auto* box = qobject_cast<QCheckBox*>(TheOneNamed(*dialog, bit.control));
            ASSERT_NE(box, nullptr) << bit.control;
            EXPECT_EQ(box->text(), Q(bit.label)) << bit.control;
        }
    }
    EXPECT_EQ(&reaction.Box(0x10), &reaction.ChBOFFwy1In());
}

// The window reports every change of a field's control (typing, a stepped value, a tick) as a
// change of that field: what a modified state and an undo will be built on.
TEST(WindowFieldCatalogue, EveryControlsChangeIsItsFieldsChange)
{
    WindowUnderTest w;
    FieldControls& controls = w.window->Controls();
    std::vector<const FieldInfo*> changed;
    QObject::connect(&controls, &FieldControls::FieldChanged, [&](const FieldInfo& field) { changed.push_back(&field); });
    for (const FieldInfo* field : controls.Fields()) {
        SCOPED_TRACE(field->name);
        changed.clear();
        switch (field->editor) {
        case FieldEditor::SpinEdit:
            controls.Spin(*field).SetValue(controls.Spin(*field).Value() == field->maximum ? field->minimum : field->maximum);
            break;
        case FieldEditor::Edit:
            controls.Edit(*field).setText(controls.Edit(*field).text() + QStringLiteral("1"));
            break;
        case FieldEditor::Memo:
            controls.Memo(*field).setPlainText(QStringLiteral("changed"));
            break;
        case FieldEditor::CheckBoxes:
        case FieldEditor::ReactionDialog: {
            // A dialog's field has a box in the window for one bit at the most (the exit time).
            const auto boxed = std::find_if(field->bits.begin(), field->bits.end(),
                                            [&](const FieldBit& bit) { return controls.FindBox(*field, bit.mask); });
            if (boxed == field->bits.end())
                continue;
            QCheckBox& box = controls.Box(*field, boxed->mask);
            box.setChecked(!box.isChecked());
            break;
        }
        case FieldEditor::NotificationDialog:
        case FieldEditor::None:
            continue;
        }
        EXPECT_NE(std::find(changed.begin(), changed.end(), field), changed.end());
    }
}

} // namespace
} // namespace morvel::window_test
