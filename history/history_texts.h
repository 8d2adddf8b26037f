#pragma once

// What the history tells the operator. %1, %2 are filled in with QString::arg.
namespace morvel::history::text {

// A secret code in place of its value.
inline constexpr char kMasked[] = "****";

// Why the history cannot be used; %1 is the file's path.
inline constexpr char kCannotCreateFolder[] = "cannot create the folder of the job history %1";
inline constexpr char kCannotCreate[] = "cannot create the job history %1: %2";
inline constexpr char kCannotOpen[] = "cannot open the job history %1: %2";
inline constexpr char kNotAHistory[] =
    "%1 is not a job history of this program (it was left as it is); move it away to start a new history";
inline constexpr char kDamaged[] =
    "the job history %1 is damaged (it was left as it is): %2. Move it away to start a new history; "
    "\"morvel history backup\" may still copy what it holds";
inline constexpr char kNewer[] =
    "the job history %1 was written by a newer version of this program (schema %2); use that version";
inline constexpr char kMissing[] = "there is no job history yet at %1";
inline constexpr char kCannotWrite[] = "cannot write to the job history %1: %2";
inline constexpr char kCannotRead[] = "cannot read the job history %1: %2";

// After the reason of a failure on a disk without room.
inline constexpr char kDiskFull[] = " (the disk is full: make room on it)";

// A batch asked for by its id; %1 is the id as given.
inline constexpr char kNoSuchBatch[] = "no batch %1 in the job history";
inline constexpr char kAmbiguousBatch[] = "%1 names several batches; give more of the id";

// Where the history lies, as the tool's help names it for every user of the system (no one's own
// home in the manual page).
inline constexpr char kPlacePosix[] = "~/.local/share/morvel/history.sqlite ($XDG_DATA_HOME/morvel/ when that is set)";
inline constexpr char kPlaceWindows[] = "%LOCALAPPDATA%\\morvel\\history.sqlite";

// The end of a job whose process went away before it ended.
inline constexpr char kInterruptedMessage[] = "the program ended before the job did";

// The shop server. %1 is the server as DescribeShopServer names it (user, host, database).
inline constexpr char kShopNotConfigured[] =
    "no shop server is set: give its connection string in MORVEL_SHOP or as \"server = ...\" under [shop] in %1";
inline constexpr char kShopUnavailable[] =
    "this build of the program records the job history on this computer only: it has no shop server";
inline constexpr char kShopBadSetting[] = "the shop server's connection string %1 cannot be read: %2";
inline constexpr char kShopPasswordInFile[] =
    "%1 holds the shop server's password; put the password in ~/.pgpass (or the service's entry of "
    "pg_service.conf) and take it out of there";
inline constexpr char kShopUnreachable[] = "cannot reach the shop server %1: %2";
inline constexpr char kShopNoAnswer[] = "no answer within %1 s";
inline constexpr char kShopLoginRefused[] =
    "the shop server %1 refused the login: %2. Check the user name, and the password in ~/.pgpass "
    "or pg_service.conf";
inline constexpr char kShopNoPassword[] =
    "the shop server %1 asks for a password, and none was found: put it in ~/.pgpass or the "
    "service's entry of pg_service.conf";
inline constexpr char kShopNotSetUp[] =
    "the shop database %1 holds no job history yet: run \"morvel history sync --init\" once to set it up";
inline constexpr char kShopOlder[] =
    "the shop database %1 has the tables of an older version (layout %2): run \"morvel history sync --init\" "
    "to bring them to layout %3";
inline constexpr char kShopNewer[] =
    "the shop database %1 was set up by a newer version of this program (layout %2): use that version";
inline constexpr char kShopForeign[] =
    "the shop database %1 holds a schema \"morvel\" that is not a job history: %2. Use another database";
inline constexpr char kShopLost[] =
    "the connection to the shop server %1 broke off: %2. What was synced is kept; the next sync goes on from there";
inline constexpr char kShopFailed[] = "the shop server %1 refused the sync: %2";
inline constexpr char kShopStopped[] = "the sync with the shop server %1 was stopped";

} // namespace morvel::history::text
