// Writes a PNG of each page of the main window, of the about box, of a verification's reports (a
// module that differs, one that agrees, a comparison with a file whose notes run over lines), of
// the support box shown when no mail program opens the support link, of the dialog that exports
// the job report and of batch programming into a folder, so that the look can be checked under
// a real X server (scripts/screenshots runs it under Xvfb, together with
// morvel-dialog-screenshots, which opens the reaction dialogs through their buttons).
#include "app/loader_application.h"
#include "app/sample_jobs.h"
#include "editor/batch_dialog.h"
#include "editor/history_window.h"
#include "editor/report_export.h"
#include "editor/support_contact.h"
#include "editor/verification_dialog.h"
#include "editor/window_texts.h"
#include "fields/settings_comparison.h"
#include "link/link_texts.h"
#include "model/defaults.h"
#include "model/record_fields.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTextStream>
#include <QTest>

#include <cstdio>

#include "pty_module.h"

namespace {

bool Save(QWidget& widget, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool ShootDialog(QDialog& dialog, const QDir& folder, const QString& name)
{
    dialog.show();
    (void)QTest::qWaitForWindowExposed(&dialog);
    const bool saved = Save(dialog, folder, name);
    dialog.hide();
    return saved;
}

// The report of a module that differs in a few settings, as "Verify module" shows it.
bool ShootVerificationReport(QWidget& window, const QDir& folder)
{
    morvel::TSettingsRecord shown, inModule;
    morvel::ApplyDefaults(shown);
    morvel::UserNumber(shown, 2).assign("+48601234567");
    morvel::InputText(shown, 3, 1).assign("Drzwi kierowcy otwarte");
    inModule = shown;
    morvel::UserNumber(inModule, 2).assign("+48611234567");
    inModule.bytes[morvel::InputOutputReactionOffset(3, 1)] = 0x0A;
    inModule.bytes[12] = 0x21; // two options on two pages
    const morvel::TUserNotes notes;
    auto* report = window.findChild<morvel::VerificationDialog*>(QStringLiteral("VerificationReport"));
    if (report == nullptr)
        return false;
    report->ShowReport(QStringLiteral("Verify module"),
                       QStringLiteral("The module holds other values in these settings. Program it again; if they "
                                      "still differ, replace the module."),
                       morvel::CompareSettings(shown, notes, inModule, notes, morvel::ComparedBytes::Values),
                       QStringLiteral("Editor"), QStringLiteral("Module"));
    (void)QTest::qWaitForWindowExposed(report);
    bool saved = Save(*report, folder, QStringLiteral("dialog-verification"));
    report->hide();

    // A module that agrees: one sentence in a box of its size.
    report->ShowReport(QStringLiteral("Verify module"), QString::fromUtf8(morvel::window_text::kModuleAgrees), {},
                       QStringLiteral("Editor"), QStringLiteral("Module"));
    (void)QTest::qWaitForWindowExposed(report);
    saved = saved && Save(*report, folder, QStringLiteral("dialog-verification-agrees"));
    report->hide();

    // A file whose notes run over several lines.
    morvel::TUserNotes fileNotes;
    morvel::UserName(fileNotes, 1).assign("Jan Kowalski");
    morvel::UserNotesText(fileNotes, 1).assign("biuro 8-16\r\nklucz u portiera\r\nauto: WX 12345");
    report->ShowReport(QStringLiteral("Compare with file"),
                       QStringLiteral("The file holds other values in these settings."),
                       morvel::CompareSettings(shown, notes, shown, fileNotes, morvel::ComparedBytes::Values),
                       QStringLiteral("Editor"), QStringLiteral("File"));
    (void)QTest::qWaitForWindowExposed(report);
    saved = saved && Save(*report, folder, QStringLiteral("dialog-comparison-notes"));
    report->hide();
    return saved;
}

// "Contact with support" on a desktop that has no mail program for the link.
bool ShootSupportContact(QWidget& window, const QDir& folder)
{
    morvel::ContactSupport(&window, [](const QUrl&) { return false; });
    auto* box = window.findChild<morvel::SupportContactBox*>();
    if (box == nullptr)
        return false;
    (void)QTest::qWaitForWindowExposed(box);
    const bool saved = Save(*box, folder, QStringLiteral("dialog-support-contact"));
    box->hide();
    return saved;
}

// The information list as a day's work leaves it: a programming run, a read the module did not
// answer, a second programming run; seven lines, all of which the list shows.
void FillInformationList(QWidget& window)
{
    auto* list = window.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    if (!list)
        return;
    const auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
    const QString progress = text(morvel::texts::kProgress) + QStringLiteral("100")
                             + text(morvel::texts::kProgressPercent) + text(morvel::texts::kProgressStep).repeated(26);
    const QStringList run{text(morvel::texts::kProgrammingStarted), progress, text(morvel::texts::kProgrammingDone)};
    list->addItems(run + QStringList{text(morvel::texts::kNoAnswer)} + run);
}

// The history window over a few hundred made-up jobs, one of them selected.
bool ShootHistory(morvel::TGlownaF& window, const QDir& folder)
{
    morvel::history::HistoryError error;
    {
        auto store = morvel::history::HistoryStore::Open(morvel::history::DefaultHistoryPath(),
                                                         morvel::history::HistoryStore::Opening::CreateIfMissing, error);
        QString failure;
        if (!store || !morvel::AddSampleJobs(*store, 300, failure)) {
            std::fprintf(stderr, "cannot make the sample history: %s%s\n", qPrintable(error.message), qPrintable(failure));
            return false;
        }
    }
    window.HistoryClick();
    morvel::HistoryWindow* history = window.History();
    if (history == nullptr)
        return false;
    (void)QTest::qWaitForWindowExposed(history);
    auto* table = history->findChild<QTableView*>(QStringLiteral("HistoryTable"));
    table->selectRow(2);
    QApplication::processEvents();
    const bool saved = Save(*history, folder, QStringLiteral("window-history"));
    history->hide();
    return saved;
}

// "Batch programming ..." in the middle of a table of five vans against a simulated module: two
// units verified, the third announced and waiting for its module.
bool ShootBatch(morvel::TGlownaF& window, const QDir& folder)
{
    morvel::sim::PtyModule module{morvel::sim::ModuleOptions{}};
    module.Start();
    window.findChild<QComboBox*>(QStringLiteral("CBcom"))->setEditText(QString::fromStdString(module.PortPath()));
    const QTemporaryDir work;
    QFile table(work.filePath(QStringLiteral("fleet.csv")));
    if (!table.open(QIODevice::WriteOnly))
        return false;
    table.write("plate;VIN;UserNumber[1];UserNote[1].Name;SimPin\n"
                "WX 1001A;WF0XXXTTGXKA00001;+48601000001;Jan Nowak;1111\n"
                "WX 1002A;WF0XXXTTGXKA00002;+48601000002;Anna \xC5\x81\xC4\x99" "cka;2222\n"
                "WX 1003A;WF0XXXTTGXKA00003;+48601000003;Piotr Zieli\xC5\x84ski;3333\n"
                "WX 1004A;WF0XXXTTGXKA00004;+48601000004;Ewa Kowalska;4444\n"
                "WX 1005A;WF0XXXTTGXKA00005;+48601000005;Marek Wi\xC5\x9Bniewski;5555\n");
    table.close();
    window.BatchProgrammingClick();
    morvel::BatchDialog* dialog = window.Batch();
    if (dialog == nullptr)
        return false;
    (void)QTest::qWaitForWindowExposed(dialog);
    dialog->SetTable(table.fileName());
    dialog->SetNameColumn(QStringLiteral("plate"));
    dialog->SetOutFolder(work.filePath(QStringLiteral("fleet")));
    dialog->Start();
    auto* connected = dialog->findChild<QPushButton*>(QStringLiteral("BatchConnected"));
    for (int unit = 1; unit <= 3; ++unit) {
        QDeadlineTimer deadline(10000);
        while (!connected->isEnabled() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (unit < 3)
            connected->click();
    }
    const bool saved = Save(*dialog, folder, QStringLiteral("dialog-batch"));
    dialog->Stop();
    QDeadlineTimer deadline(5000);
    while (dialog->Running() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    dialog->hide();
    module.Stop();
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    // The history and the settings the window keeps go to folders of their own, never the user's.
    const QTemporaryDir ownFolders;
    qputenv("XDG_DATA_HOME", QFile::encodeName(ownFolders.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ownFolders.filePath(QStringLiteral("config"))));
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: morvel-screenshots FOLDER\n");
        return 2;
    }
    QDir folder(arguments.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    morvel::PrepareApplication();

    morvel::LoaderApplication loader;
    morvel::TGlownaF& window = loader.Window();
    FillInformationList(window);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);

    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl2"));
    bool ok = pages != nullptr;
    for (int page = 0; ok && page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        ok = Save(window, folder, QStringLiteral("page%1-%2").arg(page + 1).arg(pages->tabText(page).replace(u' ', u'-')));
    }
    if (ok)
        ok = ShootDialog(loader.AboutBox(), folder, QStringLiteral("dialog-about"));
    if (ok)
        ok = ShootVerificationReport(window, folder);
    if (ok)
        ok = ShootSupportContact(window, folder);
    if (ok)
        ok = ShootDialog(*morvel::NewReportFileDialog(&window, folder.filePath(QStringLiteral("customer.pdf"))), folder,
                         QStringLiteral("dialog-export-report"));
    if (ok)
        ok = ShootHistory(window, folder);
    if (ok)
        ok = ShootBatch(window, folder);
    return ok ? 0 : 1;
}
