/*
 * Shows the batch-programming dialog: template, CSV table, output and reports fields with Browse
 * buttons, a name-column choice, three option boxes, a table of the batch's rows, and prompt,
 * progress and summary lines. Start checks the inputs, reads the template settings (or takes the
 * editor's own), reads and plans the table, and builds a batch::BatchRun with the dialog as its
 * host. The run then reports back through LinkLine, UnitNext, Waiting, UnitChanged and Finished,
 * which fill the rows and prompts. While Running() holds, the inputs, Start and Close are disabled
 * and closing is refused; Finished enables them again.
 */
#include "editor/batch_dialog.h"

#include "batch/csv_table.h"
#include "editor/history_recording.h"
#include "editor/window_texts.h"
#include "fields/utf8_text.h"
#include "model/settings_file.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace morvel {

namespace {

using namespace window_text;

// Column indexes of the rows table; kColumns is their count, five.
enum BatchColumn { kRow, kName, kUnit, kState, kReason, kColumns };

// A line edit with a Browse button beside it.
QWidget* WithBrowse(QWidget* parent, QLineEdit* edit, std::function<void()> browse)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    auto* button = new QPushButton(Text(kBatchBrowse), row);
    // The button is named after its edit, e.g. "BatchTemplateBrowse". The row is the connection's
    // context, so the lambda goes away with the row.
    button->setObjectName(edit->objectName() + QStringLiteral("Browse"));
    QObject::connect(button, &QPushButton::clicked, row, std::move(browse));
    layout->addWidget(button);
    return row;
}

} // namespace

BatchDialog::BatchDialog(QWidget* parent, Context context)
    : QDialog(parent)
    , context_(std::move(context))
    , template_(new QLineEdit(this))
    , table_(new QLineEdit(this))
    , out_(new QLineEdit(this))
    , nameColumn_(new QComboBox(this))
    , reports_(new QLineEdit(this))
    , automatic_(new QCheckBox(Text(kBatchAuto), this))
    , keepGoing_(new QCheckBox(Text(kBatchKeepGoing), this))
    , replace_(new QCheckBox(Text(kBatchReplace), this))
    , rows_(new QTableWidget(0, kColumns, this))
    , prompt_(new QLabel(this))
    , progress_(new QLabel(this))
    , summary_(new QLabel(this))
    , start_(new QPushButton(Text(kBatchStart), this))
    , stop_(new QPushButton(Text(kBatchStop), this))
    , connected_(new QPushButton(Text(kBatchConnected), this))
    , close_(new QPushButton(Text(kBatchClose), this))
{
    setObjectName(QStringLiteral("BatchDialog"));
    setWindowTitle(Text(kBatchTitle));
    BuildLayout();
    UpdateButtons();
}

BatchDialog::~BatchDialog() = default;

void BatchDialog::BuildLayout()
{
    template_->setObjectName(QStringLiteral("BatchTemplate"));
    // An empty template means the editor's current settings, which Start then takes through
    // context_.editorSettings().
    template_->setPlaceholderText(Text(kBatchEditorSettings));
    table_->setObjectName(QStringLiteral("BatchTable"));
    out_->setObjectName(QStringLiteral("BatchOut"));
    nameColumn_->setObjectName(QStringLiteral("BatchNameColumn"));
    // This first choice names files by row number. Its data is an empty string, and ReadHeader
    // keeps it while replacing every choice after it.
    nameColumn_->addItem(Text(kBatchRowNumber), QString());
    reports_->setObjectName(QStringLiteral("BatchReports"));
    // With no reports folder, Start leaves options.reportsDir unset.
    reports_->setPlaceholderText(Text(kBatchNoReports));
    automatic_->setObjectName(QStringLiteral("BatchAuto"));
    keepGoing_->setObjectName(QStringLiteral("BatchKeepGoing"));
    replace_->setObjectName(QStringLiteral("BatchReplace"));
    start_->setObjectName(QStringLiteral("BatchStart"));
    stop_->setObjectName(QStringLiteral("BatchStop"));
    connected_->setObjectName(QStringLiteral("BatchConnected"));
    close_->setObjectName(QStringLiteral("BatchClose"));
    prompt_->setObjectName(QStringLiteral("BatchPrompt"));
    prompt_->setWordWrap(true);
    progress_->setObjectName(QStringLiteral("BatchProgress"));
    summary_->setObjectName(QStringLiteral("BatchSummary"));
    summary_->setWordWrap(true);
    QFont bold = prompt_->font();
    bold.setBold(true);
    prompt_->setFont(bold);

    auto* form = new QFormLayout;
    form->addRow(Text(kBatchTemplate), WithBrowse(this, template_, [this] {
                     const QString file = QFileDialog::getOpenFileName(this, Text(kBatchTemplate), {}, Text(kBatchTemplateFilter));
                     // An empty name means the file dialog was cancelled; nothing changes.
                     if (!file.isEmpty())
                         SetTemplateFile(file);
                 }));
    form->addRow(Text(kBatchTable), WithBrowse(this, table_, [this] {
                     const QString file = QFileDialog::getOpenFileName(this, Text(kBatchTable), {}, Text(kBatchTableFilter));
                     if (!file.isEmpty())
                         SetTable(file);
                 }));
    form->addRow(Text(kBatchNameColumn), nameColumn_);
    form->addRow(Text(kBatchOut), WithBrowse(this, out_, [this] {
                     const QString folder = QFileDialog::getExistingDirectory(this, Text(kBatchOut));
                     if (!folder.isEmpty())
                         SetOutFolder(folder);
                 }));
    form->addRow(Text(kBatchReports), WithBrowse(this, reports_, [this] {
                     const QString folder = QFileDialog::getExistingDirectory(this, Text(kBatchReports));
                     if (!folder.isEmpty())
                         SetReportsFolder(folder);
                 }));
    form->addRow(automatic_);
    form->addRow(keepGoing_);
    form->addRow(replace_);
    // A path typed by hand re-reads the header once editing finishes; SetTable does the same for a
    // browsed file.
    connect(table_, &QLineEdit::editingFinished, this, &BatchDialog::ReadHeader);

    rows_->setObjectName(QStringLiteral("BatchRows"));
    rows_->setHorizontalHeaderLabels(
        {Text(kBatchColumnRow), Text(kBatchColumnName), Text(kBatchColumnUnit), Text(kBatchColumnState), Text(kBatchColumnReason)});
    rows_->verticalHeader()->hide();
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    rows_->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(connected_);
    buttons->addWidget(stop_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    connect(start_, &QPushButton::clicked, this, &BatchDialog::Start);
    connect(stop_, &QPushButton::clicked, this, &BatchDialog::Stop);
    connect(connected_, &QPushButton::clicked, this, &BatchDialog::ModuleConnected);
    connect(close_, &QPushButton::clicked, this, &BatchDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(rows_, 1);
    layout->addWidget(prompt_);
    layout->addWidget(progress_);
    layout->addWidget(summary_);
    layout->addLayout(buttons);
    resize(760, 520);
    prompt_->setText(Text(kBatchChooseTable));
}

void BatchDialog::SetTemplateFile(const QString& file) { template_->setText(file); }

void BatchDialog::SetTable(const QString& file)
{
    table_->setText(file);
    // The output folder is filled in only while empty: the table "/data/units.csv" gives
    // "/data/units".
    if (out_->text().isEmpty()) {
        const QFileInfo info(file);
        out_->setText(info.dir().filePath(info.completeBaseName()));
    }
    ReadHeader();
}

void BatchDialog::SetOutFolder(const QString& folder) { out_->setText(folder); }
void BatchDialog::SetReportsFolder(const QString& folder) { reports_->setText(folder); }
void BatchDialog::SetAutomatic(bool on) { automatic_->setChecked(on); }

void BatchDialog::SetNameColumn(const QString& column)
{
    const int index = nameColumn_->findData(column);
    if (index >= 0)
        nameColumn_->setCurrentIndex(index);
}

// The table's columns offered to name the files after.
void BatchDialog::ReadHeader()
{
    // The chosen column is remembered before the choices are cleared, so re-reading the same table
    // keeps it.
    const QString chosen = nameColumn_->currentData().toString();
    while (nameColumn_->count() > 1)
        nameColumn_->removeItem(1);
    QFile file(table_->text());
    // An unreadable file leaves only the row-number choice, and no message is shown.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const auto table = batch::ReadCsv(file.readAll());
    if (const auto* read = std::get_if<batch::CsvTable>(&table)) {
        for (const QString& column : read->header.fields)
            nameColumn_->addItem(column.trimmed(), column.trimmed());
        // A remembered column that is no longer in the header matches no item, so SetNameColumn
        // leaves the selection as it is.
        SetNameColumn(chosen);
    }
}

void BatchDialog::ShowRows(const batch::BatchPlan& plan)
{
    // Every row is rebuilt from the plan, showing the Waiting state and an empty reason.
    rows_->setRowCount(int(plan.units.size()));
    for (int i = 0; i < int(plan.units.size()); ++i) {
        const batch::BatchUnit& unit = plan.units[std::size_t(i)];
        const QString cells[kColumns] = {QString::number(unit.row), unit.name, unit.label,
                                         batch::StateName(batch::UnitState::Waiting), QString()};
        for (int column = 0; column < kColumns; ++column)
            rows_->setItem(i, column, new QTableWidgetItem(cells[column]));
    }
}

namespace {

// The settings files and reports a new batch would write that are there already.
QStringList ExistingTargets(const batch::BatchRun& run)
{
    QStringList existing = run.FilesToWrite();
    // Only the files that already exist on disk are kept.
    existing.removeIf([](const QString& file) { return !QFileInfo::exists(file); });
    return existing;
}

} // namespace

void BatchDialog::Start()
{
    // A second Start while a batch runs does nothing.
    if (Running())
        return;
    if (table_->text().isEmpty()) {
        prompt_->setText(Text(kBatchChooseTable));
        return;
    }
    if (out_->text().isEmpty()) {
        prompt_->setText(Text(kBatchChooseOut));
        return;
    }
    // windowBusy is optional; without it the window never counts as busy.
    if (context_.windowBusy && context_.windowBusy()) {
        prompt_->setText(Text(kBatchWindowBusy));
        return;
    }
    summary_->clear();
    batch::PlanRequest request;
    if (template_->text().isEmpty()) {
        request.templateSettings = context_.editorSettings();
    } else if (const auto error = ReadSettingsFile(template_->text().toStdString(), request.templateSettings.record,
                                                   request.templateSettings.notes)) {
        prompt_->setText(Text(kBatchRefused).arg(QString::fromStdString(error->message + " " + error->detail)));
        return;
    }
    request.nameColumn = nameColumn_->currentData().toString();
    QFile file(table_->text());
    if (!file.open(QIODevice::ReadOnly)) {
        prompt_->setText(Text(kBatchRefused).arg(file.errorString()));
        return;
    }
    // The table is read again here rather than reusing ReadHeader's result, so edits made to the
    // file since then are planned.
    const auto table = batch::ReadCsv(file.readAll());
    if (const auto* error = std::get_if<batch::CsvError>(&table)) {
        prompt_->setText(Text(kBatchRefused).arg(error->message));
        return;
    }
    std::vector<batch::PlanProblem> problems;
    const std::optional<batch::BatchPlan> plan = batch::PlanBatch(std::get<batch::CsvTable>(table), request, problems);
    if (!plan) {
        QStringList messages;
        for (const batch::PlanProblem& problem : problems)
            messages << problem.message;
        // When planning fails, every problem is listed, one per line.
        prompt_->setText(Text(kBatchRefused).arg(messages.join(u'\n')));
        return;
    }

    batch::RunOptions options;
    options.port = context_.portName();
    // Relative folders are made absolute against the current working directory.
    options.outDir = QDir(out_->text()).absolutePath();
    if (!reports_->text().isEmpty())
        options.reportsDir = QDir(reports_->text()).absolutePath();
    options.keepGoing = keepGoing_->isChecked();
    options.detection = automatic_->isChecked() ? batch::Detection::Automatic : batch::Detection::Operator;
    options.tool = QStringLiteral("morvel-loader");

    history::HistoryStore* store = nullptr;
    QString notice;
    // With recording off, store stays null. If the store cannot be opened, the batch still runs
    // without history and the notice says why.
    if (context_.history && context_.history->RecordingOn()) {
        history::HistoryError error;
        store = context_.history->Store(error);
        if (!store)
            notice = Text(kBatchNoHistory).arg(error.message);
    }
    auto run = std::make_unique<batch::BatchRun>(*plan, options, store, static_cast<batch::BatchHost&>(*this));
    QString continued;
    // continues is true only when there is a store, BatchInFolder returns false yet fills
    // continued with a non-empty value, and Resume of that value returns false. Each step runs
    // only if the one before it held.
    const bool continues = store && !batch::BatchInFolder(*store, options.outDir, continued) && !continued.isEmpty()
                           && !run->Resume(continued);
    // A new batch replaces no file it did not write, unless the operator ticked that it may.
    if (!continues && !replace_->isChecked()) {
        const QStringList existing = ExistingTargets(*run);
        if (!existing.isEmpty()) {
            // The refusal gives the count and the first file, e.g. three files and the first one's
            // path in native separators.
            prompt_->setText(Text(kBatchFilesExist).arg(existing.size()).arg(QDir::toNativeSeparators(existing.front())));
            return;
        }
    }
    // The port is released only after every check has passed, so a refused start leaves the port
    // with the window.
    if (context_.releasePort)
        context_.releasePort();
    ShowRows(*plan);
    // run_ must be set before the UnitChanged calls below, because they read the units from it.
    run_ = std::move(run);
    if (continues) {
        const batch::BatchSummary before = run_->Summary();
        // continues needs a store, so notice was still empty here and nothing is overwritten.
        notice = Text(kBatchContinues).arg(continued).arg(before.earlier).arg(before.total);
        for (std::size_t i = 0; i < run_->Units().size(); ++i)
            UnitChanged(i);
    }
    summary_->setText(notice);
    run_->Start();
    UpdateButtons();
}

void BatchDialog::Stop()
{
    // Stop only asks the run to stop; the buttons come back when Finished arrives.
    if (run_)
        run_->Stop();
}

void BatchDialog::ModuleConnected()
{
    // Ignored unless a unit is waiting for confirmation. The button is disabled before the run is
    // told, so a second click cannot reach it.
    if (!run_ || !connected_->isEnabled())
        return;
    connected_->setEnabled(false);
    run_->ModuleConnected();
}

QString BatchDialog::Prompt() const { return prompt_->text(); }
QString BatchDialog::Summary() const { return summary_->text(); }

void BatchDialog::UpdateButtons()
{
    const bool running = Running();
    start_->setEnabled(!running);
    stop_->setEnabled(running);
    close_->setEnabled(!running);
    for (QWidget* input : std::initializer_list<QWidget*>{template_, table_, out_, nameColumn_, reports_, automatic_, keepGoing_, replace_})
        input->setEnabled(!running);
    // Connected is enabled only by UnitNext, and only in operator mode.
    if (!running)
        connected_->setEnabled(false);
}

void BatchDialog::closeEvent(QCloseEvent* event)
{
    // While a batch runs, the window's close button is refused; reject below does the same for
    // Escape and Close.
    if (Running()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void BatchDialog::reject()
{
    if (!Running())
        QDialog::reject();
}

// The second argument is ignored; each line replaces the previous one.
void BatchDialog::LinkLine(const QString& line, bool) { progress_->setText(line); }

void BatchDialog::UnitNext(std::size_t index, const QString& announcement)
{
    // Kept so that the waiting prompts can name the same unit.
    announcement_ = announcement;
    rows_->selectRow(int(index));
    // In automatic detection there is no prompt, and Connected stays disabled.
    if (automatic_->isChecked())
        return;
    prompt_->setText(Text(kBatchConnectPrompt).arg(announcement, context_.portName()));
    connected_->setEnabled(true);
    connected_->setFocus();
}

void BatchDialog::Waiting(std::size_t, batch::WaitingFor what)
{
    prompt_->setText(Text(what == batch::WaitingFor::PreviousToGo ? kBatchWaitGone : kBatchWaitCome)
                         .arg(announcement_, context_.portName()));
}

void BatchDialog::UnitChanged(std::size_t index)
{
    const batch::UnitStatus& unit = run_->Units()[index];
    // Items are checked for null because the row may not exist.
    if (auto* state = rows_->item(int(index), kState))
        state->setText(batch::StateName(unit.state));
    if (auto* reason = rows_->item(int(index), kReason))
        reason->setText(unit.reason);
    // Once programming has begun, the operator cannot confirm again.
    if (unit.state == batch::UnitState::Programming)
        connected_->setEnabled(false);
}

void BatchDialog::Finished(const batch::BatchSummary& summary)
{
    prompt_->clear();
    summary_->setText(Text(kBatchSummary)
                          .arg(summary.batchId)
                          .arg(summary.total)
                          .arg(summary.succeeded)
                          .arg(summary.failed)
                          .arg(summary.notDone)
                          .arg(QString::number(double(summary.elapsed.count()) / 1000.0, 'f', 1))
                          .arg(summary.files.size())
                          .arg(summary.reports.size()));
    // Enables the inputs, Start and Close again and disables Stop and Connected.
    UpdateButtons();
}

} // namespace morvel
