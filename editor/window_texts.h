/*
 * Message texts of the main window, as constant C strings grouped by the menu, dialog or list that
 * shows them. Markers %1, %2 … mark where a step, a count, a file, a port, a time or a reason goes
 * in; whoever fills a text must supply that many values, in that order. Several texts quote the
 * caption of a button or of another text word for word, so renaming a caption means changing each
 * text that quotes it. Texts that begin in lower case are pieces meant to sit inside another
 * sentence.
 */
#pragma once

// Texts the main window adds to the messages it shows. The captions of the controls stay with
// the pages that build them.
namespace morvel::window_text {

// Under a file that could not be loaded: which file, and that nothing was replaced.
inline constexpr const char* kRefusedFile = "File: %1";
// Shown together with kRefusedFile, whose %1 is the file that was refused.
inline constexpr const char* kPreviousSettingsKept = "The editor still shows the previous settings.";

// The status bar after a time-out: %1 the step that got no reply ("no reply to frame 3 of 27").
inline constexpr const char* kNoReplyStatus = "No answer from module: %1";

// The "Tools" menu: verifying the module and comparing with a file.
inline constexpr const char* kToolsMenu = "Tools";
// The three entries of the "Tools" menu named by kToolsMenu; the last is an on/off choice rather
// than an action.
inline constexpr const char* kVerifyModule = "Verify module";
inline constexpr const char* kCompareWithFile = "Compare with file ...";
inline constexpr const char* kVerifyAfterProgramming = "Verify after programming";

// Lines of the information list.
inline constexpr const char* kVerificationStarted = "Verification: reading the module ...";
// Two wordings for a passed check: this one compares the module with the editor, the next with
// what was just programmed.
inline constexpr const char* kVerificationPassed = "Verified: the module holds the settings shown in the editor.";
inline constexpr const char* kVerificationAfterProgrammingPassed = "Verified: the module holds the settings just programmed.";
// The singular case gets a text of its own; the count of differing settings goes into
// kVerificationFailed's %1, so three differences read "3 settings differ".
inline constexpr const char* kVerificationFailedOne = "Verification failed: 1 setting differs in the module. Program it again.";
inline constexpr const char* kVerificationFailed = "Verification failed: %1 settings differ in the module. Program it again.";
// %1 is the reason, between parentheses; kMangledReadBack is such a reason, which is why it starts
// in lower case and has no full stop.
inline constexpr const char* kVerificationImpossible =
    "Could not verify (%1). Check the port and the cable, then verify again.";
// Why a read-back of another length than a module sends gives no verdict: %1 bytes, %2 expected.
inline constexpr const char* kMangledReadBack =
    "the module's reply was %1 bytes long instead of %2, so the line added or lost bytes";

// The report dialog.
inline constexpr const char* kVerificationTitle = "Verify module";
// The report dialog's title depends on what was compared: the module (kVerificationTitle) or a
// file (this one).
inline constexpr const char* kComparisonTitle = "Compare with file";
// A passed check again has two wordings, matching the two kinds of verification in the information
// list.
inline constexpr const char* kModuleAgrees = "The module holds the settings shown in the editor.";
inline constexpr const char* kModuleAgreesAfterProgramming = "The module holds the settings just programmed.";
// Shown above the table of differing settings, whose columns are named by kSettingColumn and the
// column texts below.
inline constexpr const char* kModuleDiffers =
    "The module holds other values in these settings. Program it again; if they still differ, replace the module.";
// Spans two lines through the embedded line break; %1 is the reason the read failed.
inline constexpr const char* kModuleUnreadable = "The module could not be read, so it is not verified: %1\n"
                                                 "Check the port and the cable, then verify again.";
// %1 is the file compared with; a comparison never loads the file, as the second text says.
inline constexpr const char* kFileAgrees = "The editor and %1 hold the same settings.";
inline constexpr const char* kFileDiffers = "The editor and %1 differ in these settings. Nothing was loaded.";
// The first column names the setting and the second holds the editor's value; the third is the
// module's or the file's value, depending on the comparison.
inline constexpr const char* kSettingColumn = "Setting";
inline constexpr const char* kEditorColumn = "Editor";
inline constexpr const char* kModuleColumn = "Module";
inline constexpr const char* kFileColumn = "File";
// The buttons of the report dialog.
inline constexpr const char* kCopyTable = "Copy as text";
inline constexpr const char* kClose = "Close";

// "Contact with support" without a mail program.
inline constexpr const char* kSupportTitle = "Contact with support";
// Quotes the caption of the "Copy" button (kCopyMessage), so both must be changed together.
inline constexpr const char* kNoMailProgram =
    "No mail program opened the support mail. Write to the support address with this subject and text; "
    "\"Copy\" puts them on the clipboard.";
// %1 the address, %2 the subject, %3 the program and its version, %4 the system.
inline constexpr const char* kSupportMessage = "To: %1\nSubject: %2\n\nProgram: %3\nSystem: %4\n";
// Its caption is quoted in kNoMailProgram.
inline constexpr const char* kCopyMessage = "Copy";

// The report of the "Tools" menu.
inline constexpr const char* kExportReport = "Export report ...";
// Caption and file filters of the save dialog for the report, one filter for PDF and one for HTML.
inline constexpr const char* kReportDialogTitle = "Export report";
inline constexpr const char* kReportPdfFilter = "PDF (*.pdf)";
inline constexpr const char* kReportHtmlFilter = "HTML (*.html *.htm)";
// Options of the report: whether the codes are printed, and whether only the differences from a
// new settings file are listed.
inline constexpr const char* kReportShowCodes = "Print the SIM PIN and the SMS access code";
inline constexpr const char* kReportChangedOnly = "List only what differs from a new settings file";
// Names the source of a report: unsaved settings, or %1 the file the editor holds, possibly edited
// since loading.
inline constexpr const char* kUnsavedSettings = "the editor's settings (not saved to a file)";
inline constexpr const char* kEditedSettings = "%1, as the editor holds it";
// %1 is the program's version.
inline constexpr const char* kReportProgram = "Morvel Loader %1";

// The job history.
inline constexpr const char* kHistoryItem = "History ...";
// Menu entries and caption of the job history.
inline constexpr const char* kRecordJobs = "Record jobs in the history";
inline constexpr const char* kHistoryCaption = "Job history";
// Three questions for when the history cannot be written; they differ only in what is about to
// happen: programming, another run, or writing a report.
inline constexpr const char* kHistoryProgramAnyway =
    "The job history cannot be written, so this programming run would not be on record. Program anyway?";
inline constexpr const char* kHistoryRunAnyway =
    "The job history cannot be written, so this run would not be on record. Go on anyway?";
inline constexpr const char* kHistoryReportAnyway =
    "The job history cannot be written, so this report would not be on record. Write it anyway?";
// Shown after the job has already run, so it reports a gap in the record rather than asking.
inline constexpr const char* kHistoryEndLost =
    "The job ran, but its end could not be recorded in the job history.";
// A lower-case fragment that describes how a job ended when a new run began before it finished.
inline constexpr const char* kRunStartedAfresh = "started afresh by a new run before it ended";
// The window goes on without the history rather than refusing to open.
inline constexpr const char* kHistoryUnavailable =
    "The job history cannot be opened. The window works without it; no job is recorded.";

// The shop server: "Tools / Shop server ...", its dialog and the status bar's line.
inline constexpr const char* kShopItem = "Shop server ...";
// Caption of the shop server dialog.
inline constexpr const char* kShopCaption = "Shop server";
// Laid out over four lines by its embedded line breaks; it shows a connection string and a service
// name as the two forms accepted.
inline constexpr const char* kShopExplained =
    "The shop's PostgreSQL server keeps the jobs of every workstation of the shop. Give it as a\n"
    "connection string (postgresql://morvel@shop-server/morvel) or a service name (service=morvel).\n"
    "Put the password in ~/.pgpass or pg_service.conf, never here. Leave it empty to keep the jobs\n"
    "on this computer only.";
// Shown when the given connection string holds a password; the window stores none.
inline constexpr const char* kShopPasswordHere =
    "The connection string holds a password. Take it out and put the password in ~/.pgpass (or the "
    "service's entry of pg_service.conf); the window keeps no passwords.";
// For a build that records jobs locally only.
inline constexpr const char* kShopLocalOnly =
    "This build of Morvel Loader records the job history on this computer only: it has no shop server.";
// Status bar lines; %1 counts the jobs still waiting to be sent, except in kShopSynced, where %1
// is the time of the sync and %2 the count.
inline constexpr const char* kShopSyncing = "shop server: syncing ...";
inline constexpr const char* kShopUnreachable = "shop server unreachable, %1 jobs wait";
inline constexpr const char* kShopSynced = "shop server: synced at %1, %2 jobs wait";
inline constexpr const char* kShopRefused = "shop server refused the login, %1 jobs wait";
inline constexpr const char* kShopFailed = "shop server sync failed, %1 jobs wait";

// The "History" window.
inline constexpr const char* kHistoryTitle = "Job history";
// Placeholder text of the history window's search box, naming what the search covers.
inline constexpr const char* kHistorySearchHint = "Search names, numbers, notes, file or port";
inline constexpr const char* kHistoryShowCodes = "Show the SIM PIN and the SMS access code";
// Actions on the chosen job of the history window.
inline constexpr const char* kHistoryOpen = "Open in editor";
inline constexpr const char* kHistoryCompare = "Compare with editor";
inline constexpr const char* kHistoryVerify = "Verify module against this job";
inline constexpr const char* kHistoryReport = "Export report ...";
inline constexpr const char* kHistoryDelete = "Delete job";
// Quotes the command that removes deleted jobs from the file; a deleted job only leaves the lists.
inline constexpr const char* kHistoryDeleteQuestion =
    "Delete this job from the lists? It stays in the history file until \"morvel history purge\" removes it.";
// Used when only the newest jobs are loaded; kHistoryCountAll when every job is listed. %1 is the
// count.
inline constexpr const char* kHistoryCount = "%1 newest jobs listed; scroll down for older ones";
inline constexpr const char* kHistoryCountAll = "%1 jobs";
// Eight column headings of the history list, left to right.
inline constexpr const char* kHistoryColumns[] = {"Time", "Kind", "Outcome", "Name", "Number", "File", "Port",
                                                  "Workstation"};
// %1 and %2 place a job among the jobs it belongs to.
inline constexpr const char* kJobSettingsTitle = "job %1 of %2";
// Column and texts for comparing the editor with a job; the column plays the part that kFileColumn
// plays when comparing with a file.
inline constexpr const char* kJobColumn = "Job";
inline constexpr const char* kJobComparisonTitle = "Compare with job";
inline constexpr const char* kJobAgrees = "The editor and the job hold the same settings.";
inline constexpr const char* kJobDiffers = "The editor and the job differ in these settings. Nothing was loaded.";
inline constexpr const char* kJobNoSettings = "This job holds no settings.";

// The detail of a job.
inline constexpr const char* kDetailKind = "Kind";
// Labels of the job detail, one per line of that view.
inline constexpr const char* kDetailOutcome = "Outcome";
inline constexpr const char* kDetailStarted = "Started";
inline constexpr const char* kDetailEnded = "Ended";
inline constexpr const char* kDetailPort = "Port";
inline constexpr const char* kDetailFile = "File";
inline constexpr const char* kDetailTool = "Program";
inline constexpr const char* kDetailWorkstation = "Workstation";
inline constexpr const char* kDetailDifferences = "Differences (sent, module)";
inline constexpr const char* kDetailSettings = "Settings";
inline constexpr const char* kDetailUsers = "Users";

// "Tools / Batch programming ...": one module per row of a table of cars.
inline constexpr const char* kBatchProgramming = "Batch programming ...";
// The batch dialog's labels, in the order its controls are captioned.
inline constexpr const char* kBatchTitle = "Batch programming";
inline constexpr const char* kBatchTemplate = "Template:";
inline constexpr const char* kBatchEditorSettings = "the settings shown in the editor";
inline constexpr const char* kBatchTable = "Table of cars:";
inline constexpr const char* kBatchOut = "Settings files to:";
inline constexpr const char* kBatchNameColumn = "Name the files after:";
// Chosen when the files are named after the row number instead of a column of the table.
inline constexpr const char* kBatchRowNumber = "the row number";
inline constexpr const char* kBatchReports = "Reports to:";
// Chosen when no reports are written.
inline constexpr const char* kBatchNoReports = "no reports";
inline constexpr const char* kBatchBrowse = "Browse ...";
inline constexpr const char* kBatchAuto = "Find the next module by itself (its port appearing, or a module answering)";
inline constexpr const char* kBatchKeepGoing = "Go on with the next row after a unit that fails or differs";
// Quoted word for word in kBatchFilesExist, which also quotes the Start button.
inline constexpr const char* kBatchReplace = "Replace settings files and reports that exist";
// %1: how many files; %2: the first of them.
inline constexpr const char* kBatchFilesExist =
    "No module was touched: %1 of the files this batch would write exist already (%2). Choose other "
    "folders, or tick \"Replace settings files and reports that exist\", then Start.";
// Quoted in kBatchFilesExist, kBatchChooseTable and kBatchChooseOut.
inline constexpr const char* kBatchStart = "Start";
inline constexpr const char* kBatchStop = "Stop";
// Quoted in kBatchConnectPrompt, so a new caption must be carried there.
inline constexpr const char* kBatchConnected = "Module connected";
inline constexpr const char* kBatchClose = "Close";
// Headings of the batch table's five columns.
inline constexpr const char* kBatchColumnRow = "Row";
inline constexpr const char* kBatchColumnName = "File";
inline constexpr const char* kBatchColumnUnit = "Unit";
inline constexpr const char* kBatchColumnState = "State";
inline constexpr const char* kBatchColumnReason = "Reason";
inline constexpr const char* kBatchChooseTable = "Choose the table of cars (CSV), then Start.";
inline constexpr const char* kBatchChooseOut = "Choose the folder for the settings files, then Start.";
// Qt file dialog filters: ";;" separates the entries and each pattern list stands in parentheses.
inline constexpr const char* kBatchTableFilter = "Tables (*.csv *.txt);;All files (*)";
inline constexpr const char* kBatchTemplateFilter = "pliki orv (*.orv);;Wszystkie (*)";
// %1 is what is wrong with the table or the template; nothing has been programmed at that point.
inline constexpr const char* kBatchRefused = "No module was touched. Correct the table or the template:\n%1";
// %1 names the current unit and %2 the port the module is connected to; each wait text puts the
// unit on its own line above.
inline constexpr const char* kBatchConnectPrompt = "%1\nConnect its module to %2, then press \"Module connected\".";
inline constexpr const char* kBatchWaitGone = "%1\nWaiting for the programmed module to be disconnected from %2 ...";
inline constexpr const char* kBatchWaitCome = "%1\nWaiting for the next module on %2 ...";
// %1 is the batch, %2 the units already done in an earlier run, %3 all units.
inline constexpr const char* kBatchContinues = "Batch %1 continues: %2 of %3 units were done in an earlier run.";
// Eight markers in order: batch, units, succeeded, failed, not done, seconds, files written,
// reports.
inline constexpr const char* kBatchSummary =
    "Batch %1: %2 units; succeeded %3, failed %4, not done %5; %6 s. Files written: %7, reports: %8.";
// %1 is why the history could not be opened; without it the batch can neither be recorded nor
// resumed.
inline constexpr const char* kBatchNoHistory =
    "The job history cannot be opened (%1). The batch is not recorded and cannot be continued later.";
inline constexpr const char* kBatchWindowBusy = "A run of the main window is going on; start the batch once it has ended.";

} // namespace morvel::window_text
