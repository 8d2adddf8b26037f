#include "editor/main_window.h"

#include "dialogs/notification_dialog.h"
#include "dialogs/output_reaction_dialog.h"
#include "dialogs/reaction_openers.h"
#include "editor/about_box.h"
#include "editor/batch_dialog.h"
#include "editor/binding.h"
#include "editor/entry_rules.h"
#include "editor/file_drop.h"
#include "editor/history_recording.h"
#include "editor/interlocks.h"
#include "editor/load_changes.h"
#include "editor/log_actions.h"
#include "editor/menu_keys.h"
#include "editor/message_boxes.h"
#include "editor/module_verification.h"
#include "editor/page_builder.h"
#include "editor/pages.h"
#include "editor/port_box.h"
#include "editor/reaction_tooltips.h"
#include "editor/recent_files.h"
#include "editor/report_export.h"
#include "editor/required_control.h"
#include "editor/run_status.h"
#include "editor/settings_file_dialogs.h"
#include "editor/support_contact.h"
#include "editor/unsaved_changes.h"
#include "editor/window_keys.h"
#include "editor/window_memory.h"
#include "editor/window_texts.h"
#include "fields/programming_warnings.h"
#include "link/info_list.h"
#include "link/run_timer.h"
#include "link/timeout_step.h"
#include "model/defaults.h"
#include "model/field_catalogue.h"
#include "model/model_texts.h"
#include "model/record_fields.h"
#include "model/record_offsets.h"
#include "model/setting_counts.h"
#include "model/settings_file.h"
#include "widgets/notes_memo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>

namespace morvel {

namespace {

const char* const kWindowCaption = "Morvel Loader v 1.1 ENG";
// Caption of the box that shows a failed action's error, as the program's general error
// handler does.
const char* const kErrorCaption = "Morvel Loader";

// Sizes of the window's frame in pixels.
constexpr int kWindowWidth = 751;
constexpr int kWindowHeight = 686;
constexpr int kTopStripHeight = 49;
constexpr int kPagesHeight = 440;
constexpr int kStatusBarHeight = 19;
constexpr int kColumnSpacing = 2;
constexpr int kPortBoxWidth = 145;
constexpr int kRunButtonWidth = 105;
constexpr int kRunButtonHeight = 33;

std::filesystem::path ToPath(const QString& name)
{
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString FromBytes(const std::string& utf8) { return QString::fromStdString(utf8); }

// The sentences for the status bar: what happened at the step that timed out, then what to do.
QStringList TimeOutStatus(const TimeOutReport& report)
{
    QString happened = report.unexpectedReply;
    if (happened.isEmpty() && !report.step.isEmpty())
        happened = Caption(window_text::kNoReplyStatus).arg(report.step);
    QStringList parts;
    if (!happened.isEmpty())
        parts << happened.left(1).toUpper() + happened.mid(1) + u'.';
    parts << report.advice.split(u'\n', Qt::SkipEmptyParts);
    return parts;
}

// A page inside a borderless scroll area: under larger desktop fonts the page scrolls rather
// than pushing the window beyond its size. The page keeps its own name and stays the parent
// of its controls.
QWidget* Scrollable(QWidget* page)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}

// The height a list needs to show `lines` lines without scrolling, measured on a row of its own.
int InfoListHeight(QListWidget& list, int lines)
{
    list.addItem(QString());
    const int row = list.sizeHintForRow(0);
    delete list.takeItem(0);
    return row * lines + 2 * list.frameWidth();
}

} // namespace

TGlownaF::TGlownaF(SettingsModel& model, WindowServices services, QWidget* parent)
    : QMainWindow(parent), model_(model), services_(std::move(services)),
      memory_(std::make_unique<WindowMemory>(services_.settings)), monitoredPort_(services_.port),
      trace_(std::make_unique<RunTrace>()),
      ownReportFile_(std::make_unique<QtReportFileDialog>()), reportFile_(ownReportFile_.get()), openLink_(OpenWithDesktop)
{
    setObjectName(QStringLiteral("GlownaF"));
    setWindowTitle(Caption(kWindowCaption));
    BuildShell();
    BuildMenu();
    ConnectRunControls();
    ConnectReactionButtons();
    ConnectInterlocks(controls_);
    InstallEntryRules(controls_, *this, services_.boxes);
    FormCreate();
    BuildToolsMenu();
    AddReportItem();
    BuildRunItems();
    // Once every menu stands in the bar, so that each gets its keys.
    InstallMenuKeys(*this);
    InstallWindowKeys(*this, *pageControl2_, *bProgramuj_, *bbLoad_);
    logActions_ = new LogActions(*listBox1_, *trace_, services_.boxes, *this);
    new FileDrop(*this, [this](const QString& file) { OpenSettingsFile(file); });
    if (const QString folder = memory_->LastFolder(); !folder.isEmpty())
        services_.files.SetStartFolder(folder);

    // From here on, a change of a field is the operator's edit.
    document_.WatchControls(*pageControl2_);
    connect(&document_, &DocumentState::Changed, this, &TGlownaF::UpdateTitle);
    for (int u = 1; u <= kUserCount; ++u) {
        // The notification buttons' tips name the users as their fields show them.
        for (const FieldInfo* field : {&RequireField("UserNumber", u), FieldAt(FieldBlock::Notes, UserNameOffset(u))})
            connect(&controls_.Edit(*field), &QLineEdit::textChanged, this,
                    [this] { DescribeReactionButtons(controls_, model_.record); });
    }

    resize(kWindowWidth, kWindowHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Where and how large the operator left the window last time.
    if (const QByteArray geometry = memory_->Geometry(); !geometry.isEmpty())
        restoreGeometry(geometry);
}

TGlownaF::~TGlownaF()
{
    if (busy_)
        QGuiApplication::restoreOverrideCursor();
}

void TGlownaF::BuildShell()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);

    // The strip at the top: the port and the two runs.
    auto* strip = new QWidget(central);
    strip->setObjectName(QStringLiteral("PageControl1"));
    strip->setFixedHeight(kTopStripHeight);
    cbCom_ = new PortBox(services_.listPorts, strip);
    cbCom_->setObjectName(QStringLiteral("CBcom"));
    cbCom_->setEditable(true);
    cbCom_->setInsertPolicy(QComboBox::NoInsert);
    cbCom_->setFixedWidth(kPortBoxWidth);
    cbCom_->setEditText(QStringLiteral("CBcom"));
    bProgramuj_ = NewButton(strip, "Bprogramuj", Caption("Program settings"));
    bbLoad_ = NewButton(strip, "BBload", Caption("Read settings"));
    for (QPushButton* button : {bProgramuj_, bbLoad_})
        button->setMinimumSize(kRunButtonWidth, kRunButtonHeight);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(8, 4, 8, 4);
    stripLayout->addWidget(cbCom_);
    stripLayout->addWidget(bProgramuj_);
    stripLayout->addWidget(bbLoad_);
    stripLayout->addStretch();

    pageControl2_ = new QTabWidget(central);
    pageControl2_->setObjectName(QStringLiteral("PageControl2"));
    // The starting height; the pages take what the window grows beyond its starting size.
    pageControl2_->setFixedHeight(kPagesHeight);
    const auto title = [](WindowPage page) {
        const std::string_view text = PageTitle(page);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    };
    pageControl2_->addTab(Scrollable(BuildBasicPage(controls_)), title(WindowPage::Basic));
    pageControl2_->addTab(Scrollable(BuildNumbersPage(controls_)), title(WindowPage::Numbers));
    pageControl2_->addTab(BuildInputsPage(controls_), title(WindowPage::Inputs)); // scrolls within itself
    pageControl2_->addTab(Scrollable(BuildSpecialPage(controls_)), title(WindowPage::Special));
    pageControl2_->addTab(Scrollable(BuildOutputsPage(controls_)), title(WindowPage::Outputs));
    pageControl2_->setCurrentIndex(0);

    auto* information = NewGroupBox(central, "GroupBox1", Caption("Informations"));
    information_ = information;
    listBox1_ = new QListWidget(information);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    // Every line the link keeps stays in view: the list is at least as tall as all of them.
    listBox1_->setMinimumHeight(InfoListHeight(*listBox1_, kInfoListMaxLines));
    auto* informationLayout = new QVBoxLayout(information);
    informationLayout->setContentsMargins(4, 2, 4, 4);
    informationLayout->addWidget(listBox1_);

    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kColumnSpacing);
    column->addWidget(strip);
    column->addWidget(pageControl2_, 1);
    column->addWidget(information);  // the rest of the starting height

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setFixedHeight(kStatusBarHeight);
    // What the runs wait for and what a load or read left to say; a long text is cut rather
    // than widening the window, and its tip holds it whole.
    statusText_ = new QLabel(statusBar());
    statusText_->setObjectName(QStringLiteral("StatusText"));
    statusText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(statusText_, 1);

    timer1_ = new QtRunTimer(services_.replyTimeout, this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->SetTimeoutHandler([this] { Timer1Timer(); });
    watchedTimer_ = std::make_unique<WatchedRunTimer>(*timer1_, [this] { OnRunActivity(); });
}

void TGlownaF::BuildMenu()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    auto addItem = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* action = menu->addAction(Caption(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    QMenu* file = menuBar()->addMenu(Caption("File"));
    file->setObjectName(QStringLiteral("Plik1"));
    newAction_ = addItem(file, "New", window_text::kNew);
    newAction_->setShortcut(QKeySequence::New);
    connect(newAction_, &QAction::triggered, this, &TGlownaF::NewClick);
    loadAction_ = addItem(file, "Odczytaj3", "Load ...");
    loadAction_->setShortcut(QKeySequence::Open);
    connect(loadAction_, &QAction::triggered, this, &TGlownaF::Button2Click);
    recentFiles_ = new RecentFilesMenu(*memory_, [this](const QString& name) { OpenSettingsFile(name); }, file);
    file->addMenu(recentFiles_);
    QAction* save = addItem(file, "Save", window_text::kSave);
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &TGlownaF::SaveClick);
    QAction* saveAs = addItem(file, "Zapiszjako2", "Save as ...");
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAs, &QAction::triggered, this, &TGlownaF::Button1Click);
    file->addSeparator()->setObjectName(QStringLiteral("N1"));
    QAction* exit = addItem(file, "Wyjscie1", "Exit");
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &TGlownaF::Wyjscie1Click);

    QMenu* help = menuBar()->addMenu(Caption("Help"));
    help->setObjectName(QStringLiteral("Pomoc1"));
    connect(addItem(help, "Info", "About"), &QAction::triggered, this, &TGlownaF::InfoClick);
    QMenu* troubleshooting = help->addMenu(Caption("Troubleshooting Guide"));
    troubleshooting->setObjectName(QStringLiteral("Rozwiazywanieproblemw1"));
    troubleshooting->menuAction()->setObjectName(QStringLiteral("Rozwiazywanieproblemw1"));
    connect(addItem(troubleshooting, "Kotaktzdziaemtechnicznym1", "Contact with support"),
            &QAction::triggered, this, &TGlownaF::Kotaktzdziaemtechnicznym1Click);
}

// "Tools" between "File" and "Help"; it works with the link, so it comes after FormCreate.
void TGlownaF::BuildToolsMenu()
{
    // The port a verification reads: a read-back the operator starts begins a trace of its own,
    // the one after programming adds to the programming run's.
    const auto verificationPort = [this] {
        if (!link_->runInProgress()) {
            if (!traceContinues_)
                BeginTrace();
            readPort_ = cbCom_->currentText();
        }
        return cbCom_->currentText();
    };
    verification_ = std::make_unique<ModuleVerification>(ModuleVerification::Context{
        *this, controls_, model_, *link_, services_.files, verificationPort,
        [this](const QString& name, const FileError& error) { ShowRefusedFile(name, error); },
        [this](bool afterProgramming) { return VerificationStarts(afterProgramming); },
        [this](bool afterProgramming, RunEnd end, const QString& line, const std::vector<FieldDifference>& differences,
               const TEepromImage* module) {
            if (jobs_)
                jobs_->OnVerified(afterProgramming, end, line, differences, module);
        }});
    verification_->InsertMenu(*menuBar(), RequireControl<QMenu>(*this, QStringLiteral("Pomoc1")).menuAction());
    RememberVerifyOption();
}

// "Verify after programming" as the operator left it; on for a new operator, as the command
// line verifies by default.
void TGlownaF::RememberVerifyOption()
{
    auto& verify = RequireControl<QAction>(*this, QStringLiteral("VerifyAfterProgramming"));
    verify.setChecked(memory_->VerifyAfterProgramming());
    connect(&verify, &QAction::toggled, this, [this](bool on) { memory_->SetVerifyAfterProgramming(on); });
    // Beside it, whether the settings are checked before programming; "Do not ask again" in the
    // warnings clears it, and here the operator sets it again.
    auto& tools = RequireControl<QMenu>(*this, QStringLiteral("ToolsMenu"));
    const QList<QAction*> items = tools.actions();
    const qsizetype after = items.indexOf(&verify) + 1;
    warnBeforeProgramming_ = new QAction(Caption(window_text::kWarnBeforeProgramming), &tools);
    warnBeforeProgramming_->setObjectName(QStringLiteral("WarnBeforeProgramming"));
    warnBeforeProgramming_->setCheckable(true);
    warnBeforeProgramming_->setChecked(memory_->WarnBeforeProgramming());
    tools.insertAction(after < items.size() ? items.at(after) : nullptr, warnBeforeProgramming_);
    connect(warnBeforeProgramming_, &QAction::toggled, this, [this](bool on) { memory_->SetWarnBeforeProgramming(on); });
}

// "Stop" and the trace of the last run close the "Tools" menu.
void TGlownaF::BuildRunItems()
{
    auto& tools = RequireControl<QMenu>(*this, QStringLiteral("ToolsMenu"));
    tools.addSeparator();
    QAction* saveTrace = tools.addAction(Caption(window_text::kSaveTrace));
    saveTrace->setObjectName(QStringLiteral("SaveTrace"));
    connect(saveTrace, &QAction::triggered, this, [this] { logActions_->SaveTrace(); });
    stopAction_ = tools.addAction(Caption(window_text::kStop));
    stopAction_->setObjectName(QStringLiteral("Stop"));
    stopAction_->setShortcut(QKeySequence(Qt::Key_Escape));
    stopAction_->setEnabled(false);
    connect(stopAction_, &QAction::triggered, this, &TGlownaF::StopClick);
    runStatus_ = new RunStatus(*statusText_, *link_, *timer1_, this);
}

// "Export report ..." closes the "Tools" menu, after a line.
void TGlownaF::AddReportItem()
{
    auto& tools = RequireControl<QMenu>(*this, QStringLiteral("ToolsMenu"));
    tools.addSeparator();
    QAction* exportReport = tools.addAction(Caption(window_text::kExportReport));
    exportReport->setObjectName(QStringLiteral("ExportReport"));
    connect(exportReport, &QAction::triggered, this, &TGlownaF::ExportReportClick);
    QAction* batchProgramming = tools.addAction(Caption(window_text::kBatchProgramming));
    batchProgramming->setObjectName(QStringLiteral("BatchProgramming"));
    connect(batchProgramming, &QAction::triggered, this, &TGlownaF::BatchProgrammingClick);
}

// Tools / "Batch programming ...": the dialog runs its units on its own link; the window's link
// lets go of the port when a batch starts.
void TGlownaF::BatchProgrammingClick()
{
    if (!batchDialog_) {
        batchDialog_ = new BatchDialog(this, BatchDialog::Context{[this] { return ShownSettings(); },
                                                                  [this] { return cbCom_->currentText(); },
                                                                  [this] { services_.port.Close(); },
                                                                  [this] { return link_->runInProgress(); }, history_});
    }
    batchDialog_->open();
}

void TGlownaF::ConnectRunControls()
{
    connect(bProgramuj_, &QPushButton::clicked, this, &TGlownaF::BprogramujClick);
    connect(bbLoad_, &QPushButton::clicked, this, &TGlownaF::BBloadClick);
}

// Every button that opens a reaction dialog, as the pages made them from the catalogue.
void TGlownaF::ConnectReactionButtons()
{
    for (const FieldInfo* field : controls_.Fields()) {
        const bool input = field->page == PageTitle(WindowPage::Inputs);
        void (TGlownaF::*handler)(const QPushButton&) = nullptr;
        if (field->editor == FieldEditor::ReactionDialog)
            handler = input ? &TGlownaF::BB_ConfigNumerWe1Re1Click : &TGlownaF::BB_ConfigNumerSpecWe1Re1Click;
        else if (field->editor == FieldEditor::NotificationDialog)
            handler = input ? &TGlownaF::BBConfigWorkWe1Re1Click : &TGlownaF::BBConfigWorkSpecWe1Re1Click;
        if (!handler)
            continue;
        QPushButton* button = &controls_.Button(*field);
        connect(button, &QPushButton::clicked, this, [this, button, handler] { (this->*handler)(*button); });
    }
}

// The creation handler: fills the combos, puts the defaults into the record and the controls,
// brings the output fields' enabled states in line, and makes the link ready. The port stays
// closed and the information list empty.
void TGlownaF::FormCreate()
{
    // 1. The port names; the port of the last run that worked when it is there, else the first.
    cbCom_->FillAndSelect(memory_->LastPort());
    // 2. The SMS-centre presets and the preset's number.
    FillSmsCentres(controls_.SmsCentres());
    CBcentrumChange(controls_);
    // 3. and 7. The serial port comes with its line settings (link/serial_port.h).
    // 4. The defaults.
    ApplyDefaults(model_.record);
    // 5. and 6. The controls from the record and the notes, then the output options' fields.
    LoadPass(Notes::Loaded, false);
    // 8. and 9. The link with its framer and its store of read bytes. Its port traces every run.
    link_ = std::make_unique<ModuleLink>(
        LinkEnvironment{*this, *this, *watchedTimer_, monitoredPort_, *this}, model_.record, model_.image);
    monitoredPort_.SetTrace(&trace_->Trace());
}

// After a load the output options bring their fields in line, also where a box kept its state.
void TGlownaF::RunOutputFlagRules(bool withReportRule)
{
    namespace ro = record_offset;
    for (std::uint8_t option : {ro::kFlagOutput1BySms, ro::kFlagOutput1AutoOff, ro::kFlagOutput2BySms,
                                ro::kFlagOutput2AutoOff})
        OutputOptionRule(controls_, option);
    if (withReportRule)
        OutputOptionRule(controls_, ro::kFlagPeriodicReport);
}

void TGlownaF::AttachDialogs(TFconfigNumberWeRe& outputReaction, TFConfigWorkWeRe& notification,
                             TAboutBox& about)
{
    outputReaction_ = &outputReaction;
    notification_ = &notification;
    about_ = &about;
}

// Errors that end an action are shown in a box with their text, and the window carries on.
template <typename Action>
void TGlownaF::ShowingErrors(Action action)
{
    try {
        action();
    } catch (const std::exception& error) {
        services_.boxes.Show(this, Caption(kErrorCaption), FromBytes(error.what()));
    }
}

void TGlownaF::ClearStatus()
{
    statusBar()->clearMessage();
    statusBar()->setToolTip(QString());
}

void TGlownaF::BprogramujClick()
{
    ClearStatus();
    // During a verification the link refuses the run with its line.
    const bool verifying = link_->readingBack();
    if (!verifying && !ConfirmProgrammingWarnings())
        return;
    if (!ProgrammingStarts())
        return;
    if (!verifying) {
        if (!link_->runInProgress())
            BeginTrace();
        programPort_ = cbCom_->currentText();
    }
    ShowingErrors([this] { link_->StartProgramming(cbCom_->currentText()); });
}

// The trace of a run the operator starts; one started alongside another run joins its trace.
void TGlownaF::BeginTrace()
{
    trace_->Begin();
    monitoredPort_.SetTrace(&trace_->Trace());
}

// What the checks before programming find in the settings the run would send, unless the
// operator chose not to be asked. Wrong user numbers the link refuses itself, with its line.
bool TGlownaF::ConfirmProgrammingWarnings()
{
    if (!memory_->WarnBeforeProgramming() || !CheckUserNumbers(controls_))
        return true;
    TSettingsRecord record = model_.record;
    StoreRecordPass(controls_, record);
    TUserNotes notes = model_.notes;
    StoreUserNotes(controls_, notes);
    const QStringList findings = ProgrammingWarningsInWords(record, notes);
    if (findings.isEmpty())
        return true;
    const WarningsChoice choice = services_.questions.AskToProgramDespiteWarnings(this, findings);
    if (choice.stopAsking)
        warnBeforeProgramming_->setChecked(false);
    return choice.program;
}

void TGlownaF::BBloadClick()
{
    ClearStatus();
    // A read replaces the settings the editor shows (all but the names and notes).
    const bool verifying = link_->readingBack();
    if (!verifying && !SettleUnsavedChanges())
        return;
    if (!ReadingStarts())
        return;
    if (!link_->runInProgress())
        BeginTrace();
    if (!verifying)
        readPort_ = cbCom_->currentText();
    ShowingErrors([this] { link_->StartReading(cbCom_->currentText()); });
}

void TGlownaF::Timer1Timer()
{
    // The information list keeps its one line; what happened and what to do go to the status
    // bar, read from the link before the time-out ends the run.
    const TimeOutReport report = ReportTimeOut(*link_, cbCom_->currentText());
    link_->Timer1Timer();
    // The bar shows as much as its width takes; its tooltip holds all of it, a sentence a line.
    const QStringList status = TimeOutStatus(report);
    statusBar()->showMessage(status.join(u' '));
    statusBar()->setToolTip(status.join(u'\n'));
}

void TGlownaF::StopClick()
{
    link_->Stop();
}

void TGlownaF::Button1Click()
{
    SaveAs();
}

void TGlownaF::SaveClick()
{
    if (document_.source() == DocumentState::Source::File)
        SaveTo(document_.file());
    else
        SaveAs();
}

bool TGlownaF::SaveAs()
{
    const std::optional<QString> name = services_.files.ChooseFileToSave(this, openDialogFileName_);
    return name && SaveTo(*name);
}

bool TGlownaF::SaveTo(const QString& name)
{
    bool saved = false;
    ShowingErrors([&] {
        StoreRecordPass(controls_, model_.record);
        StoreUserNotes(controls_, model_.notes);
        if (const auto error = WriteSettingsFile(model_.record, model_.notes, ToPath(name))) {
            ShowFileError(*error);
            return;
        }
        document_.SetFile(name);
        Remember(name);
        ShowNote({}); // what the last load or read left to say is past
        saved = true;
    });
    return saved;
}

void TGlownaF::Button2Click()
{
    if (ProgrammingGoesOn() || !SettleUnsavedChanges())
        return;
    if (const std::optional<QString> name = services_.files.ChooseFileToLoad(this))
        LoadSettingsFile(*name);
}

void TGlownaF::OpenSettingsFile(const QString& name)
{
    if (ProgrammingGoesOn() || !SettleUnsavedChanges())
        return;
    LoadSettingsFile(name);
}

void TGlownaF::LoadSettingsFile(const QString& name)
{
    openDialogFileName_ = name;
    ShowingErrors([&] {
        // All or nothing: a refused file leaves the record, the notes and the controls as they were.
        const QString path = QFileInfo(name).absoluteFilePath();
        if (const auto error = ReadSettingsFile(ToPath(path), model_.record, model_.notes)) {
            ShowRefusedFile(name, *error);
            return;
        }
        LoadPass(Notes::Loaded, true);
        document_.SetFile(name);
        Remember(name);
        // Values the controls could not take as the file holds them.
        const QStringList changed = ChangedByLoad(controls_, model_.record, model_.notes, true);
        ShowNote(ChangedByLoadNote(changed), changed.join(u'\n'));
    });
}

void TGlownaF::NewClick()
{
    if (ProgrammingGoesOn() || !SettleUnsavedChanges())
        return;
    // What start-up puts into the record, the notes and the controls.
    ApplyDefaults(model_.record);
    model_.notes = TUserNotes{};
    LoadPass(Notes::Loaded, false);
    openDialogFileName_.clear();
    document_.SetStartUp();
    ShowNote({});
}

bool TGlownaF::SettleUnsavedChanges()
{
    if (!document_.modified())
        return true;
    switch (services_.questions.AskToSaveChanges(this, UnsavedSettingsName())) {
    case UnsavedChoice::Save:
        return document_.source() == DocumentState::Source::File ? SaveTo(document_.file()) : SaveAs();
    case UnsavedChoice::Discard:
        return true;
    case UnsavedChoice::Cancel:
        break;
    }
    return false;
}

QString TGlownaF::UnsavedSettingsName() const
{
    switch (document_.source()) {
    case DocumentState::Source::File:
        return QFileInfo(document_.file()).fileName();
    case DocumentState::Source::ModuleRead:
        return Caption(window_text::kUnsavedFromRead).arg(document_.port());
    case DocumentState::Source::Job:
        return Caption(window_text::kUnsavedFromJob).arg(document_.job());
    case DocumentState::Source::StartUp:
        break;
    }
    return Caption(window_text::kUnsavedNew);
}

// A file loaded or saved: first among the recent files, and its folder the dialogs' next start.
void TGlownaF::Remember(const QString& settingsFile)
{
    const QFileInfo file(settingsFile);
    recentFiles_->Add(file.absoluteFilePath());
    memory_->SetLastFolder(file.absolutePath());
    services_.files.SetStartFolder(file.absolutePath());
}

void TGlownaF::LoadPass(Notes notes, bool withReportRule)
{
    {
        const DocumentState::Loading loading(document_);
        LoadRecordPass(controls_, model_.record);
        if (notes == Notes::Loaded)
            LoadUserNotes(controls_, model_.notes);
        RunOutputFlagRules(withReportRule);
    }
    // A text longer than its field shows its beginning, as the operator reads it.
    for (QLineEdit* edit : pageControl2_->findChildren<QLineEdit*>())
        edit->setCursorPosition(0);
    DescribeReactionButtons(controls_, model_.record);
}

void TGlownaF::ShowNote(const QString& text, const QString& tip)
{
    ClearStatus(); // what a time-out left to say is past too
    statusText_->setText(text);
    statusText_->setToolTip(tip.isEmpty() ? text : tip);
}

void TGlownaF::UpdateTitle()
{
    setWindowTitle(document_.Title(Caption(kWindowCaption)));
}

bool TGlownaF::ProgrammingGoesOn() const
{
    return link_->progState() != ProgState::psIdle;
}

void TGlownaF::UseTextFileDialog(TextFileDialog& dialog)
{
    logActions_->UseFileDialog(dialog);
}

void TGlownaF::closeEvent(QCloseEvent* event)
{
    if (ProgrammingGoesOn() && !services_.questions.AskToAbandonProgramming(this)) {
        event->ignore();
        return;
    }
    if (!SettleUnsavedChanges()) {
        event->ignore();
        return;
    }
    // A run abandoned ends with its line, as a stop does.
    link_->Stop();
    memory_->SetGeometry(saveGeometry());
    event->accept();
}

void TGlownaF::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // At the starting size the pages have their starting height and the information list the
    // rest; what the window grows beyond it goes to the pages, and to a long port name.
    pageControl2_->setMaximumHeight(kPagesHeight + std::max(0, height() - kWindowHeight));
    // The information list keeps the height it has at the starting size (the window's own bars
    // and the strip take the same room at any height).
    const int bars = height() - centralWidget()->height();
    const int atStart = kWindowHeight - bars - kTopStripHeight - 2 * kColumnSpacing - kPagesHeight;
    information_->setMaximumHeight(std::max(atStart, information_->minimumSizeHint().height()));
    cbCom_->FitWidth(kPortBoxWidth, std::max(0, width() - kWindowWidth));
}

// The report of what the editor shows: a store pass into copies, so that the record stays as
// the last run or file left it, then the report file the operator chooses.
void TGlownaF::ExportReportClick()
{
    ShowingErrors([this] {
        TSettingsRecord record = model_.record;
        TUserNotes notes = model_.notes;
        StoreRecordPass(controls_, record);
        StoreUserNotes(controls_, notes);
        const std::optional<ReportChoice> choice =
            reportFile_->ChooseReportFile(this, ProposedReportName(document_.file()));
        if (!choice || !ReportStarts(record, notes, document_.file()))
            return;
        const auto error =
            WriteEditorReport(record, notes, document_.ReportSource(), verification_->VerdictFor(record), *choice);
        ReportEnded(error, choice->fileName);
        if (error)
            ShowFileError(*error);
    });
}

void TGlownaF::ShowFileError(const FileError& error)
{
    services_.boxes.Show(this, Caption(kErrorCaption), FromBytes(error.message), FromBytes(error.detail));
}

// A file that could not be loaded: the message and its reason, then which file it was (unless
// the reason names it) and that the controls still hold what they held.
void TGlownaF::ShowRefusedFile(const QString& name, const FileError& error)
{
    QStringList detail;
    if (!error.detail.empty())
        detail << FromBytes(error.detail);
    if (error.message != model_text::kUnreadableContent)
        detail << Caption(window_text::kRefusedFile).arg(QFileInfo(name).absoluteFilePath());
    detail << Caption(window_text::kPreviousSettingsKept);
    services_.boxes.Show(this, Caption(kErrorCaption), FromBytes(error.message), detail.join(u'\n'));
}

// Without unsaved changes and with no programming run going, the window closes at once.
void TGlownaF::Wyjscie1Click()
{
    close();
}

void TGlownaF::InfoClick()
{
    if (about_)
        about_->exec();
}

void TGlownaF::Kotaktzdziaemtechnicznym1Click()
{
    ContactSupport(this, openLink_);
}

namespace {

// The users' names and numbers as the fields show them now: the notification dialog labels its
// rows with them and greys users without a number.
UserFields CurrentUserFields(const FieldControls& controls)
{
    UserFields users;
    for (int u = 1; u <= kUserCount; ++u) {
        users[u - 1].name = controls.Edit(*FieldAt(FieldBlock::Notes, UserNameOffset(u))).text();
        users[u - 1].number = controls.Edit(RequireField("UserNumber", u)).text();
    }
    return users;
}

// Whether a user's name or notes field shows anything.
bool HoldsNamesOrNotes(const FieldControls& controls)
{
    for (int u = 1; u <= kUserCount; ++u) {
        if (!controls.Edit(*FieldAt(FieldBlock::Notes, UserNameOffset(u))).text().isEmpty()
            || !controls.Memo(*FieldAt(FieldBlock::Notes, UserNotesTextOffset(u))).toPlainText().isEmpty())
            return true;
    }
    return false;
}

} // namespace

// A reaction dialog writes its byte into the record when confirmed: a changed byte is an edit.
template <typename Open>
void TGlownaF::EditingReaction(Open open)
{
    const TSettingsRecord before = model_.record;
    ShowingErrors(open);
    if (model_.record != before) {
        document_.MarkModified();
        DescribeReactionButtons(controls_, model_.record);
    }
}

void TGlownaF::BB_ConfigNumerWe1Re1Click(const QPushButton& button)
{
    OpenOutputReactionOf(button);
}

void TGlownaF::BB_ConfigNumerSpecWe1Re1Click(const QPushButton& button)
{
    OpenOutputReactionOf(button);
}

void TGlownaF::BBConfigWorkWe1Re1Click(const QPushButton& button)
{
    OpenNotificationOf(button);
}

void TGlownaF::BBConfigWorkSpecWe1Re1Click(const QPushButton& button)
{
    OpenNotificationOf(button);
}

// The openers find the button's field by its name, so one routine serves every family.
void TGlownaF::OpenOutputReactionOf(const QPushButton& button)
{
    if (outputReaction_)
        EditingReaction([&] { OpenOutputReaction(*outputReaction_, model_.record, button.objectName()); });
}

void TGlownaF::OpenNotificationOf(const QPushButton& button)
{
    if (notification_)
        EditingReaction([&] {
            OpenNotification(*notification_, model_.record, button.objectName(), CurrentUserFields(controls_));
        });
}

// --- the link's view of the window ----------------------------------------------------------

int TGlownaF::LineCount() const
{
    return listBox1_->count();
}

void TGlownaF::AddLine(const QString& text)
{
    listBox1_->addItem(text);
    LogActions::StampLine(*listBox1_, listBox1_->count() - 1);
    // Should a large desktop font leave room for fewer lines than the list keeps, the newest,
    // which tells how the latest run went, stays in view.
    listBox1_->scrollToBottom();
}

void TGlownaF::RemoveFirstLine()
{
    delete listBox1_->takeItem(0);
}

void TGlownaF::ReplaceLine(int index, const QString& text)
{
    if (QListWidgetItem* item = listBox1_->item(index)) {
        item->setText(text);
        LogActions::StampLine(*listBox1_, index);
    }
}

void TGlownaF::SetProgramButtonEnabled(bool enabled)
{
    bProgramuj_->setEnabled(enabled);
}

void TGlownaF::SetReadButtonEnabled(bool enabled)
{
    bbLoad_->setEnabled(enabled);
}

void TGlownaF::SetBusyCursor(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    if (!busy) {
        SetEditingEnabled(true);
        return;
    }
    // Once the run has stored the controls: a field that loses the focus as it is disabled
    // brings its value into its range, and the store pass takes the value as typed.
    QMetaObject::invokeMethod(
        this, [this] { SetEditingEnabled(!busy_); }, Qt::QueuedConnection);
}

// A programming run sends what the controls held when it began: until it ends, they and the
// commands that replace the settings are disabled. The pages can still be looked through.
void TGlownaF::SetEditingEnabled(bool enabled)
{
    for (int page = 0; page < pageControl2_->count(); ++page)
        pageControl2_->widget(page)->setEnabled(enabled);
    newAction_->setEnabled(enabled);
    loadAction_->setEnabled(enabled);
    recentFiles_->SetAvailable(enabled);
}

bool TGlownaF::UserNumbersPass()
{
    return CheckUserNumbers(controls_);
}

void TGlownaF::StoreControls()
{
    StoreRecordPass(controls_, model_.record);
}

// After a module read: the record into the controls; the names and notes stay as they are. The
// settings are now the module's: no file name is proposed for them.
void TGlownaF::LoadControls()
{
    LoadPass(Notes::Kept, false);
    openDialogFileName_.clear();
    document_.SetModuleRead(readPort_, QDateTime::currentDateTime());
    // Shown once the run has ended: the names and notes shown are not the module's, and values
    // the controls could not take as read.
    const QString kept = HoldsNamesOrNotes(controls_) ? Caption(window_text::kNamesKept) : QString();
    const QStringList changed = ChangedByLoad(controls_, model_.record, model_.notes, false);
    QStringList note{kept, ChangedByLoadNote(changed)};
    QStringList tip = QStringList{kept} + changed;
    note.removeAll(QString());
    tip.removeAll(QString());
    readNote_ = note.join(u' ');
    readNoteTip_ = tip.join(u'\n');
}

void TGlownaF::ShowError(const QString& text, const QString& hint)
{
    services_.boxes.Show(this, Caption(kErrorCaption), text, hint);
}

void TGlownaF::ShowLinkLost(const QString& text, const QString& hint)
{
    // Shown once the port's notification has returned: a modal box must not run its event loop
    // inside it.
    QMetaObject::invokeMethod(
        this, [this, text, hint] { services_.boxes.Show(this, Caption(kErrorCaption), text, hint); },
        Qt::QueuedConnection);
}

void TGlownaF::RunEnded(RunEnd end, const QString& text)
{
    ReportRunEnded(end, text);
    if (end == RunEnd::ProgrammingDone)
        memory_->SetLastPort(programPort_);
    if (end == RunEnd::ReadDone || end == RunEnd::ReadBackDone)
        memory_->SetLastPort(readPort_);
    runStatus_->RunEnded(end);
    if (end == RunEnd::ReadDone) {
        ShowNote(readNote_, readNoteTip_);
        readNote_.clear();
        readNoteTip_.clear();
    }
    // The verification that follows programming adds to the programming run's trace.
    traceContinues_ = end == RunEnd::ProgrammingDone;
    if (verification_)
        verification_->OnRunEnded(end, text);
    traceContinues_ = false;
    OnRunActivity();
}

// A run may have started, gone on or ended.
void TGlownaF::OnRunActivity()
{
    runStatus_->Follow();
    stopAction_->setEnabled(link_->runInProgress());
}

} // namespace morvel
