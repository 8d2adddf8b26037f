/*
 * Runs programming, reading and read-back through one LinkSession on one port, printing the
 * session's lines through TerminalLines and, with a trace, each wire event on stderr. During a
 * read the success line is held back, so RunOnPort prints it, and the summary on stdout, only
 * after the optional keep step succeeds. The helpers turn a failed result into a message with a
 * hint, and a successful one into a summary.
 */
#include "tools/morvel/terminal_run.h"

#include "fields/utf8_text.h"
#include "link/link_texts.h"
#include "link/protocol.h"
#include "tools/morvel/cli_support.h"
#include "tools/morvel/tool_texts.h"

#include <iostream>

namespace morvel::cli {

namespace {

void PrintTraceLine(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    // Flushed at once so that trace lines keep their place among the lines written through other
    // streams.
    std::fflush(stderr);
}

QString SecondsToHundredths(std::chrono::milliseconds elapsed)
{
    // Two decimals: 130 ms gives "0.13".
    return QString::number(double(elapsed.count()) / 1000.0, 'f', 2);
}

} // namespace

TerminalLink::TerminalLink(SettingsModel& model, const ChosenPort& port, std::FILE* lines)
    : lines_(lines, port.trace ? TerminalLines::Animation::Never : TerminalLines::Animation::OnTerminal)
    , session_(model,
               [this](const QString& line, bool replaces) {
                   // While a read runs, its success line is stored instead of printed; every other
                   // line, and that line outside a read, is printed at once.
                   if (holdingReadDone_ && line == Text(morvel::texts::kReadDone))
                       heldLine_ = line;
                   else
                       lines_.Print(line, replaces);
               })
    , port_(port.name)
{
    if (port.trace) {
        trace_.emplace(PrintTraceLine, WireTrace::Side::Tool, port.codes);
        session_.SetTrace(&*trace_);
    }
}

LinkSession::Result TerminalLink::Run(ModuleRun run)
{
    if (run == ModuleRun::Program)
        return session_.Program(port_);
    holdingReadDone_ = true;
    // Cleared first so that a line held from an earlier read is never printed for this one.
    heldLine_.clear();
    const LinkSession::Result result = DistrustMangledReply(session_.Read(port_));
    holdingReadDone_ = false;
    return result;
}

void TerminalLink::KeepRead()
{
    if (!heldLine_.isEmpty())
        lines_.Print(heldLine_, false);
    heldLine_.clear();
    lines_.EndLine();
}

LinkSession::Result TerminalLink::ReadBack(TEepromImage& moduleImage)
{
    return DistrustMangledReply(session_.ReadBack(port_, moduleImage));
}

LinkSession::Result RunOnPort(SettingsModel& model, const ChosenPort& port, ModuleRun run,
                              const std::function<bool()>& keep)
{
    TerminalLink link(model, port, stderr);
    const LinkSession::Result result = link.Run(run);
    link.EndLines();
    if (!result.ok()) {
        PrintFailure(FailureText(result), FailureHint(result, run));
        return result;
    }
    // When keep reports failure, the held success line and the summary are never printed.
    if (keep && !keep())
        return result;
    link.KeepRead();
    std::cout << RunSummary(result, run).toLocal8Bit().constData() << std::endl;
    return result;
}

std::string FailureText(const LinkSession::Result& result)
{
    return RunFailureText(result).toLocal8Bit().toStdString();
}

QString FailureHint(const LinkSession::Result& result, ModuleRun run)
{
    QString hint = result.hint;
    // A time-out adds the pointer to verify only when at least one frame had gone out.
    const bool framesWentOut = result.end == RunEnd::TimedOut && result.counts.frames > 0;
    if ((result.end == RunEnd::LinkBroken || framesWentOut) && run == ModuleRun::Program)
        hint += (hint.isEmpty() ? QString() : QStringLiteral("\n")) + Text(texts::kVerifyTells);
    return hint;
}

void PrintFailure(const std::string& failure, const QString& hint)
{
    Fail(failure);
    if (hint.isEmpty())
        return;
    for (const QString& line : hint.split(u'\n'))
        std::cerr << texts::kHintIndent << line.toLocal8Bit().constData() << '\n';
}

QString RunSummary(const LinkSession::Result& result, ModuleRun run)
{
    const QString seconds = SecondsToHundredths(result.elapsed);
    if (run == ModuleRun::Program)
        return Text(texts::kProgramSummary).arg(result.counts.frames).arg(result.counts.imageBytes).arg(seconds);
    return Text(texts::kReadSummary).arg(result.counts.bytesReceived).arg(seconds);
}

} // namespace morvel::cli
