/*
 * Turns a ReportDocument into one standalone HTML page. The page has a head with the title and an
 * embedded style sheet, then an h1 title, the header facts, the notes in italics, and each section
 * as an h2 followed by its blocks. Block sends each variant to a paragraph, an h3, a facts table
 * or a grid table. Every text goes through Escaped, so markup inside report texts prints
 * literally. A true newPage flag on a heading or table becomes an inline page-break-before style.
 */
#include "report/report_html.h"

#include <QStringBuilder>

namespace morvel {

namespace {

// Font sizes in points, spacing in CSS pixels (a 96th of an inch), so that a browser and the
// PDF's layout give the same page.
const QString kStyle = QStringLiteral(
    "body { font-family: 'DejaVu Sans', sans-serif; font-size: 9pt; color: #000000; }\n"
    "h1 { font-size: 15pt; margin-bottom: 4pt; }\n"
    "h2 { font-size: 11.5pt; margin-top: 12pt; margin-bottom: 4pt; }\n"
    "h3 { font-size: 9.5pt; margin-top: 8pt; margin-bottom: 3pt; }\n"
    "p { margin-top: 3pt; margin-bottom: 3pt; }\n"
    "table { border-collapse: collapse; margin-bottom: 4pt; }\n"
    "thead { display: table-header-group; }\n"
    "tr { break-inside: avoid; page-break-inside: avoid; }\n"
    "table.grid th, table.grid td { border: 1px solid #808080; padding: 3px 5px; vertical-align: top; text-align: left; }\n"
    "table.grid th { background-color: #e6e6e6; font-weight: bold; }\n"
    "table.facts td { padding: 1px 5px; vertical-align: top; }\n"
    "td.label { font-weight: bold; }\n"
    "p.note { font-style: italic; }\n");

// Escapes first and only then turns newlines into <br>; the other order would escape the inserted
// tags into visible text. For example "a<b\nc" becomes "a&lt;b<br>c".
QString Escaped(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(u'\n', QLatin1String("<br>"));
    return escaped;
}

// The style attribute of an element that starts a new page, or nothing.
QString NewPage(bool newPage)
{
    return newPage ? QStringLiteral(" style=\"page-break-before: always\"") : QString();
}

QString Facts(const std::vector<ReportFact>& facts, bool newPage = false)
{
    // Each fact is one row: the label column is fixed at 34% of the width and bold through
    // td.label, and the value takes the rest.
    QString html = u"<table class=\"facts\" width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"" % NewPage(newPage) % u">\n";
    for (const ReportFact& fact : facts)
        html += u"<tr><td class=\"label\" width=\"34%\">" % Escaped(fact.label) % u"</td><td>" % Escaped(fact.value)
                % u"</td></tr>\n";
    return html + QStringLiteral("</table>\n");
}

QString Table(const ReportTable& table)
{
    QString html = u"<table class=\"grid\" width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\""
                   % NewPage(table.newPage) % u">\n<thead><tr>";
    for (qsizetype i = 0; i < table.header.size(); ++i) {
        // A column gets a width attribute only when widths holds a positive percent at its index.
        // A shorter widths list or a zero leaves that column to the layout: three header cells
        // with widths {20, 0} give th width 20%, th, th.
        const int width = std::size_t(i) < table.widths.size() ? table.widths[std::size_t(i)] : 0;
        html += (width > 0 ? u"<th width=\"" % QString::number(width) % u"%\">" : QStringLiteral("<th>"))
                % Escaped(table.header[i]) % u"</th>";
    }
    html += QStringLiteral("</tr></thead>\n<tbody>\n");
    // Rows are written cell by cell as given, so a row with fewer or more cells than the header is
    // neither padded nor cut.
    for (const QStringList& row : table.rows) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row)
            html += u"<td>" % Escaped(cell) % u"</td>";
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</tbody></table>\n");
}

QString Block(const ReportBlock& block)
{
    if (const auto* paragraph = std::get_if<ReportParagraph>(&block))
        return u"<p>" % Escaped(paragraph->text) % u"</p>\n";
    if (const auto* heading = std::get_if<ReportSubheading>(&block))
        return u"<h3" % NewPage(heading->newPage) % u">" % Escaped(heading->text) % u"</h3>\n";
    if (const auto* facts = std::get_if<ReportFacts>(&block))
        return Facts(facts->facts, facts->newPage);
    // The variant has four alternatives and the other three are tested above, so this get always
    // finds a ReportTable.
    return Table(std::get<ReportTable>(block));
}

} // namespace

QString ReportHtml(const ReportDocument& report)
{
    QString html = u"<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
                   % Escaped(report.title) % u"</title>\n<style>\n" % kStyle % u"</style>\n</head>\n<body>\n<h1>"
                   % Escaped(report.title) % u"</h1>\n";
    // The header facts are always emitted, as an empty table when the header holds none, and never
    // with a page break.
    html += Facts(report.header);
    for (const QString& note : report.notes)
        html += u"<p class=\"note\">" % Escaped(note) % u"</p>\n";
    for (const ReportSection& section : report.sections) {
        // A section with an empty heading gets no h2, so its newPage flag has no effect in the
        // HTML.
        if (!section.heading.isEmpty())
            html += u"<h2" % NewPage(section.newPage) % u">" % Escaped(section.heading) % u"</h2>\n";
        for (const ReportBlock& block : section.blocks)
            html += Block(block);
    }
    return html + QStringLiteral("</body>\n</html>\n");
}

} // namespace morvel
