/*
 * Compares two settings files and reports the result as text or as one JSON document. Both files
 * are loaded into separate models, and CompareSettings yields the list of differing fields. That
 * list alone decides the exit status. What gets printed depends on --json and on whether anything
 * differs.
 */
#include "tools/morvel/cli_support.h"
#include "tools/morvel/command_line.h"
#include "tools/morvel/comparison_report.h"
#include "tools/morvel/tool_texts.h"

#include <QJsonArray>

#include <iostream>

namespace morvel::cli {

int RunDiff(const Command& command, Arguments arguments)
{
    CommandLine line(command,
                     "Compares two settings files field by field over the record and the user notes: one line\n"
                     "per differing field, with the page and caption the window shows it under and both values.\n"
                     "Two files are the same when the window shows them alike and they program the same bytes\n"
                     "into the module (a text ends at its first NUL in the window); --all also lists what\n"
                     "differs in bytes neither sees. Prints nothing when they hold the same settings.\n"
                     "The JSON document holds the verdict (\"same\", \"different\", \"could not compare\"), the\n"
                     "differences with each side's \"value\" (as dump --json gives it) and \"text\", the \"error\"\n"
                     "and the \"exit\" status.",
                     texts::kDiffExitStatuses);
    const QCommandLineOption all =
        line.AddFlag("all", "Also list what neither the window nor the module sees (reserved bytes, text tails).");
    const QCommandLineOption json =
        line.AddFlag("json", "Print one JSON document on stdout instead of text.");
    line.AddFile("A.orv", "The first settings file.");
    line.AddFile("B.orv", "The second settings file.");
    if (const auto finished = line.Parse(arguments))
        return *finished;

    const std::string& a = line.Files()[0];
    const std::string& b = line.Files()[1];
    SettingsModel first, second;
    std::string error;
    // The second file is read only if the first one loaded, so `error` describes whichever load
    // failed. Either failure gives kExitTrouble, a status distinct from both same and different.
    if (!LoadSettings(a, first.record, first.notes, &error) || !LoadSettings(b, second.record, second.notes, &error)) {
        // A script that reads the document gets one whatever happened.
        if (line.IsSet(json))
            PrintJson({{QStringLiteral("verdict"), QStringLiteral("could not compare")},
                       {QStringLiteral("a"), FromLocal(a)},
                       {QStringLiteral("b"), FromLocal(b)},
                       {QStringLiteral("differences"), QJsonArray()},
                       {QStringLiteral("error"), FromLocal(error)},
                       {QStringLiteral("exit"), kExitTrouble}});
        return kExitTrouble;
    }
    // Without --all, only bytes the window or the module sees are compared. With --all, every byte
    // is compared, so reserved bytes and text tails past a NUL can also produce differences.
    const auto differences = CompareSettings(first.record, first.notes, second.record, second.notes,
                                             line.IsSet(all) ? ComparedBytes::EveryByte : ComparedBytes::Values);
    // An empty list means same and any entry means different, so the status always agrees with the
    // JSON verdict.
    const int status = differences.empty() ? kExitSame : kExitDifferent;
    if (line.IsSet(json)) {
        // The differences are labelled "a" and "b", matching the keys that hold the two paths.
        // "error" is null here, so the document has the same keys as in the failure case.
        PrintJson({{QStringLiteral("verdict"), differences.empty() ? QStringLiteral("same") : QStringLiteral("different")},
                   {QStringLiteral("a"), FromLocal(a)},
                   {QStringLiteral("b"), FromLocal(b)},
                   {QStringLiteral("differences"), DifferencesJson(differences, {"a", "b"})},
                   {QStringLiteral("error"), QJsonValue()},
                   {QStringLiteral("exit"), status}});
    } else if (!differences.empty()) {
        // In text mode the two paths serve as the side labels.
        PrintDifferences(differences, {a, b}, std::cout);
    }
    return status;
}

} // namespace morvel::cli
