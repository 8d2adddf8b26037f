/*
 * Reads a module back over an open TerminalLink and compares it with an expected image, producing
 * a ModuleCheck that VerdictName and CheckJson render for text and JSON output. Only a completed
 * read yields Verified or Different; otherwise the check keeps its default verdict,
 * CouldNotVerify, with the failure's text and hint.
 */
#include "tools/morvel/module_check.h"

#include "link/protocol.h"

namespace morvel::cli {

ModuleCheck CheckModule(TerminalLink& link, const TEepromImage& expected)
{
    TEepromImage inModule;
    const LinkSession::Result read = link.ReadBack(inModule);
    ModuleCheck check;
    if (read.end != RunEnd::ReadBackDone) {
        check.problem = FailureText(read);
        check.hint = FailureHint(read, ModuleRun::Read);
        check.timedOut = read.end == RunEnd::TimedOut;
        return check;
    }
    check.moduleImage = inModule;
    // Only the first protocol::kProgrammedImageBytes bytes are compared, so bytes past them never
    // count as a difference.
    check.differences = CompareImages(expected, inModule, protocol::kProgrammedImageBytes);
    check.verdict = check.differences.empty() ? Verdict::Verified : Verdict::Different;
    return check;
}

const char* VerdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Verified: return "verified";
    case Verdict::Different: return "different";
    case Verdict::CouldNotVerify: return "could not verify";
    }
    return "";
}

QJsonObject CheckJson(const ModuleCheck& check)
{
    QJsonObject json{{QStringLiteral("verdict"), QString::fromLatin1(VerdictName(check.verdict))},
                     {QStringLiteral("differences"), DifferencesJson(check.differences, kFileAndModule)}};
    if (check.verdict == Verdict::CouldNotVerify)
        json.insert(QStringLiteral("error"), QString::fromStdString(check.problem));
    return json;
}

} // namespace morvel::cli
