/*
 * Turns the command line into a LoaderRequest and acts on it. The arguments are parsed once under
 * a bare QCoreApplication, so that --help and --version are answered without a display, and main
 * parses them again under its QApplication. A request either prints text and gives an exit status
 * through AnswerOnTheTerminal, or opens the window, after which ApplyStartRequest fills the port
 * box and loads the file.
 */
#include "app/command_line.h"

#include "app/app_texts.h"
#include "editor/main_window.h"
#include "editor/required_control.h"
#include "fields/utf8_text.h"

#include <QComboBox>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>

#include <cstdio>

namespace morvel {

namespace {

// Keeps the parser together with its options, because ParseLoaderArguments asks the parser about
// these same option objects after parsing.
struct LoaderOptions {
    LoaderOptions()
    {
        parser.setApplicationDescription(Text(app_texts::kDescription));
        parser.addOptions({help, version, port});
        parser.addPositionalArgument(Text(app_texts::kFileArgument), Text(app_texts::kFileHelp),
                                     Text(app_texts::kFileSyntax));
    }

    QCommandLineParser parser;
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, Text(app_texts::kHelpHelp)};
    const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}, Text(app_texts::kVersionHelp)};
    // With a value name, --port needs a value, so a bare "--port" makes the parse fail.
    const QCommandLineOption port{Text(app_texts::kPortOption), Text(app_texts::kPortHelp),
                                  Text(app_texts::kPortValueName)};
};

// Gives e.g. "morvel-loader: takes at most one settings file (see morvel-loader --help)\n"; the
// file and the port stay empty.
LoaderRequest UsageError(const QString& problem)
{
    const QString program = Text(app_texts::kProgramName);
    return {LoaderRequest::Kind::UsageError,
            QStringLiteral("%1: %2 (see %1 --help)\n").arg(program, problem), {}, {}};
}

// Qt's usage line names the program by the path it was started with; the help names it plainly.
QString HelpText(const QCommandLineParser& parser)
{
    QString text = parser.helpText();
    // Replaces everything before the first line break, Qt's usage line, so the help reads "Usage:
    // morvel-loader [options] [FILE.orv]" whatever path started the program.
    text.replace(0, text.indexOf(u'\n'), QStringLiteral("Usage: %1 [options] %2")
                                             .arg(Text(app_texts::kProgramName), Text(app_texts::kFileSyntax)));
    return text + Text(app_texts::kExitStatuses);
}

void Print(std::FILE* stream, const QString& text)
{
    // Converted to the local 8-bit encoding; flushed so the text is out before the program returns
    // its status.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

// Must run before AnswerBeforeTheWindow, since the --version answer is built from the name and
// version set here.
void NameTheProgram()
{
    // QSettings keeps what the window remembers under the organisation's and the program's names.
    QCoreApplication::setOrganizationName(Text(app_texts::kOrganisationName));
    QCoreApplication::setOrganizationDomain(Text(app_texts::kOrganisationDomain));
    QCoreApplication::setApplicationName(Text(app_texts::kProgramName));
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVEL_VERSION));
    QGuiApplication::setDesktopFileName(Text(app_texts::kDesktopFileName));
}

LoaderRequest ParseLoaderArguments(const QStringList& arguments)
{
    LoaderOptions options;
    // The checks run in this order, so a parse error comes first and --help beats --version and
    // too many files: "--help a.orv b.orv" prints the help.
    if (!options.parser.parse(arguments))
        return UsageError(options.parser.errorText());
    if (options.parser.isSet(options.help))
        return {LoaderRequest::Kind::ShowHelp, HelpText(options.parser), {}, {}};
    if (options.parser.isSet(options.version))
        return {LoaderRequest::Kind::ShowVersion,
                QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n', {}, {}};

    const QStringList files = options.parser.positionalArguments();
    if (files.size() > 1)
        return UsageError(Text(app_texts::kTooManyFiles));
    LoaderRequest request;
    if (!files.isEmpty())
        request.settingsFile = QFileInfo(files.constFirst()).absoluteFilePath();
    // Set only when --port is given, so an explicit empty value still reaches the port box, while
    // no option leaves the box untouched.
    if (options.parser.isSet(options.port))
        request.portName = options.parser.value(options.port);
    return request;
}

std::optional<int> AnswerBeforeTheWindow(int argc, char** argv)
{
    // Destroyed when this returns, which must happen before main builds its QApplication.
    const QCoreApplication terminalOnly(argc, argv);
    const LoaderRequest request = ParseLoaderArguments(QCoreApplication::arguments());
    if (request.kind == LoaderRequest::Kind::ShowHelp || request.kind == LoaderRequest::Kind::ShowVersion)
        return AnswerOnTheTerminal(request);
    return std::nullopt;
}

int AnswerOnTheTerminal(const LoaderRequest& request)
{
    switch (request.kind) {
    case LoaderRequest::Kind::ShowHelp:
    case LoaderRequest::Kind::ShowVersion:
        Print(stdout, request.text);
        return kExitSuccess;
    case LoaderRequest::Kind::UsageError:
        Print(stderr, request.text);
        return kExitUsage;
    case LoaderRequest::Kind::OpenWindow:
        break;
    }
    return kExitSuccess;
}

void ApplyStartRequest(TGlownaF& window, const LoaderRequest& request)
{
    if (request.portName) {
        auto& portBox = RequireControl<QComboBox>(window, QStringLiteral("CBcom"));
        portBox.setEditText(*request.portName);
        // A path longer than the box shows its beginning, "/dev/..." or "/tmp/...".
        portBox.lineEdit()->setCursorPosition(0);
    }
    if (!request.settingsFile.isEmpty())
        window.LoadSettingsFile(request.settingsFile);
}

} // namespace morvel
