/*
 * Implements the port combo box. It fills its entries from the PortLister given at construction
 * and keeps each port's details under a role of their own. PortEntryDelegate paints those details
 * dimmed after the name and adds their width to the entry's size hint. FillAndSelect clears and
 * refills the box and chooses what it shows. Refresh, which showPopup calls before each drop-down,
 * refills while keeping the current text. Once FitWidth has stored a positive base, every change
 * of text updates the tip and fits the width again.
 */
#include "editor/port_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

#include <algorithm>

namespace morvel {

namespace {

// Details live under this role, apart from the display text, so the box's text stays the bare
// name.
constexpr int kDetailsRole = Qt::UserRole + 1;
constexpr int kDetailsGap = 16; // pixels between a port's name and its details

// Draws a port's name as usual and its details after it, dimmed.
class PortEntryDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base paint draws the name; the details go into the space right of it.
        QStyledItemDelegate::paint(painter, option, index);
        const QString details = index.data(kDetailsRole).toString();
        if (details.isEmpty())
            return;
        QStyleOptionViewItem entry = option;
        initStyleOption(&entry, index);
        const QStyle* style = entry.widget != nullptr ? entry.widget->style() : QApplication::style();
        QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &entry, entry.widget);
        // The details start after the name's width plus the gap. For example, a text rect starting
        // at 4 with a 40-pixel name puts them at 60.
        text.setLeft(text.left() + entry.fontMetrics.horizontalAdvance(entry.text) + kDetailsGap);
        const bool selected = (entry.state & QStyle::State_Selected) != 0;
        painter->save();
        // Uses the highlighted text colour when the entry is selected, otherwise the dimmer
        // placeholder colour.
        painter->setPen(entry.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          entry.fontMetrics.elidedText(details, Qt::ElideRight, text.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QString details = index.data(kDetailsRole).toString();
        // Widens the hint by the gap plus the details' width, so the view can fit them whole.
        if (!details.isEmpty())
            size.rwidth() += kDetailsGap + option.fontMetrics.horizontalAdvance(details);
        return size;
    }
};

} // namespace

PortBox::PortBox(PortLister listPorts, QWidget* parent)
    : QComboBox(parent)
    , listPorts_(std::move(listPorts))
{
    setItemDelegate(new PortEntryDelegate(this));
    connect(this, &QComboBox::currentTextChanged, this, &PortBox::FollowText);
}

void PortBox::FollowText(const QString& text)
{
    setToolTip(text);
    // base_ stays 0 until FitWidth is first called, so until then a text change only sets the tip.
    if (base_ > 0)
        FitWidth(base_, room_);
}

void PortBox::FitWidth(int base, int room)
{
    base_ = base;
    room_ = room;
    // The text, the frame and the arrow: what the box needs to show its name whole.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize needed = style()->sizeFromContents(
        QStyle::CT_ComboBox, &option, QSize(fontMetrics().horizontalAdvance(currentText()), fontMetrics().height()),
        this);
    // For example, with base 120 and room 80, a needed width of 250 becomes 200 and one of 90
    // becomes 120.
    setFixedWidth(std::clamp(needed.width(), base, base + room));
}

void PortBox::AddPorts()
{
    const PortDescriptions ports = listPorts_ ? listPorts_() : PortDescriptions{};
    for (const PortDescription& port : ports) {
        const QString details = port.Details();
        addItem(port.name);
        // count() - 1 is the entry just added.
        setItemData(count() - 1, details, kDetailsRole);
        setItemData(count() - 1, details, Qt::ToolTipRole);
    }
    // The drop-down is as wide as its widest entry, details included.
    if (count() > 0)
        view()->setMinimumWidth(view()->sizeHintForColumn(0) + view()->frameWidth() * 2);
}

void PortBox::FillAndSelectFirst()
{
    FillAndSelect({});
}

void PortBox::FillAndSelect(const QString& preferred)
{
    clear();
    clearEditText(); // without ports the box starts empty for a typed name
    AddPorts();
    // -1 means no preferred port is listed.
    const int listed = preferred.isEmpty() ? -1 : findText(preferred, Qt::MatchExactly);
    if (listed >= 0) {
        setCurrentIndex(listed);
    } else if (!preferred.isEmpty() && QFileInfo::exists(preferred)) {
        setEditText(preferred);
        lineEdit()->setCursorPosition(0);
    } else if (count() > 0) {
        setCurrentIndex(0);
    }
}

void PortBox::Refresh()
{
    const QString held = currentText();
    clear();
    AddPorts();
    const int listed = findText(held, Qt::MatchExactly);
    if (listed >= 0)
        setCurrentIndex(listed);
    else
        setEditText(held);
}

void PortBox::showPopup()
{
    // Re-reads the ports before the list opens, so an adapter plugged in since the last read
    // appears.
    Refresh();
    QComboBox::showPopup();
}

} // namespace morvel
