/*
 * Wraps QCommandLineParser for one subcommand. The command first declares its options, flags and
 * file arguments, then calls Parse once, which either returns an exit status to stop with or
 * nothing to go on. Declared options are kept in options_ for the duplicate check and the help
 * table. fileArguments_ fixes how many positionals are files, and the optional moreArguments_
 * accepts any beyond them. Both usage errors and help name the command through command_.
 */
#include "tools/morvel/command_line.h"

#include "tools/morvel/cli_support.h"
#include "tools/morvel/comparison_report.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace morvel::cli {

CommandLine::CommandLine(const Command& command, std::string_view description, std::string_view exitStatuses)
    : command_(command)
    , description_(description)
    , exitStatuses_(exitStatuses)
    , help_(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."))
{
    // Lets a single-dash word such as -json be read as the long option --json rather than as a
    // group of letters.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.addOption(help_);
}

QCommandLineOption CommandLine::AddValueOption(const char* name, const char* valueName, const char* description)
{
    // Giving a value name is what makes this option take a value.
    QCommandLineOption option(QString::fromUtf8(name), QString::fromUtf8(description), QString::fromUtf8(valueName));
    parser_.addOption(option);
    // help_ is kept out of options_; its help row is added by HelpText on its own.
    options_.push_back(option);
    return option;
}

QCommandLineOption CommandLine::AddFlag(const char* name, const char* description)
{
    QCommandLineOption option(QString::fromUtf8(name), QString::fromUtf8(description));
    parser_.addOption(option);
    options_.push_back(option);
    return option;
}

void CommandLine::AddFile(const char* name, const char* description)
{
    parser_.addPositionalArgument(QString::fromUtf8(name), QString::fromUtf8(description));
    fileArguments_.emplace_back(name, description);
}

void CommandLine::AddMoreArguments(const char* name, const char* description)
{
    parser_.addPositionalArgument(QString::fromUtf8(name), QString::fromUtf8(description));
    // An optional, so a second call replaces the first name and description.
    moreArguments_.emplace(name, description);
}

std::optional<int> CommandLine::Parse(Arguments arguments)
{
    // QCommandLineParser treats the first element as the program name, so one is put in front of
    // the real arguments.
    QStringList list{QStringLiteral("morvel")};
    for (const std::string& argument : arguments)
        list << FromLocal(argument);
    // Unknown options or a value option given without its value end here, with Qt's error text.
    if (!parser_.parse(list))
        return UsageError(ToLocal(parser_.errorText()));
    // Checked before the duplicate and file checks, so --help works even when the files are
    // missing.
    if (parser_.isSet(help_)) {
        std::cout << HelpText();
        return kExitSuccess;
    }
    for (const QCommandLineOption& option : options_) {
        // Counted by name, so that a flag given twice is caught as well as a value option.
        const auto given = std::count_if(parser_.optionNames().cbegin(), parser_.optionNames().cend(),
                                         [&option](const QString& name) { return option.names().contains(name); });
        // optionNames() holds one entry per occurrence, so "--port COM3 --port COM4" counts 2 and
        // is refused.
        if (given > 1)
            return UsageError("--" + ToLocal(option.names().constFirst()) + " given twice");
    }
    // Positionals fill files_ up to the declared count and the rest go to more_. For example, with
    // two declared files and four given, two land in each.
    for (const QString& file : parser_.positionalArguments()) {
        if (files_.size() < fileArguments_.size())
            files_.push_back(ToLocal(file));
        else
            more_.push_back(ToLocal(file));
    }
    // Refused when too few files are given, or when extras are given but the command declared no
    // further arguments.
    if (files_.size() != fileArguments_.size() || (!more_.empty() && !moreArguments_)) {
        if (fileArguments_.empty())
            return UsageError("takes no files");
        // With two declared files this gives, for example, "expects IMAGE.bin and SETTINGS.orv".
        std::string expected;
        for (const auto& [name, description] : fileArguments_)
            expected += (expected.empty() ? "" : " and ") + name;
        return UsageError("expects " + expected);
    }
    return std::nullopt;
}

std::optional<std::string> CommandLine::Value(const QCommandLineOption& option) const
{
    if (!parser_.isSet(option))
        return std::nullopt;
    // Duplicates were refused in Parse, so this is the single value that was given.
    return ToLocal(parser_.value(option));
}

int CommandLine::UsageError(std::string_view problem) const
{
    // For example, "morvel verify: takes no files (see morvel verify --help)".
    std::cerr << "morvel " << command_.name << ": " << problem << " (see morvel " << command_.name << " --help)\n";
    return kExitUsage;
}

std::string CommandLine::HelpText() const
{
    // Laid out here rather than by QCommandLineParser::helpText(), which names the program
    // without its command and breaks file names longer than the longest option in the middle.
    std::vector<std::pair<std::string, std::string>> options{{"-h, --help", ToLocal(help_.description())}};
    // Each option shows its first name only, with its value name when it has one, as in "--port
    // PORT".
    for (const QCommandLineOption& option : options_) {
        std::string name = "--" + ToLocal(option.names().constFirst());
        if (!option.valueName().isEmpty())
            name += ' ' + ToLocal(option.valueName());
        options.emplace_back(name, ToLocal(option.description()));
    }
    // One width covers options and positionals, so both tables start their descriptions in the
    // same column.
    std::size_t width = 0;
    for (const auto& [name, description] : options)
        width = std::max(width, name.size());
    std::vector<std::pair<std::string, std::string>> positional = fileArguments_;
    if (moreArguments_)
        positional.push_back(*moreArguments_);
    for (const auto& [name, description] : positional)
        width = std::max(width, name.size());
    const auto rows = [width](const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string text;
        for (const auto& [name, description] : entries)
            text += "  " + name + std::string(width - name.size() + 2, ' ') + description + '\n';
        return text;
    };
    std::string help = "Usage: morvel " + std::string(command_.name) + ' ' + std::string(command_.synopsis)
        + "\n\n" + description_ + "\n\nOptions:\n" + rows(options);
    if (!positional.empty())
        help += std::string(moreArguments_ ? "\nArguments:\n" : "\nFiles:\n") + rows(positional);
    // exitStatuses_ is appended exactly as the command supplied it.
    return help + "\nExit status:\n" + exitStatuses_;
}

} // namespace morvel::cli
