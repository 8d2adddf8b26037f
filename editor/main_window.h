#pragma once

#include "editor/document_state.h"
#include "history/job.h"
#include "editor/field_controls.h"
#include "link/link_interfaces.h"
#include "link/module_link.h"
#include "link/monitored_port.h"
#include "link/port_descriptions.h"
#include "model/settings_file.h"
#include "model/settings_record.h"

#include <QMainWindow>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSettings;
class QTabWidget;
class QUrl;

namespace morvel {

class BatchDialog;
class HistoryAccess;
class HistoryWindow;
class LogActions;
class MessageBoxes;
class WindowJobs;
class PortBox;
class ModuleVerification;
class QtRunTimer;
class RecentFilesMenu;
class ReportFileDialog;
class RunStatus;
class RunTrace;
class SettingsFileDialogs;
class TextFileDialog;
class WatchedRunTimer;
class WindowMemory;
class WindowQuestions;
class TAboutBox;
class TFConfigWorkWeRe;
class TFconfigNumberWeRe;

// What the window works with besides the settings: the message boxes, the file dialogs, the
// serial port and the port list, the questions before work is lost, and the settings in which
// it remembers the operator's choices between sessions. main() passes the real ones, tests
// their fakes and settings of their own.
struct WindowServices {
    MessageBoxes& boxes;
    SettingsFileDialogs& files;
    ModulePort& port;
    PortLister listPorts;
    std::chrono::milliseconds replyTimeout;
    WindowQuestions& questions;
    QSettings& settings;
};

// The main window "Morvel Loader v 1.1 ENG": the port box and the two run buttons, the five
// editor pages, the information list and the menu. The controls are the editing copy of the
// settings; the window moves them to and from the record around each run and file action, owns
// the module link and shows the link's state on its widgets.
class TGlownaF final : public QMainWindow,
                       private InfoList,
                       private RunControls,
                       private LinkHooks {
    Q_OBJECT
public:
    TGlownaF(SettingsModel& model, WindowServices services, QWidget* parent = nullptr);
    ~TGlownaF() override;

    // The dialogs are created after the window and reused for every opening.
    void AttachDialogs(TFconfigNumberWeRe& outputReaction, TFConfigWorkWeRe& notification,
                       TAboutBox& about);

    // Event handlers, named after their control and event.
    void BprogramujClick();  // "Program settings"
    void BBloadClick();      // "Read settings"
    void Timer1Timer();      // the run time-out
    void Button1Click();     // File / "Save as ..."
    void Button2Click();     // File / "Load ..."
    // What "Load ..." does with the chosen name; the name stays the open dialog's for the
    // next "Save as ...".
    void LoadSettingsFile(const QString& name);
    void NewClick();         // File / "New": the start-up settings, after asking about unsaved changes
    void SaveClick();        // File / "Save": to the file the settings came from, else as "Save as ..."
    // A recent file or a dropped one: asks about unsaved changes, then loads it as "Load ..." does.
    void OpenSettingsFile(const QString& name);
    void StopClick();        // Tools / "Stop" (Esc): ends the run going on
    void Wyjscie1Click();    // File / "Exit"
    void InfoClick();        // Help / "About"
    void Kotaktzdziaemtechnicznym1Click();  // Help / Troubleshooting Guide / "Contact with support"
    void ExportReportClick();  // Tools / "Export report ..."
    void BatchProgrammingClick();  // Tools / "Batch programming ..."
    BatchDialog* Batch() const { return batchDialog_; }
    // The reaction buttons: each handler serves a family of buttons and opens the dialog for the
    // field of the clicked button.
    void BB_ConfigNumerWe1Re1Click(const QPushButton& button);      // an input's output reaction
    void BB_ConfigNumerSpecWe1Re1Click(const QPushButton& button);  // a special input's output reaction
    void BBConfigWorkWe1Re1Click(const QPushButton& button);        // an input's notification
    void BBConfigWorkSpecWe1Re1Click(const QPushButton& button);    // a special input's or an output's notification

    const ModuleLink& Link() const { return *link_; }
    // Where the settings came from and whether they are saved.
    const DocumentState& Document() const { return document_; }
    // The controls of the settings' fields on the five pages.
    FieldControls& Controls() { return controls_; }

    // Records the window's runs in `history` and offers "History ..." and "Record jobs in the
    // history" in the "Tools" menu. Nothing is opened before a run or the history window needs it.
    void UseHistory(HistoryAccess& history);
    void HistoryClick();  // Tools / "History ..."
    HistoryWindow* History() const { return historyWindow_; }

    // The dialog "Export report ..." asks with; the window's own Qt dialog until another is given.
    void UseReportFileDialog(ReportFileDialog& dialog) { reportFile_ = &dialog; }
    // The dialog of "Save log ..." and "Save trace of the last run ...".
    void UseTextFileDialog(TextFileDialog& dialog);
    // Where links go instead of the desktop (tests).
    void UseLinkOpener(std::function<bool(const QUrl&)> open) { openLink_ = std::move(open); }

protected:
    // Exit and the close box: asks first during a programming run and about unsaved changes,
    // then remembers the window's size and place.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildShell();
    void BuildMenu();
    void BuildToolsMenu();
    void AddReportItem();
    void ConnectRunControls();
    void ConnectReactionButtons();
    void OpenOutputReactionOf(const QPushButton& button);
    void OpenNotificationOf(const QPushButton& button);
    void FormCreate();
    void RunOutputFlagRules(bool withReportRule);
    void ClearStatus(); // the status bar's message and tooltip, at the start of a run
    template <typename Action>
    void ShowingErrors(Action action);
    template <typename Open>
    void EditingReaction(Open open);
    void ShowFileError(const FileError& error);
    void ShowRefusedFile(const QString& name, const FileError& error);
    void BuildFileItems();
    void BuildRunItems();
    void RememberVerifyOption();
    // Before the settings are replaced or closed: true when they may go (saved, discarded or
    // unchanged), false when the operator cancels or the save fails.
    bool SettleUnsavedChanges();
    bool SaveAs();
    bool SaveTo(const QString& name);
    // A load pass of the record (and the notes, unless a module read keeps them) into the controls,
    // then the output options' rules (with the report's when `withReportRule`), all as a load, not
    // an edit; then the texts shown from their start and the buttons' tips.
    enum class Notes { Loaded, Kept };
    void LoadPass(Notes notes, bool withReportRule);
    // What the settings are called in the question about unsaved changes.
    QString UnsavedSettingsName() const;
    void Remember(const QString& settingsFile);
    void ShowNote(const QString& text, const QString& tip = {});
    void SetEditingEnabled(bool enabled);
    void OnRunActivity();
    bool ProgrammingGoesOn() const;
    // Asks about what the checks before programming find; false when the operator cancels.
    bool ConfirmProgrammingWarnings();
    void UpdateTitle();
    void BeginTrace();

    // The job history (main_window_history.cpp): each returns false when the operator chose not
    // to run without the history.
    bool ProgrammingStarts();
    bool ReadingStarts();
    bool VerificationStarts(bool afterProgramming);
    bool ReportStarts(const TSettingsRecord& record, const TUserNotes& notes, const QString& settingsFile);
    void ReportEnded(const std::optional<FileError>& error, const QString& reportFile);
    void ReportRunEnded(RunEnd end, const QString& text);
    void OpenJobInEditor(const history::Job& job, const history::Settings& settings);
    void CompareJobWithEditor(const history::Job& job, const history::Settings& settings);
    void VerifyModuleAgainstJob(const history::Job& job, const history::Settings& settings);
    void ExportJobReport(const history::Job& job, const history::Settings& settings);
    history::Settings ShownSettings() const;

    // InfoList: ListBox1.
    int LineCount() const override;
    void AddLine(const QString& text) override;
    void RemoveFirstLine() override;
    void ReplaceLine(int index, const QString& text) override;
    // RunControls: the two buttons and the application's busy cursor.
    void SetProgramButtonEnabled(bool enabled) override;
    void SetReadButtonEnabled(bool enabled) override;
    void SetBusyCursor(bool busy) override;
    // LinkHooks.
    bool UserNumbersPass() override;
    void StoreControls() override;
    void LoadControls() override;
    void ShowError(const QString& text, const QString& hint) override;
    void ShowLinkLost(const QString& text, const QString& hint) override;
    void RunEnded(RunEnd end, const QString& text) override;

    SettingsModel& model_;
    WindowServices services_;
    FieldControls controls_;

    std::unique_ptr<WindowMemory> memory_;
    DocumentState document_;
    MonitoredPort monitoredPort_;  // the port as the link sees it, traced
    std::unique_ptr<RunTrace> trace_;
    bool traceContinues_ = false;  // the read-back after programming joins its trace
    QString programPort_;          // the port of the programming run started last
    QString readPort_;             // the port of the read or verification started last
    QString readNote_, readNoteTip_; // what the status bar says once a read has ended

    PortBox* cbCom_ = nullptr;
    QPushButton* bProgramuj_ = nullptr;
    QPushButton* bbLoad_ = nullptr;
    QTabWidget* pageControl2_ = nullptr;
    QWidget* information_ = nullptr;
    QListWidget* listBox1_ = nullptr;
    QtRunTimer* timer1_ = nullptr;
    std::unique_ptr<WatchedRunTimer> watchedTimer_;
    QLabel* statusText_ = nullptr;
    RunStatus* runStatus_ = nullptr;
    LogActions* logActions_ = nullptr;
    RecentFilesMenu* recentFiles_ = nullptr;
    QAction* newAction_ = nullptr;
    QAction* loadAction_ = nullptr;
    QAction* stopAction_ = nullptr;
    QAction* warnBeforeProgramming_ = nullptr;
    std::unique_ptr<ModuleLink> link_;
    std::unique_ptr<ModuleVerification> verification_;  // the "Tools" menu; uses link_
    bool busy_ = false;
    QString openDialogFileName_;  // the name last chosen to load; the save dialog proposes it

    HistoryAccess* history_ = nullptr;
    std::unique_ptr<WindowJobs> jobs_;
    HistoryWindow* historyWindow_ = nullptr;
    BatchDialog* batchDialog_ = nullptr;
    std::optional<history::Job> jobToVerify_; // the settings of the next verification, from the history

    std::unique_ptr<ReportFileDialog> ownReportFile_;
    ReportFileDialog* reportFile_ = nullptr;
    std::function<bool(const QUrl&)> openLink_;

    TFconfigNumberWeRe* outputReaction_ = nullptr;
    TFConfigWorkWeRe* notification_ = nullptr;
    TAboutBox* about_ = nullptr;
};

} // namespace morvel
