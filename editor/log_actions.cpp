/*
 * Gives the run log list copy and save actions in its context menu, stamps each log line with the
 * time it was written, and writes the log or the wire trace to a text file. RunTrace gathers the
 * tool side's wire lines, with secret codes masked, until Begin starts a new trace. Saving goes
 * through dialog_ to choose the file name, then writes the text with QSaveFile, and any failure is
 * reported in a message box with the file's error.
 */
#include "editor/log_actions.h"

#include "editor/message_boxes.h"
#include "editor/window_texts.h"
#include "fields/utf8_text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>
#include <QListWidget>
#include <QSaveFile>

namespace morvel {

namespace {

// A role of its own, above Qt::UserRole, so the stamp does not collide with the item's standard
// data.
constexpr int kTimeRole = Qt::UserRole + 1;

QAction* AddAction(QWidget& owner, const char* name, const char* caption)
{
    auto* action = new QAction(Text(caption), &owner);
    action->setObjectName(QString::fromLatin1(name));
    owner.addAction(action);
    return action;
}

} // namespace

// Returns nothing when the dialog is cancelled or no file is chosen.
std::optional<QString> QtTextFileDialog::ChooseTextFile(QWidget* parent, const QString& title, const QString& proposedName)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({Text(window_text::kTextFilesFilter), Text(window_text::kAllFilesFilter)});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

RunTrace::RunTrace()
{
    Begin();
}

// Starts a new trace: earlier lines are dropped, and the new WireTrace adds each line it writes to
// lines_.
void RunTrace::Begin()
{
    lines_.clear();
    trace_ = std::make_unique<WireTrace>([this](const std::string& line) { lines_ << QString::fromStdString(line); },
                                         WireTrace::Side::Tool, SecretCodes::Masked);
}

LogActions::LogActions(QListWidget& list, const RunTrace& trace, MessageBoxes& boxes, QWidget& window)
    : QObject(&list), list_(list), trace_(trace), boxes_(boxes), window_(window)
{
    list_.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_.setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction* copy = AddAction(list_, "CopyLines", window_text::kCopyLines);
    copy->setShortcut(QKeySequence::Copy);
    // WidgetShortcut limits the copy shortcut to when the list has focus.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &LogActions::CopySelected);
    connect(AddAction(list_, "CopyAllLines", window_text::kCopyAllLines), &QAction::triggered, this, &LogActions::CopyAll);
    auto* line = new QAction(&list_);
    line->setSeparator(true);
    list_.addAction(line);
    connect(AddAction(list_, "SaveLog", window_text::kSaveLog), &QAction::triggered, this, &LogActions::SaveLog);
}

void LogActions::StampLine(QListWidget& list, int row)
{
    if (QListWidgetItem* item = list.item(row))
        item->setData(kTimeRole, QDateTime::currentDateTime());
}

void LogActions::CopySelected()
{
    QStringList lines;
    // Selected lines are copied in list order, whatever the order they were selected in.
    for (int row = 0; row < list_.count(); ++row) {
        if (list_.item(row)->isSelected())
            lines << list_.item(row)->text();
    }
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(u'\n') + u'\n');
}

void LogActions::CopyAll()
{
    QStringList lines;
    for (int row = 0; row < list_.count(); ++row)
        lines << list_.item(row)->text();
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(u'\n') + u'\n');
}

QString LogActions::LogText() const
{
    QString text;
    for (int row = 0; row < list_.count(); ++row) {
        const QListWidgetItem* item = list_.item(row);
        // A line without a stamp has an invalid time, which prints as an empty string before the
        // text.
        const QDateTime written = item->data(kTimeRole).toDateTime();
        text += written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + item->text() + u'\n';
    }
    return text;
}

void LogActions::SaveLog()
{
    WriteText(Text(window_text::kSaveLogTitle), {}, LogText());
}

void LogActions::SaveTrace()
{
    // With no trace lines the operator is told so and no file dialog opens.
    if (trace_.Lines().isEmpty()) {
        boxes_.Show(&window_, Text(window_text::kQuestionCaption), Text(window_text::kNoTraceYet));
        return;
    }
    WriteText(Text(window_text::kSaveTraceTitle), {}, trace_.Lines().join(u'\n') + u'\n');
}

// The file is replaced whole or not at all.
void LogActions::WriteText(const QString& title, const QString& proposedName, const QString& text)
{
    const std::optional<QString> name = dialog_->ChooseTextFile(&window_, title, proposedName);
    if (!name)
        return;
    QSaveFile file(*name);
    // Failing to open, to write or to commit gives a message with the file's error string.
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit())
        return;
    boxes_.Show(&window_, Text(window_text::kQuestionCaption), Text(window_text::kCannotWriteFile).arg(*name),
                file.errorString());
}

} // namespace morvel
