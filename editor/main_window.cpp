#include "editor/main_window.h"

#include "dialogs/notification_dialog.h"
#include "dialogs/output_reaction_dialog.h"
#include "dialogs/reaction_openers.h"
#include "editor/about_box.h"
#include "editor/batch_dialog.h"
#include "editor/binding.h"
#include "editor/entry_rules.h"
#include "editor/history_recording.h"
#include "editor/interlocks.h"
#include "editor/menu_keys.h"
#include "editor/message_boxes.h"
#include "editor/module_verification.h"
#include "editor/page_builder.h"
#include "editor/pages.h"
#include "editor/port_box.h"
#include "editor/report_export.h"
#include "editor/required_control.h"
#include "editor/settings_file_dialogs.h"
#include "editor/support_contact.h"
#include "editor/window_texts.h"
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

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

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
    // Once every menu stands in the bar, so that each gets its keys.
    InstallMenuKeys(*this);

    resize(kWindowWidth, kWindowHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TGlownaF::~TGlownaF()
{
    if (busy_)
        QGuiApplication::restoreOverrideCursor();
    services_.port.SetListener(nullptr);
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
    listBox1_ = new QListWidget(information);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    // Every line the link keeps stays in view: the list is at least as tall as all of them.
    listBox1_->setMinimumHeight(InfoListHeight(*listBox1_, kInfoListMaxLines));
    auto* informationLayout = new QVBoxLayout(information);
    informationLayout->setContentsMargins(4, 2, 4, 4);
    informationLayout->addWidget(listBox1_);

    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(strip);
    column->addWidget(pageControl2_);
    column->addWidget(information, 1);  // the rest of the window

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setFixedHeight(kStatusBarHeight);

    timer1_ = new QtRunTimer(services_.replyTimeout, this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->SetTimeoutHandler([this] { Timer1Timer(); });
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
    connect(addItem(file, "Odczytaj3", "Load ..."), &QAction::triggered, this, &TGlownaF::Button2Click);
    connect(addItem(file, "Zapiszjako2", "Save as ..."), &QAction::triggered, this, &TGlownaF::Button1Click);
    file->addSeparator()->setObjectName(QStringLiteral("N1"));
    connect(addItem(file, "Wyjscie1", "Exit"), &QAction::triggered, this, &TGlownaF::Wyjscie1Click);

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
    verification_ = std::make_unique<ModuleVerification>(ModuleVerification::Context{
        *this, controls_, model_, *link_, services_.files, [this] { return cbCom_->currentText(); },
        [this](const QString& name, const FileError& error) { ShowRefusedFile(name, error); },
        [this](bool afterProgramming) { return VerificationStarts(afterProgramming); },
        [this](bool afterProgramming, RunEnd end, const QString& line, const std::vector<FieldDifference>& differences,
               const TEepromImage* module) {
            if (jobs_)
                jobs_->OnVerified(afterProgramming, end, line, differences, module);
        }});
    verification_->InsertMenu(*menuBar(), RequireControl<QMenu>(*this, QStringLiteral("Pomoc1")).menuAction());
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
    // 1. The port names, the first one selected.
    cbCom_->FillAndSelectFirst();
    // 2. The SMS-centre presets and the preset's number.
    FillSmsCentres(controls_.SmsCentres());
    CBcentrumChange(controls_);
    // 3. and 7. The serial port comes with its line settings (link/serial_port.h).
    // 4. The defaults.
    ApplyDefaults(model_.record);
    // 5. and 6. The controls from the record and the notes, then the output options' fields.
    LoadRecordPass(controls_, model_.record);
    LoadUserNotes(controls_, model_.notes);
    RunOutputFlagRules(false);
    // 8. and 9. The link with its framer and its store of read bytes.
    link_ = std::make_unique<ModuleLink>(
        LinkEnvironment{*this, *this, *timer1_, services_.port, *this}, model_.record, model_.image);
    services_.port.SetListener(link_.get());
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
    if (!ProgrammingStarts())
        return;
    ShowingErrors([this] { link_->StartProgramming(cbCom_->currentText()); });
}

void TGlownaF::BBloadClick()
{
    ClearStatus();
    if (!ReadingStarts())
        return;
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

void TGlownaF::Button1Click()
{
    const std::optional<QString> name = services_.files.ChooseFileToSave(this, openDialogFileName_);
    if (!name)
        return;
    ShowingErrors([&] {
        StoreRecordPass(controls_, model_.record);
        StoreUserNotes(controls_, model_.notes);
        if (const auto error = WriteSettingsFile(model_.record, model_.notes, ToPath(*name)))
            ShowFileError(*error);
        else
            lastSettingsFile_ = *name;
    });
}

void TGlownaF::Button2Click()
{
    if (const std::optional<QString> name = services_.files.ChooseFileToLoad(this))
        LoadSettingsFile(*name);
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
        LoadRecordPass(controls_, model_.record);
        LoadUserNotes(controls_, model_.notes);
        RunOutputFlagRules(true);
        lastSettingsFile_ = name;
    });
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
            reportFile_->ChooseReportFile(this, ProposedReportName(lastSettingsFile_));
        if (!choice || !ReportStarts(record, notes, lastSettingsFile_))
            return;
        const auto error = WriteEditorReport(record, notes, lastSettingsFile_, verification_->VerdictFor(record), *choice);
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

} // namespace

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
        ShowingErrors([&] { OpenOutputReaction(*outputReaction_, model_.record, button.objectName()); });
}

void TGlownaF::OpenNotificationOf(const QPushButton& button)
{
    if (notification_)
        ShowingErrors([&] {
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
    if (QListWidgetItem* item = listBox1_->item(index))
        item->setText(text);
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
}

bool TGlownaF::UserNumbersPass()
{
    return CheckUserNumbers(controls_);
}

void TGlownaF::StoreControls()
{
    StoreRecordPass(controls_, model_.record);
}

// After a module read: the record into the controls; the names and notes stay as they are.
void TGlownaF::LoadControls()
{
    LoadRecordPass(controls_, model_.record);
    RunOutputFlagRules(false);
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
    if (verification_)
        verification_->OnRunEnded(end, text);
}

} // namespace morvel
