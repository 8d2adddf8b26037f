#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <variant>
#include <vector>

// A job report as content, before it becomes HTML or a PDF: a title, header facts and
// sections of paragraphs, sub-headings, label-value lists and tables. Texts are plain; a line
// break inside a text breaks the line where it is printed. `newPage` starts a heading or a table
// on a new page; the PDF's layout sets it where a page's end would cut a table or one of its rows.
namespace morvel {

struct ReportFact {
    QString label;
    QString value;
};

struct ReportFacts {
    std::vector<ReportFact> facts;
    bool newPage = false;
};

struct ReportTable {
    QStringList header;
    std::vector<int> widths; // per column, percent of the page width
    std::vector<QStringList> rows;
    bool newPage = false;
};

struct ReportParagraph {
    QString text;
};

struct ReportSubheading {
    QString text;
    bool newPage = false;
};

using ReportBlock = std::variant<ReportParagraph, ReportSubheading, ReportFacts, ReportTable>;

struct ReportSection {
    QString heading;
    std::vector<ReportBlock> blocks;
    bool newPage = false; // before the heading
};

struct ReportDocument {
    QString title;
    std::vector<ReportFact> header;
    QStringList notes; // under the header: what is hidden or left out
    std::vector<ReportSection> sections;
};

} // namespace morvel
