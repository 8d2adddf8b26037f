#pragma once

// What the tool tells the operator about comparisons, verifications, backups, ports and runs.
// %1, %2 are filled in with QString::arg. Messages are printed after "morvel: " unless said
// otherwise.
namespace morvel::cli::texts {

// Exit statuses of the commands that compare: verify a module with a file, diff two files.
inline constexpr char kVerifyExitStatuses[] =
    "  0  the same\n"
    "  1  different (the differing fields are listed)\n"
    "  2  trouble: a file or the module could not be read, no port to open (--port auto, --wait),\n"
    "     or the command line was wrong\n";
inline constexpr char kDiffExitStatuses[] =
    "  0  the same\n"
    "  1  different (the differing fields are listed)\n"
    "  2  trouble: a file could not be read, or the command line was wrong\n";
inline constexpr char kProgramExitStatuses[] =
    "  0  programmed (and verified, unless --no-verify)\n"
    "  1  not programmed: the file, the backup, the port or the module failed, or OLD.orv exists and\n"
    "     --force was not given (the message says why)\n"
    "  2  the command line was wrong, or no port to open: none or several adapters for --port auto,\n"
    "     or the port did not appear within --wait\n"
    "  3  programmed, but the module reads back differently (the differing fields are listed)\n"
    "  4  programmed, but the module could not be read back to verify it (the message says why)\n";

// Exit statuses of a command that talks to the module and compares nothing.
inline constexpr char kModuleExitStatuses[] =
    "  0  the command did its work\n"
    "  1  it could not (the message says why and what to do)\n"
    "  2  the command line was wrong, or there was no port to open: none or several adapters for\n"
    "     --port auto, or the port did not appear within --wait\n";

// The verdicts.
inline constexpr char kModuleHolds[] = "module holds %1";
inline constexpr char kVerified[] = "verified: the module holds %1";
inline constexpr char kCouldNotVerify[] = "could not verify the module: %1";
inline constexpr char kProgrammedNotVerified[] = "programmed, but could not read the module back to verify it: %1";
// The one thing to do after that, whatever stopped the read-back: %1 the port, %2 the file.
inline constexpr char kVerifyLater[] =
    "Check the cable and the adapter, then check the module with: morvel verify --port %1 %2";
inline constexpr char kModuleDiffers[] =
    "the module does not hold %1: program it again, and if it still differs, replace the module";

// How many differ: "3 fields differ", "1 field and 2 bytes differ".
inline constexpr char kOneField[] = "1 field";
inline constexpr char kFields[] = "%1 fields";
inline constexpr char kOneByte[] = "1 byte";
inline constexpr char kBytes[] = "%1 bytes";
inline constexpr char kAnd[] = "%1 and %2";
inline constexpr char kDiffers[] = "%1 differs";
inline constexpr char kDiffer[] = "%1 differ";

// A finding before programming, printed after "morvel: ".
inline constexpr char kWarning[] = "warning: %1";

// The backup before programming.
inline constexpr char kBackupSaved[] = "the module's old settings are saved in %1";
inline constexpr char kBackupNotSaved[] = "the module's settings were read, but could not be saved in %1";
inline constexpr char kBackupFailed[] = "nothing was programmed: the module's old settings could not be saved first";
// The same for a JSON document, with the reason stderr gives on the line before.
inline constexpr char kBackupFailedBecause[] =
    "nothing was programmed: the module's old settings could not be saved first: %1";

// --port auto. %1 a port, %2 its details.
inline constexpr char kAutoPort[] = "auto";
inline constexpr char kUsingPort[] = "using %1";
inline constexpr char kUsingPortWithDetails[] = "using %1 (%2)";
inline constexpr char kNoAdapter[] = "--port auto: no USB serial adapter is connected; plug it in, or name the port with --port";
inline constexpr char kOtherPorts[] = "the ports present: %1";
inline constexpr char kSeveralAdapters[] =
    "--port auto: %1 USB serial adapters are connected; name the one the module is on with --port:";
// One candidate on a line of its own.
inline constexpr char kCandidate[] = "  %1";
inline constexpr char kCandidateWithDetails[] = "  %1  %2";

// --wait. %1 seconds, %2 the port.
inline constexpr char kWaitingForPort[] = "waiting up to %1 s for %2";
inline constexpr char kWaitingForAdapter[] = "waiting up to %1 s for a USB serial adapter";
inline constexpr char kPortNeverAppeared[] = "%2 did not appear within %1 s; check the cable and the port's name";
inline constexpr char kAdapterNeverAppeared[] = "no USB serial adapter appeared within %1 s; check the cable";
inline constexpr char kBadWait[] = "--wait takes a number of seconds, 0 or more";

// After the run. %1 frames, %2 bytes, %3 seconds.
inline constexpr char kProgramSummary[] = "%1 frames, %2 bytes in %3 s";
inline constexpr char kReadSummary[] = "%1 bytes in %2 s";
// Under the hint for an adapter lost while programming.
inline constexpr char kVerifyTells[] = "\"morvel verify\" tells whether the module holds the settings of the file.";
// A hint or a candidate stands under the failure, indented.
inline constexpr char kHintIndent[] = "  ";

// A command that creates a settings file or an image, over a file of that name. %1 the file.
inline constexpr char kForceOption[] = "force";
inline constexpr char kTargetExists[] = "\"%1\" exists: nothing was written; give --force to replace it";
inline constexpr char kTargetNotAFile[] = "\"%1\" is a folder, a device or a pipe: nothing was written; name a file";

// An image file that is a device, a pipe or a folder; %1 the file.
inline constexpr char kImageNotAFile[] = "image file \"%1\" is not a file: an image must be a regular file of 2048 bytes";

// The job history. %1 is the history's own message, which names its file.
inline constexpr char kHistoryRefused[] =
    "%1. Nothing was done; to run without recording the job, add --no-history";
inline constexpr char kReadNotSaved[] = "the module was read, but its settings could not be saved in %1";
inline constexpr char kHistoryEndLost[] = "the job ran, but its end could not be recorded: %1";

// morvel history.
inline constexpr char kHistoryListExitStatuses[] =
    "  0  jobs were listed\n"
    "  1  no job matches (like grep), or the history cannot be read (the message says why)\n"
    "  2  the command line was wrong\n";
inline constexpr char kHistoryCopied[] = "copied the job history into %1 and checked the copy";
inline constexpr char kHistorySound[] = "the job history %1 is sound: %2 jobs";
inline constexpr char kHistoryDamaged[] =
    "the job history %1 is damaged; copy what it holds with \"morvel history backup\", then move it away";
inline constexpr char kHistoryPurged[] = "removed %1 jobs: %2 marked deleted, %3 started before %4";

// morvel history sync. The server is named as DescribeShopServer names it.
inline constexpr char kSyncExitStatuses[] =
    "  0  the history was synced (with --status: the state was told)\n"
    "  1  it could not: no server set, the server unreachable or refusing the login, its database\n"
    "     not set up, or the history unreadable (the message says why)\n"
    "  2  the command line was wrong\n";
inline constexpr char kSyncUnavailable[] =
    "this build of morvel records the job history on this computer only: it has no shop server";
inline constexpr char kSyncUploading[] = "uploading: %1 of %2 jobs";
inline constexpr char kSyncDownloading[] = "downloading: %1 jobs";
inline constexpr char kSyncSetUp[] = "set the shop database %1 up (layout %2)";
inline constexpr char kSyncMigrated[] = "brought the shop database %1 from layout %2 to layout %3";
inline constexpr char kSyncAlreadySetUp[] = "the shop database %1 was set up already";
inline constexpr char kSyncDone[] = "synced with %1%2: uploaded %3 jobs, downloaded %4 jobs, took %5 deleted marks";
inline constexpr char kSyncEncrypted[] = " (encrypted)";
inline constexpr char kSyncNoServer[] = "shop server: none set (%1)";
inline constexpr char kSyncServer[] = "shop server: %1 (from %2)";
inline constexpr char kSyncLastSuccess[] = "last sync: %1";
inline constexpr char kSyncNeverSucceeded[] = "last sync: never";
inline constexpr char kSyncLastFailure[] = "last attempt, %1, failed: %2";
inline constexpr char kSyncWaiting[] = "waiting to be uploaded: %1 jobs";

// morvel ports.
inline constexpr char kNoPorts[] = "no serial ports found; plug the adapter in (morvel ports lists it then)";


// Batch programming. Messages on stderr after "morvel batch: " where they are refusals.
inline constexpr char kBatchExitStatuses[] =
    "  0  every row of the table was programmed and verified (in this run or an earlier one)\n"
    "  1  a row was refused before any module was touched, a unit failed or differs, rows were\n"
    "     left undone (stopped, Ctrl-C), or a file or the history could not be used\n"
    "  2  the command line was wrong\n";
inline constexpr char kBatchTableRefused[] = "%1: %2";
inline constexpr char kBatchNothingProgrammed[] = "no module was touched; correct the table or the template and run again";
inline constexpr char kBatchFilesExist[] =
    "no module was touched; give --force to replace those files, or choose other folders with --out and --reports";
inline constexpr char kBatchRowWarning[] = "row %1: warning: %2";
inline constexpr char kBatchStarts[] = "batch %1: %2 units from %3";
inline constexpr char kBatchContinues[] = "batch %1 continues: %2 of %3 units were done in an earlier run";
inline constexpr char kBatchAllDone[] =
    "every unit of batch %1 was done in an earlier run; to program the table again, name another --out folder";
inline constexpr char kBatchPressEnter[] = "connect its module to %1 and press Enter (Ctrl-C stops the batch)";
inline constexpr char kBatchWaitGone[] = "waiting for the programmed module to be disconnected from %1";
inline constexpr char kBatchWaitCome[] = "waiting for the next module on %1";
inline constexpr char kBatchUnitEnded[] = "%1: %2";
inline constexpr char kBatchUnitFailed[] = "%1: %2: %3";
inline constexpr char kBatchResumeNeedsHistory[] = "--resume needs the job history; leave out --no-history";
// The summary on stdout.
inline constexpr char kBatchSummaryHead[] = "batch %1";
inline constexpr char kBatchTotal[] = "  total      %1";
inline constexpr char kBatchSucceeded[] = "  succeeded  %1";
inline constexpr char kBatchSucceededEarlier[] = "  succeeded  %1 (%2 in an earlier run)";
inline constexpr char kBatchFailed[] = "  failed     %1";
inline constexpr char kBatchNotDone[] = "  not done   %1";
inline constexpr char kBatchTime[] = "  time       %1 s";
inline constexpr char kBatchFailedRow[] = "  row %1 (%2): %3: %4";
inline constexpr char kBatchFiles[] = "settings files written:";
inline constexpr char kBatchReports[] = "reports written:";
inline constexpr char kBatchListed[] = "  %1";
inline constexpr char kBatchResumeWith[] = "to continue: morvel batch --resume %1 (with the same port, files and options)";

} // namespace morvel::cli::texts
