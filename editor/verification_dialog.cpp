/*
 * Shows a comparison of two sets of settings: a verdict sentence above a three-column table of
 * place, first value and second value. It can copy the table to the clipboard as tab-separated
 * text. The constructor builds the widgets once; ShowReport refills them from FieldDifference
 * records and opens the dialog window-modally without waiting. Multi-line short-string values are
 * displayed split into lines, while their one-line form is kept under kCopiedText, which TableText
 * prefers. Place cells are split at "; " for display and joined back with "; " when copied.
 */
#include "editor/verification_dialog.h"

#include "editor/window_texts.h"
#include "fields/field_text.h"
#include "fields/utf8_text.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace morvel {

namespace {

// The constructor, ShowReport and TableText all rely on exactly these three columns.
constexpr int kComparisonColumns = 3;
// The text "Copy as text" takes from a cell that shows another.
constexpr int kCopiedText = Qt::UserRole;
constexpr int kDialogWidth = 820;
constexpr int kDialogHeight = 360;

// Cells can be selected but not edited.
QTableWidgetItem* Cell(const std::string& utf8)
{
    auto* item = new QTableWidgetItem(QString::fromStdString(utf8));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// A value's cell: a text of several lines (the users' notes) breaks its lines where they break,
// each line shown as the report shows texts; "Copy as text" keeps the one-line form with "\r\n".
QTableWidgetItem* ValueCell(const FieldDifference& difference, const std::string& text,
                            const std::vector<std::uint8_t>& bytes)
{
    QTableWidgetItem* item = Cell(text);
    const FieldInfo* field = difference.field;
    // Only short-string fields whose bytes have exactly the field's size get the multi-line form.
    // A null field or any other kind keeps the given text.
    if (field == nullptr || field->kind != FieldKind::ShortString || bytes.size() != field->size)
        return item;
    const QString value = FieldTextValue(*field, bytes);
    if (!value.contains(u'\n') || text != FieldValueText(*field, bytes)) // not with image bytes beside it
        return item;
    // Example: the value "ab\r\ncd" splits into "ab\r" and "cd"; chopping the carriage return
    // gives "ab" and "cd", which are shown quoted on two lines.
    QStringList lines = value.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = VisibleText(line);
    }
    // The one-line text is stored before the cell's text is replaced, so TableText can copy it
    // back.
    item->setData(kCopiedText, item->text());
    item->setText(u'"' + lines.join(u'\n') + u'"');
    return item;
}

} // namespace

VerificationDialog::VerificationDialog(QWidget* parent)
    : QDialog(parent)
    , verdict_(new QLabel(this))
    , table_(new QTableWidget(0, kComparisonColumns, this))
    , copy_(new QPushButton(Text(window_text::kCopyTable), this))
{
    setObjectName(QStringLiteral("VerificationReport"));
    setWindowModality(Qt::WindowModal);
    verdict_->setObjectName(QStringLiteral("VerdictText"));
    verdict_->setWordWrap(true);
    table_->setObjectName(QStringLiteral("DifferenceTable"));
    table_->verticalHeader()->hide();
    // Rows resize to their contents, so a wrapped place or value gets the height it needs.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents); // rows follow the wrapping
    table_->setWordWrap(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The place takes what the two values leave; long places wrap onto a second line.
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Both value columns fit their contents; column 0 stretches into the rest.
    for (int column = 1; column < kComparisonColumns; ++column)
        table_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    copy_->setObjectName(QStringLiteral("CopyTable"));
    connect(copy_, &QPushButton::clicked, this, &VerificationDialog::CopyTable);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(copy_, QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(Text(window_text::kClose), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("CloseReport"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(verdict_);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    resize(kDialogWidth, kDialogHeight);
}

void VerificationDialog::ShowReport(const QString& title, const QString& verdict,
                                    const std::vector<FieldDifference>& differences, const QString& firstColumn,
                                    const QString& secondColumn)
{
    setWindowTitle(title);
    verdict_->setText(verdict);
    table_->setHorizontalHeaderLabels({Text(window_text::kSettingColumn), firstColumn, secondColumn});
    // Setting the row count grows or shrinks the table, and every row is refilled, so a reused
    // dialog shows no rows from an earlier report.
    table_->setRowCount(int(differences.size()));
    for (int row = 0; row < int(differences.size()); ++row) {
        const FieldDifference& d = differences[std::size_t(row)];
        // The places of a byte's bits on several pages, one to a line.
        QTableWidgetItem* setting = Cell(d.place.empty() ? d.name : d.place);
        // Example: "page 1, bit 3; page 2, bit 3" becomes two lines. TableText turns the line
        // break back into "; ".
        setting->setText(setting->text().replace(QStringLiteral("; "), QStringLiteral("\n")));
        setting->setToolTip(QString::fromStdString(d.name));
        table_->setItem(row, 0, setting);
        table_->setItem(row, 1, ValueCell(d, d.first, d.firstBytes));
        table_->setItem(row, 2, ValueCell(d, d.second, d.secondBytes));
    }
    // Clearing the current item leaves no row highlighted when the dialog opens.
    table_->setCurrentItem(nullptr);
    table_->setVisible(!differences.empty());
    copy_->setVisible(!differences.empty());
    // A verdict without a table is one sentence (or two lines): the box takes its size.
    verdict_->setWordWrap(!differences.empty());
    // With no differences, the layout is activated first so that sizeHint already accounts for the
    // hidden table and the unwrapped verdict; the dialog then shrinks to fit. Otherwise it returns
    // to the fixed size, which an earlier empty report may have shrunk.
    if (differences.empty()) {
        layout()->activate();
        resize(sizeHint());
    } else {
        resize(kDialogWidth, kDialogHeight);
    }
    // open() is window-modal and returns at once.
    open();
}

// The header line comes first, then one tab-separated line per row, each ending in "\n". Example:
// one difference gives two lines.
QString VerificationDialog::TableText() const
{
    QStringList lines;
    QStringList header;
    for (int column = 0; column < kComparisonColumns; ++column)
        header << table_->horizontalHeaderItem(column)->text();
    lines << header.join(u'\t');
    for (int row = 0; row < table_->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < kComparisonColumns; ++column) {
            const QTableWidgetItem* item = table_->item(row, column);
            // Only value cells built by ValueCell in its multi-line case hold kCopiedText. Every
            // other cell is copied with its line breaks turned into "; ".
            const QVariant copied = item->data(kCopiedText);
            cells << (copied.isValid() ? copied.toString() : item->text().replace(u'\n', QStringLiteral("; ")));
        }
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

void VerificationDialog::CopyTable()
{
    QGuiApplication::clipboard()->setText(TableText());
}

} // namespace morvel
