/*
 * Checks the connected module against settings and compares the editor with a settings file. A
 * verification encodes the expected image, remembers it in expected_ with its purpose in waiting_,
 * and asks the link to read the module back. OnRunEnded, called for every run's end, then lets
 * Conclude compare the read-back image with expected_, append a verdict line to the link's list,
 * inform the concluded hook and show the report dialog. The last verdict is kept with the image it
 * compared, so VerdictFor can answer for any settings that encode to the same programmed bytes.
 */
#include "editor/module_verification.h"

#include "editor/binding.h"
#include "editor/settings_file_dialogs.h"
#include "editor/verification_dialog.h"
#include "editor/window_texts.h"
#include "fields/settings_comparison.h"
#include "fields/utf8_text.h"
#include "link/protocol.h"
#include "model/image_codec.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace morvel {

namespace {

// The singular text for exactly one difference; otherwise the plural text with the count filled
// in, e.g. 3 gives kVerificationFailed with "3".
QString FailedCount(std::size_t count)
{
    return count == 1 ? Text(window_text::kVerificationFailedOne) : Text(window_text::kVerificationFailed).arg(count);
}

} // namespace

// The report dialog is parented to the window, so Qt deletes it with the window, not with this
// object.
ModuleVerification::ModuleVerification(Context context)
    : context_(std::move(context))
    , report_(new VerificationDialog(&context_.window))
{
}

ModuleVerification::~ModuleVerification() = default;

// Only the two actions call slots; the after-programming action is a plain unchecked toggle, read
// solely through VerifyAfterProgramming.
void ModuleVerification::InsertMenu(QMenuBar& bar, QAction* before)
{
    auto* menu = new QMenu(Text(window_text::kToolsMenu), &bar);
    menu->setObjectName(QStringLiteral("ToolsMenu"));
    bar.insertMenu(before, menu);
    QAction* verify = menu->addAction(Text(window_text::kVerifyModule), this, &ModuleVerification::VerifyModule);
    verify->setObjectName(QStringLiteral("VerifyModule"));
    QAction* compare = menu->addAction(Text(window_text::kCompareWithFile), this, &ModuleVerification::CompareWithFile);
    compare->setObjectName(QStringLiteral("CompareWithFile"));
    verifyAfterProgramming_ = menu->addAction(Text(window_text::kVerifyAfterProgramming));
    verifyAfterProgramming_->setObjectName(QStringLiteral("VerifyAfterProgramming"));
    verifyAfterProgramming_->setCheckable(true);
    verifyAfterProgramming_->setChecked(false);
}

// False until InsertMenu has created the action.
bool ModuleVerification::VerifyAfterProgramming() const
{
    return verifyAfterProgramming_ && verifyAfterProgramming_->isChecked();
}

void ModuleVerification::VerifyModule()
{
    // The settings as the controls show them, stored into a copy: the shared record keeps
    // whatever it holds until the operator programs or saves.
    TSettingsRecord shown = context_.model.record;
    StoreRecordPass(context_.controls, shown);
    TEepromImage expected;
    EncodeImage(shown, expected);
    StartReadBack(expected, Waiting::EditorSettings);
}

void ModuleVerification::VerifyAgainst(const TSettingsRecord& settings)
{
    TEepromImage expected;
    EncodeImage(settings, expected);
    StartReadBack(expected, Waiting::EditorSettings);
}

// While another run goes on, the link is still asked so that it refuses and logs its own line;
// expected_ and waiting_ keep the values of the verification already waiting.
void ModuleVerification::StartReadBack(const TEepromImage& expected, Waiting purpose)
{
    if (context_.link.runInProgress()) {
        context_.link.StartReadBack(context_.portName()); // refused by the link, with its line
        return;
    }
    // The hook is told whether this follows programming and may veto; expected_ and waiting_ are
    // set only after it agrees, and before the link starts, so this run's end finds them.
    if (context_.starting && !context_.starting(purpose == Waiting::ProgrammedSettings))
        return;
    expected_ = expected;
    waiting_ = purpose;
    Append(Text(window_text::kVerificationStarted));
    context_.link.StartReadBack(context_.portName());
}

// With no verification waiting, only a completed programming run with the option checked starts
// one, against the image the link last programmed.
void ModuleVerification::OnRunEnded(RunEnd end, const QString& text)
{
    if (waiting_ == Waiting::Nothing) {
        if (end == RunEnd::ProgrammingDone && VerifyAfterProgramming())
            StartReadBack(context_.link.programmedImage(), Waiting::ProgrammedSettings);
        return;
    }
    // A run refused while the read-back goes on is not the read-back's end.
    if (context_.link.readingBack())
        return;
    // A reply of another length is shifted: its differences would be the line's, not the module's.
    const std::size_t replyBytes = context_.link.readBackReplyBytes();
    // A completed read-back whose reply length differs from kReadReplyBytes takes the "could not
    // verify" path in Conclude, with both byte counts in the text.
    if (end == RunEnd::ReadBackDone && replyBytes != protocol::kReadReplyBytes) {
        // Concluded as a broken link: "could not verify", with the report but no second box.
        const QString why = Text(window_text::kMangledReadBack).arg(replyBytes).arg(protocol::kReadReplyBytes);
        Conclude(RunEnd::LinkBroken, why);
        return;
    }
    // Every other end, successful or not, is concluded with the failure text trimmed of
    // surrounding whitespace.
    Conclude(end, text.trimmed());
}

// A read-back that timed out or failed is "could not verify", never "verified".
void ModuleVerification::Conclude(RunEnd end, const QString& failure)
{
    // Read before waiting_ is reset; the reset comes first so hooks and run ends after this one
    // are not taken for this verification.
    const bool afterProgramming = waiting_ == Waiting::ProgrammedSettings;
    waiting_ = Waiting::Nothing;
    const QString title = Text(window_text::kVerificationTitle);
    const QString editor = Text(window_text::kEditorColumn), module = Text(window_text::kModuleColumn);
    // The hook is optional: without it the verdict only reaches the link's list and the dialog.
    const auto tell = [&](const QString& line, const std::vector<FieldDifference>& differences, const TEepromImage* module) {
        if (context_.concluded)
            context_.concluded(afterProgramming, end, line, differences, module);
    };
    // Any end other than a completed read-back yields no differences and no module image for the
    // hook.
    if (end != RunEnd::ReadBackDone) {
        AppendVerdict(Text(window_text::kVerificationImpossible).arg(failure));
        tell(failure, {}, nullptr);
        // A port that could not be opened has had its box already; a stop was the operator's own.
        if (end != RunEnd::Refused && end != RunEnd::Stopped)
            report_->ShowReport(title, Text(window_text::kModuleUnreadable).arg(failure), {}, editor, module);
        return;
    }
    // Only the first kProgrammedImageBytes are compared, the part a programming run writes.
    const auto differences =
        CompareImages(expected_, context_.link.readBackImage(), protocol::kProgrammedImageBytes);
    if (differences.empty()) {
        AppendVerdict(Text(afterProgramming ? window_text::kVerificationAfterProgrammingPassed : window_text::kVerificationPassed));
        // lastVerdict_ was just set by AppendVerdict, so dereferencing it is valid.
        tell(lastVerdict_->line, differences, &context_.link.readBackImage());
        report_->ShowReport(title, Text(afterProgramming ? window_text::kModuleAgreesAfterProgramming
                                                         : window_text::kModuleAgrees),
                            {}, editor, module);
        return;
    }
    AppendVerdict(FailedCount(differences.size()));
    tell(lastVerdict_->line, differences, &context_.link.readBackImage());
    report_->ShowReport(title, Text(window_text::kModuleDiffers), differences, editor, module);
}

// Touches neither the module nor the link: the editor side is the shared record and notes copied
// and then overwritten from the controls, compared with the file by values only. Cancelling the
// file choice does nothing; a file that cannot be read is reported through showRefusedFile.
void ModuleVerification::CompareWithFile()
{
    const std::optional<QString> name = context_.files.ChooseFileToCompare(&context_.window);
    if (!name)
        return;
    SettingsModel file;
    if (const auto error = ReadSettingsFile(QFile::encodeName(*name).toStdString(), file.record, file.notes)) {
        context_.showRefusedFile(*name, *error);
        return;
    }
    SettingsModel shown;
    shown.record = context_.model.record;
    shown.notes = context_.model.notes;
    StoreRecordPass(context_.controls, shown.record);
    StoreUserNotes(context_.controls, shown.notes);
    const auto differences =
        CompareSettings(shown.record, shown.notes, file.record, file.notes, ComparedBytes::Values);
    const QString fileName = QFileInfo(*name).fileName();
    report_->ShowReport(Text(window_text::kComparisonTitle),
                        Text(differences.empty() ? window_text::kFileAgrees : window_text::kFileDiffers).arg(fileName),
                        differences, Text(window_text::kEditorColumn), Text(window_text::kFileColumn));
}

void ModuleVerification::Append(const QString& line)
{
    context_.link.AppendLine(line);
}

// The verdict keeps expected_, the image this verification was started with, even for a "could not
// verify" line.
void ModuleVerification::AppendVerdict(const QString& line)
{
    Append(line);
    lastVerdict_ = Verdict{expected_, line};
}

// Encodes the settings and compares their programmed bytes with those the last verdict was about;
// any difference, or no verdict yet, gives nothing.
std::optional<QString> ModuleVerification::VerdictFor(const TSettingsRecord& settings) const
{
    if (!lastVerdict_)
        return std::nullopt;
    TEepromImage image;
    EncodeImage(settings, image);
    // The bytes a programming run sends: the rest of an image may hold what a read left there.
    const auto end = image.bytes.begin() + std::ptrdiff_t(protocol::kProgrammedImageBytes);
    if (!std::equal(image.bytes.begin(), end, lastVerdict_->compared.bytes.begin()))
        return std::nullopt;
    return lastVerdict_->line;
}

} // namespace morvel
