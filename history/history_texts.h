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

// The end of a job whose process went away before it ended.
inline constexpr char kInterruptedMessage[] = "the program ended before the job did";

} // namespace morvel::history::text
