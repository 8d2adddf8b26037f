/*
 * Prints a settings file either as one line per catalogue field or as a JSON document. The file is
 * loaded into a model. Then either each field's bytes are picked from the record or notes and
 * formatted, or the whole model is converted by SettingsJson with the source path added. A failed
 * write to stdout becomes a failure status.
 */
#include "fields/field_text.h"
#include "fields/settings_json.h"
#include "model/field_catalogue.h"
#include "tools/morvel/cli_support.h"
#include "tools/morvel/command_line.h"
#include "tools/morvel/comparison_report.h"

#include <QJsonObject>

#include <iostream>
#include <string>

namespace morvel::cli {

namespace {

// Every field of the catalogue as a "Name = value" line, in catalogue order.
void DumpFields(const SettingsModel& model, std::ostream& out)
{
    // FieldBytes takes each field's bytes from whichever of record and notes holds them, so output
    // order and coverage follow the catalogue.
    for (const FieldInfo& field : FieldCatalogue())
        out << field.name << " = " << FieldValueText(field, FieldBytes(field, model.record, model.notes)) << '\n';
}

// The settings' JSON document with the file it came from.
QJsonObject DumpJson(const SettingsModel& model, const std::string& file)
{
    QJsonObject document = SettingsJson(model.record, model.notes);
    // insert replaces any existing "file" key, so the path given on the command line is the one
    // recorded.
    document.insert(QStringLiteral("file"), FromLocal(file));
    return document;
}

} // namespace

int RunDump(const Command& command, Arguments arguments)
{
    CommandLine line(command, "Prints every field of the settings record and the user notes, one per line: texts in\n"
                              "UTF-8 inside quotes, flag, reaction and notification bytes in hex with their meaning.\n"
                              "The JSON document gives each field's \"value\" as a number, or as a string for texts and\n"
                              "codes; `morvel set --from` reads it back.");
    const QCommandLineOption json =
        line.AddFlag("json", "Print one JSON document: each field's name, page, caption, offset and value.");
    line.AddFile("SETTINGS.orv", "The settings file to print.");
    if (const auto finished = line.Parse(arguments))
        return *finished;

    SettingsModel model;
    if (!LoadSettings(line.Files()[0], model.record, model.notes))
        return kExitFailure;

    if (line.IsSet(json)) {
        PrintJson(DumpJson(model, line.Files()[0]));
        return std::cout ? kExitSuccess : Fail("cannot write the dump");
    }
    DumpFields(model, std::cout);
    // Flushing first makes a failed write show in the stream state before the status is chosen.
    std::cout.flush();
    return std::cout ? kExitSuccess : Fail("cannot write the dump");
}

} // namespace morvel::cli
