/*
 * Provides the report save dialog and writes reports. NewReportFileDialog builds a non-native save
 * dialog with PDF and HTML filters, and its default suffix follows the chosen filter. It also
 * carries two check boxes named by object name, which ChooseReportFile finds again after exec to
 * fill the ReportOptions. WriteEditorReport and WriteJobReport take the format from the chosen
 * file's extension, build a report header with the current time, and hand the result to
 * BuildReport and WriteReportFile. They differ only in where the source name comes from and in the
 * verdict line.
 */
#include "editor/report_export.h"

#include "editor/window_texts.h"
#include "fields/utf8_text.h"
#include "report/report_builder.h"
#include "report/report_file.h"
#include "report/report_texts.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

#include <filesystem>

namespace morvel {

namespace {

// Object names by which the boxes are found again once the dialog closes.
constexpr const char* kShowCodesBox = "ReportShowCodes";
constexpr const char* kChangedOnlyBox = "ReportChangedOnly";

// When the dialog's layout is not a grid, the box is still made as a child but left unplaced.
void AddCheckBox(QFileDialog& dialog, const char* name, const char* caption)
{
    auto* box = new QCheckBox(Text(caption), &dialog);
    box->setObjectName(QString::fromLatin1(name));
    // The widget dialog lays itself out on a grid; the boxes go in a row of their own under it.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
}

// The file name's extension follows the filter the operator picks.
void FollowFilter(QFileDialog& dialog, const QString& filter)
{
    // Any filter other than the HTML one gives the pdf suffix.
    dialog.setDefaultSuffix(filter == Text(window_text::kReportHtmlFilter) ? QStringLiteral("html") : QStringLiteral("pdf"));
}

} // namespace

std::unique_ptr<QFileDialog> NewReportFileDialog(QWidget* parent, const QString& proposedName)
{
    auto dialog = std::make_unique<QFileDialog>(parent, Text(window_text::kReportDialogTitle));
    dialog->setObjectName(QStringLiteral("ReportDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog); // the check boxes need the widget dialog
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({Text(window_text::kReportPdfFilter), Text(window_text::kReportHtmlFilter)});
    // The initial suffix matches the first filter in the list, PDF.
    FollowFilter(*dialog, Text(window_text::kReportPdfFilter));
    QFileDialog* shown = dialog.get();
    // The dialog is also the connection's context, so the connection ends when the dialog does.
    QObject::connect(shown, &QFileDialog::filterSelected, shown,
                     [shown](const QString& filter) { FollowFilter(*shown, filter); });
    AddCheckBox(*dialog, kShowCodesBox, window_text::kReportShowCodes);
    AddCheckBox(*dialog, kChangedOnlyBox, window_text::kReportChangedOnly);
    if (!proposedName.isEmpty())
        dialog->selectFile(proposedName);
    return dialog;
}

std::optional<ReportChoice> QtReportFileDialog::ChooseReportFile(QWidget* parent, const QString& proposedName)
{
    const std::unique_ptr<QFileDialog> dialog = NewReportFileDialog(parent, proposedName);
    // Cancelling, or accepting with no file selected, gives no choice.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    const auto ticked = [&dialog](const char* box) {
        return dialog->findChild<QCheckBox*>(QString::fromLatin1(box))->isChecked();
    };
    // The first selected file becomes the report name, and each ticked box switches its option.
    return ReportChoice{dialog->selectedFiles().constFirst(),
                        {ticked(kShowCodesBox) ? ReportCodes::Shown : ReportCodes::Hidden,
                         ticked(kChangedOnlyBox) ? ReportScope::ChangedOnly : ReportScope::Everything}};
}

QString ProposedReportName(const QString& settingsFile)
{
    if (settingsFile.isEmpty())
        return {};
    const QFileInfo file(settingsFile);
    // Only the last suffix is replaced: "a.b.orv" in some directory becomes "a.b.pdf" in the same
    // directory.
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
}

std::optional<FileError> WriteEditorReport(const TSettingsRecord& record, const TUserNotes& notes,
                                           const QString& source, const std::optional<QString>& verdict,
                                           const ReportChoice& choice)
{
    // The format comes from the file name's extension; an unknown one is reported as a FileError
    // and nothing is written.
    const std::optional<ReportFormat> format = ReportFormatFor(choice.fileName);
    if (!format)
        return FileError{report_text::kUnknownFormat, {}};
    // The header holds the source, the program line, the time of writing and the verdict, if any.
    const ReportSource header{source, Text(window_text::kReportProgram).arg(QStringLiteral(MORVEL_VERSION)),
                              QDateTime::currentDateTime(), verdict};
    const ReportDocument report = BuildReport(record, notes, header, choice.options);
    // encodeName converts to the file system's local encoding before the path is built.
    return WriteReportFile(report, *format, std::filesystem::path(QFile::encodeName(choice.fileName).toStdString()));
}

std::optional<FileError> WriteJobReport(const TSettingsRecord& record, const TUserNotes& notes, const QString& sourceName,
                                        const ReportChoice& choice)
{
    const std::optional<ReportFormat> format = ReportFormatFor(choice.fileName);
    if (!format)
        return FileError{report_text::kUnknownFormat, {}};
    // A job report carries no verification verdict.
    const ReportSource source{sourceName, Text(window_text::kReportProgram).arg(QStringLiteral(MORVEL_VERSION)),
                              QDateTime::currentDateTime(), std::nullopt};
    const ReportDocument report = BuildReport(record, notes, source, choice.options);
    return WriteReportFile(report, *format, std::filesystem::path(QFile::encodeName(choice.fileName).toStdString()));
}

} // namespace morvel
