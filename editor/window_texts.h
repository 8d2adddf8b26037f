#pragma once

// Texts the main window adds to the messages it shows. The captions of the controls stay with
// the pages that build them.
namespace morvel::window_text {

// Under a file that could not be loaded: which file, and that nothing was replaced.
inline constexpr const char* kRefusedFile = "File: %1";
inline constexpr const char* kPreviousSettingsKept = "The editor still shows the previous settings.";

// The status bar after a time-out: %1 the step that got no reply ("no reply to frame 3 of 27").
inline constexpr const char* kNoReplyStatus = "No answer from module: %1";

// The "Tools" menu: verifying the module and comparing with a file.
inline constexpr const char* kToolsMenu = "Tools";
inline constexpr const char* kVerifyModule = "Verify module";
inline constexpr const char* kCompareWithFile = "Compare with file ...";
inline constexpr const char* kVerifyAfterProgramming = "Verify after programming";

// Lines of the information list.
inline constexpr const char* kVerificationStarted = "Verification: reading the module ...";
inline constexpr const char* kVerificationPassed = "Verified: the module holds the settings shown in the editor.";
inline constexpr const char* kVerificationAfterProgrammingPassed = "Verified: the module holds the settings just programmed.";
inline constexpr const char* kVerificationFailedOne = "Verification failed: 1 setting differs in the module. Program it again.";
inline constexpr const char* kVerificationFailed = "Verification failed: %1 settings differ in the module. Program it again.";
inline constexpr const char* kVerificationImpossible =
    "Could not verify (%1). Check the port and the cable, then verify again.";
// Why a read-back of another length than a module sends gives no verdict: %1 bytes, %2 expected.
inline constexpr const char* kMangledReadBack =
    "the module's reply was %1 bytes long instead of %2, so the line added or lost bytes";

// The report dialog.
inline constexpr const char* kVerificationTitle = "Verify module";
inline constexpr const char* kComparisonTitle = "Compare with file";
inline constexpr const char* kModuleAgrees = "The module holds the settings shown in the editor.";
inline constexpr const char* kModuleAgreesAfterProgramming = "The module holds the settings just programmed.";
inline constexpr const char* kModuleDiffers =
    "The module holds other values in these settings. Program it again; if they still differ, replace the module.";
inline constexpr const char* kModuleUnreadable = "The module could not be read, so it is not verified: %1\n"
                                                 "Check the port and the cable, then verify again.";
inline constexpr const char* kFileAgrees = "The editor and %1 hold the same settings.";
inline constexpr const char* kFileDiffers = "The editor and %1 differ in these settings. Nothing was loaded.";
inline constexpr const char* kSettingColumn = "Setting";
inline constexpr const char* kEditorColumn = "Editor";
inline constexpr const char* kModuleColumn = "Module";
inline constexpr const char* kFileColumn = "File";
inline constexpr const char* kCopyTable = "Copy as text";
inline constexpr const char* kClose = "Close";

// "Contact with support" without a mail program.
inline constexpr const char* kSupportTitle = "Contact with support";
inline constexpr const char* kNoMailProgram =
    "No mail program opened the support mail. Write to the support address with this subject and text; "
    "\"Copy\" puts them on the clipboard.";
// %1 the address, %2 the subject, %3 the program and its version, %4 the system.
inline constexpr const char* kSupportMessage = "To: %1\nSubject: %2\n\nProgram: %3\nSystem: %4\n";
inline constexpr const char* kCopyMessage = "Copy";

// The report of the "Tools" menu.
inline constexpr const char* kExportReport = "Export report ...";
inline constexpr const char* kReportDialogTitle = "Export report";
inline constexpr const char* kReportPdfFilter = "PDF (*.pdf)";
inline constexpr const char* kReportHtmlFilter = "HTML (*.html *.htm)";
inline constexpr const char* kReportShowCodes = "Print the SIM PIN and the SMS access code";
inline constexpr const char* kReportChangedOnly = "List only what differs from a new settings file";
inline constexpr const char* kUnsavedSettings = "the editor's settings (not saved to a file)";
inline constexpr const char* kEditedSettings = "%1, as the editor holds it";
inline constexpr const char* kReportProgram = "Morvel Loader %1";

} // namespace morvel::window_text
