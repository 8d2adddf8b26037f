// The main window's part in the job history: its runs and reports on record, the "Tools" items
// of the history, and what the history window does with a job's settings.
#include "editor/binding.h"
#include "editor/history_recording.h"
#include "editor/history_window.h"
#include "editor/load_changes.h"
#include "editor/main_window.h"
#include "editor/module_verification.h"
#include "editor/port_box.h"
#include "editor/report_export.h"
#include "editor/required_control.h"
#include "editor/shop_status.h"
#include "editor/verification_dialog.h"
#include "editor/window_texts.h"
#include "fields/utf8_text.h"
#include "history/history_texts.h"
#include "history/job_content.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace morvel {

namespace {

// "job 1a2b3c4d of 2026-12-13 10:00", as the title and the reports name a job.
QString JobName(const history::Job& job)
{
    // The job's id is cut to its first eight characters, and its start time is converted to local
    // time before it is formatted.
    return Text(window_text::kJobSettingsTitle)
        .arg(job.id.left(8), job.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

} // namespace

// Must be called after the "Tools" menu and its "ExportReport" item exist, because RequireControl
// looks both up by object name.
void TGlownaF::UseHistory(HistoryAccess& history)
{
    history_ = &history;
    jobs_ = std::make_unique<WindowJobs>(*this, services_.boxes, history, services_.listPorts);
    // After each recorded job the history window is refreshed, but only while it is open; a hidden
    // window is refreshed by HistoryClick when it is shown again.
    jobs_->OnRecorded([this] {
        if (historyWindow_ && historyWindow_->isVisible())
            historyWindow_->Refresh();
    });
    // In front of the line before "Export report ...": "History ..." and whether jobs are recorded.
    auto& tools = RequireControl<QMenu>(*this, QStringLiteral("ToolsMenu"));
    QAction* report = &RequireControl<QAction>(*this, QStringLiteral("ExportReport"));
    const QList<QAction*> items = tools.actions();
    // If "Export report ..." is at index 5, the new items go before index 4, the line above it. If
    // the report item is first or absent (-1), they go straight before the report item.
    QAction* before = items.indexOf(report) > 0 ? items[items.indexOf(report) - 1] : report;
    QAction* open = new QAction(Text(window_text::kHistoryItem), &tools);
    open->setObjectName(QStringLiteral("HistoryItem"));
    connect(open, &QAction::triggered, this, &TGlownaF::HistoryClick);
    QAction* record = new QAction(Text(window_text::kRecordJobs), &tools);
    record->setObjectName(QStringLiteral("RecordJobs"));
    record->setCheckable(true);
    record->setChecked(history.RecordingOn());
    // Toggling the item sets recording in the history at once. Its initial check mark was read
    // from the history just above.
    connect(record, &QAction::toggled, this, [this](bool on) { history_->SetRecordingOn(on); });
    tools.insertSeparator(before);
    tools.insertAction(before, open);
    tools.insertAction(before, record);
    // "Shop server ..." after them; the sync after each job and its line in the status bar.
    auto* shop = new ShopStatus(*this, history, services_.boxes, tools, before);
    // Each ended job tells the shop status to sync. Its downloads refresh an open history window
    // just as recorded jobs do.
    jobs_->OnEnded([shop] { shop->JobEnded(); });
    shop->OnDownloaded([this] {
        if (historyWindow_ && historyWindow_->isVisible())
            historyWindow_->Refresh();
    });
}

void TGlownaF::HistoryClick()
{
    if (!history_)
        return;
    // The window is built only once, with the four actions that link it back to this editor, and
    // reused on every later opening.
    if (!historyWindow_) {
        HistoryWindow::Actions actions{
            [this](const history::Job& job, const history::Settings& s) { OpenJobInEditor(job, s); },
            [this](const history::Job& job, const history::Settings& s) { CompareJobWithEditor(job, s); },
            [this](const history::Job& job, const history::Settings& s) { VerifyModuleAgainstJob(job, s); },
            [this](const history::Job& job, const history::Settings& s) { ExportJobReport(job, s); }};
        historyWindow_ = new HistoryWindow(*history_, services_.boxes, std::move(actions), this);
    } else {
        historyWindow_->Refresh();
    }
    // Showing, raising and activating together bring a window that is already open, or hidden
    // behind others, to the front.
    historyWindow_->show();
    historyWindow_->raise();
    historyWindow_->activateWindow();
}

history::Settings TGlownaF::ShownSettings() const
{
    // Starts from the model's record and notes, so any part the store passes do not write keeps
    // the model's value. The result is what the controls show, and model_ is not changed.
    history::Settings shown{model_.record, model_.notes};
    StoreRecordPass(controls_, shown.record);
    StoreUserNotes(controls_, shown.notes);
    return shown;
}

// True means "go on": when no job can start, the run proceeds and the link reports its own
// refusal. False comes only from Begin, when the operator chose not to run without the history.
bool TGlownaF::ProgrammingStarts()
{
    // A run the link refuses (one already programming, a read-back, a failed number check) is
    // no job: the link says why.
    if (!jobs_ || link_->progState() != ProgState::psIdle || link_->readingBack() || !UserNumbersPass())
        return true;
    history::JobStart start;
    start.kind = history::JobKind::Program;
    start.fileName = document_.file();
    start.sent = ShownSettings();
    return jobs_->Begin(WindowJobs::Run::Program, cbCom_->currentText(), start);
}

bool TGlownaF::ReadingStarts()
{
    // A read-back begins no read job of its own.
    if (!jobs_ || link_->readingBack())
        return true;
    history::JobStart start;
    start.kind = history::JobKind::Read;
    return jobs_->Begin(WindowJobs::Run::Read, cbCom_->currentText(), start);
}

bool TGlownaF::VerificationStarts(bool afterProgramming)
{
    // Moving out of an optional leaves it engaged, hence the reset. The job from the history is
    // used by this start only, whether or not a job begins.
    std::optional<history::Job> fromHistory = std::move(jobToVerify_);
    jobToVerify_.reset();
    // A verification that follows programming begins no separate job.
    if (!jobs_ || afterProgramming)
        return true;
    history::JobStart start;
    start.kind = history::JobKind::Verify;
    // A verification asked for from the history records the job's file and settings. Otherwise it
    // records the editor's file and what the controls show.
    start.fileName = fromHistory ? fromHistory->fileName : document_.file();
    start.sent = fromHistory ? fromHistory->sent : ShownSettings();
    return jobs_->Begin(WindowJobs::Run::Verify, cbCom_->currentText(), start);
}

bool TGlownaF::ReportStarts(const TSettingsRecord& record, const TUserNotes& notes, const QString& settingsFile)
{
    if (!jobs_)
        return true;
    history::JobStart start;
    start.kind = history::JobKind::ReportExport;
    start.fileName = settingsFile;
    start.sent = history::Settings{record, notes};
    // A report export uses no port, hence the empty port name.
    return jobs_->Begin(WindowJobs::Run::Report, {}, start);
}

void TGlownaF::ReportEnded(const std::optional<FileError>& error, const QString& reportFile)
{
    if (!jobs_)
        return;
    // The failure text joins message and detail, e.g. "Cannot write" and "disk full" give "Cannot
    // write: disk full". An empty detail leaves just the message. Success records the absolute
    // path of the report.
    if (error)
        jobs_->End(WindowJobs::Run::Report, {history::JobOutcome::Failed,
                                             QString::fromStdString(error->message + (error->detail.empty() ? "" : ": " + error->detail)),
                                             std::nullopt, {}});
    else
        jobs_->End(WindowJobs::Run::Report, {history::JobOutcome::Succeeded, QFileInfo(reportFile).absoluteFilePath(), std::nullopt, {}});
}

void TGlownaF::ReportRunEnded(RunEnd end, const QString& text)
{
    if (!jobs_)
        return;
    // Reading counts only a read that is not a read-back. Only a finished read passes the settings
    // it loaded into the model.
    const bool reading = link_->readState() == ReadState::rsReading && !link_->readingBack();
    std::optional<history::Settings> read;
    if (end == RunEnd::ReadDone)
        read = history::Settings{model_.record, model_.notes};
    jobs_->OnRunEnded(end, text, link_->progState() != ProgState::psIdle, reading,
                      end == RunEnd::ProgrammingDone && verification_ && verification_->VerifyAfterProgramming(), read);
}

// As a read loads the module's settings into the record and the controls, but with the job's
// names and notes, after the question about unsaved changes. The settings are the job's: no
// file name is proposed for them.
void TGlownaF::OpenJobInEditor(const history::Job& job, const history::Settings& settings)
{
    // Nothing is replaced during programming, or when the operator cancels the question or the
    // save fails.
    if (ProgrammingGoesOn() || !SettleUnsavedChanges())
        return;
    model_.record = settings.record;
    model_.notes = settings.notes;
    LoadPass(Notes::Loaded, true);
    // Clearing the remembered name keeps "Save as ..." from proposing another file for the job's
    // settings.
    openDialogFileName_.clear();
    document_.SetJob(JobName(job));
    // The status note summarises the fields the load changed, and its tooltip lists them one per
    // line.
    const QStringList changed = ChangedByLoad(controls_, model_.record, model_.notes, true);
    ShowNote(ChangedByLoadNote(changed), changed.join(u'\n'));
    raise();
    activateWindow();
}

void TGlownaF::CompareJobWithEditor(const history::Job&, const history::Settings& settings)
{
    const history::Settings shown = ShownSettings();
    std::vector<FieldDifference> differences =
        CompareSettings(shown.record, shown.notes, settings.record, settings.notes, ComparedBytes::Values);
    // Unless the history window shows codes, code fields are masked in both columns, so no code
    // appears in the comparison.
    if (!historyWindow_->CodesShown()) {
        for (FieldDifference& d : differences)
            if (history::IsCodeField(d.field))
                d.first = d.second = history::text::kMasked;
    }
    // The comparison dialog is found by its object name among the history window's children and is
    // created once.
    auto* report = historyWindow_->findChild<VerificationDialog*>(QStringLiteral("JobComparison"));
    if (!report) {
        report = new VerificationDialog(historyWindow_);
        report->setObjectName(QStringLiteral("JobComparison"));
    }
    report->ShowReport(Text(window_text::kJobComparisonTitle),
                       Text(differences.empty() ? window_text::kJobAgrees : window_text::kJobDiffers), differences,
                       Text(window_text::kEditorColumn), Text(window_text::kJobColumn));
}

void TGlownaF::VerifyModuleAgainstJob(const history::Job& job, const history::Settings& settings)
{
    // The job is parked here so that VerificationStarts, when the verification begins, records
    // this job's file and settings rather than the editor's.
    jobToVerify_ = job;
    jobToVerify_->sent = settings;
    verification_->VerifyAgainst(settings.record);
    // The reset also covers a verification that never started, so a later one cannot pick up this
    // job.
    jobToVerify_.reset(); // used by the start, or not started at all
}

void TGlownaF::ExportJobReport(const history::Job& job, const history::Settings& settings)
{
    // Cancelling the file choice, or declining to go on without the history, writes nothing.
    const std::optional<ReportChoice> choice = reportFile_->ChooseReportFile(historyWindow_, ProposedReportName(job.fileName));
    if (!choice || !ReportStarts(settings.record, settings.notes, job.fileName))
        return;
    const auto error = WriteJobReport(settings.record, settings.notes, JobName(job), *choice);
    // The outcome is recorded before any error is shown to the operator.
    ReportEnded(error, choice->fileName);
    if (error)
        ShowFileError(*error);
}

} // namespace morvel
