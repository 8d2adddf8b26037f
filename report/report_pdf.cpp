#include "report/report_pdf.h"

#include "report/report_html.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <limits>

namespace morvel {

namespace {

// DejaVu Sans holds every letter of Windows-1250; it comes with fonts-dejavu-core.
constexpr const char* kFontFamily = "DejaVu Sans";
constexpr int kFontPoints = 9;
constexpr int kPageNumberPoints = 8;
constexpr qreal kMarginMillimetres = 15;
constexpr int kDotsPerInch = 300;
constexpr qreal kPointsPerInch = 72;
// Room under each page's text for its number.
constexpr qreal kFooterPoints = 18;

// Without ligatures: "fi" and "ff" stay two letters each in the PDF's text, so that the text a
// reader copies or searches reads as printed. Qt shapes without them when letters are spaced;
// a twentieth of a pixel is invisible and still above zero in Qt's 64ths of a pixel. A PDF needs
// the glyphs' outlines only, so the fonts' hinting is not run.
constexpr qreal kLetterSpacingPixels = 0.05;

QFont ReportFont(int points)
{
    QFont font(QString::fromLatin1(kFontFamily), points);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacingPixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

qreal Dots(qreal points) { return points * kDotsPerInch / kPointsPerInch; }

// Relayouts to try before the pages are printed as they stand: each moves one table or one row.
constexpr int kMaxMoves = 64;

int PageOf(qreal y, qreal pageHeight) { return int(y / pageHeight); }

// A heading (below the title) or a table of the report, where a page may be made to begin, in the
// order the document shows them: `newPage` is its flag; `section` and `block` find a table's
// block (null for the header's facts, which open the first page).
struct BreakPlace {
    bool* newPage = nullptr;
    ReportSection* section = nullptr;
    std::size_t block = 0;
};

std::vector<BreakPlace> BreakPlaces(ReportDocument& report)
{
    std::vector<BreakPlace> places{BreakPlace{}}; // the header's facts
    for (ReportSection& section : report.sections) {
        if (!section.heading.isEmpty())
            places.push_back({&section.newPage, &section, 0});
        for (std::size_t i = 0; i < section.blocks.size(); ++i) {
            ReportBlock& block = section.blocks[i];
            if (auto* heading = std::get_if<ReportSubheading>(&block))
                places.push_back({&heading->newPage, &section, i});
            else if (auto* facts = std::get_if<ReportFacts>(&block))
                places.push_back({&facts->newPage, &section, i});
            else if (auto* table = std::get_if<ReportTable>(&block))
                places.push_back({&table->newPage, &section, i});
        }
    }
    return places;
}

// The laid-out counterparts of BreakPlaces(): a heading block or a table.
struct LaidOutItem {
    QTextBlock heading;
    QTextTable* table = nullptr;
};

std::vector<LaidOutItem> LaidOutItems(QTextDocument& document)
{
    std::vector<LaidOutItem> items;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
            items.push_back({{}, table});
        else if (it.currentBlock().isValid() && it.currentBlock().blockFormat().headingLevel() > 1)
            items.push_back({it.currentBlock(), nullptr});
    }
    return items;
}

// Where a table row's lines are on the page: from the top of its cells' first blocks to the
// bottom of their last ones.
struct RowSpan {
    qreal top = std::numeric_limits<qreal>::max();
    qreal bottom = std::numeric_limits<qreal>::lowest();
};

RowSpan SpanOf(QAbstractTextDocumentLayout& layout, const QTextTable& table, int row)
{
    RowSpan span;
    for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell cell = table.cellAt(row, column);
        span.top = std::min(span.top, layout.blockBoundingRect(cell.firstCursorPosition().block()).top());
        span.bottom = std::max(span.bottom, layout.blockBoundingRect(cell.lastCursorPosition().block()).bottom());
    }
    return span;
}

bool IsCut(qreal top, qreal bottom, qreal pageHeight)
{
    return PageOf(top, pageHeight) != PageOf(bottom - 1, pageHeight);
}

// The table block split before its body row `row` (counted without the header): the rows from
// there go to a table of their own on a new page, under the same header.
void SplitBefore(ReportSection& section, std::size_t block, std::size_t row)
{
    ReportBlock rest = section.blocks[block];
    if (auto* table = std::get_if<ReportTable>(&section.blocks[block])) {
        auto& restRows = std::get<ReportTable>(rest).rows;
        restRows.erase(restRows.begin(), restRows.begin() + std::ptrdiff_t(row));
        table->rows.resize(row);
        std::get<ReportTable>(rest).newPage = true;
    } else if (auto* facts = std::get_if<ReportFacts>(&section.blocks[block])) {
        auto& restFacts = std::get<ReportFacts>(rest).facts;
        restFacts.erase(restFacts.begin(), restFacts.begin() + std::ptrdiff_t(row));
        facts->facts.resize(row);
        std::get<ReportFacts>(rest).newPage = true;
    }
    section.blocks.insert(section.blocks.begin() + std::ptrdiff_t(block) + 1, std::move(rest));
}

// Changes `report` so that the first place its layout cuts wrongly begins a new page: a table
// shorter than a page that a page's end would cut, or part from the heading right above it,
// moves to the next page with that heading; a longer table is split before the first row a
// page's end would cut (a row longer than a page stays). False when no place is cut.
bool MoveFirstCut(ReportDocument& report, QTextDocument& document, qreal pageHeight)
{
    QAbstractTextDocumentLayout& layout = *document.documentLayout();
    const std::vector<LaidOutItem> items = LaidOutItems(document);
    std::vector<BreakPlace> places = BreakPlaces(report);
    if (items.size() != places.size())
        return false; // the layout's items do not match the report's: print as laid out
    for (std::size_t i = 0; i < items.size(); ++i) {
        QTextTable* table = items[i].table;
        if (table == nullptr || places[i].newPage == nullptr)
            continue;
        const bool underHeading = i > 0 && items[i - 1].heading.isValid();
        const QRectF box = layout.frameBoundingRect(table);
        if (box.height() < pageHeight) {
            const int last = PageOf(box.bottom() - 1, pageHeight);
            const bool parted =
                underHeading && PageOf(layout.blockBoundingRect(items[i - 1].heading).top(), pageHeight) != last;
            if (!IsCut(box.top(), box.bottom(), pageHeight) && !parted)
                continue;
            *places[underHeading ? i - 1 : i].newPage = true;
            return true;
        }
        const int header = table->format().headerRowCount();
        for (int row = header; row < table->rows(); ++row) {
            const RowSpan span = SpanOf(layout, *table, row);
            if (span.bottom - span.top >= pageHeight || !IsCut(span.top, span.bottom, pageHeight))
                continue;
            if (row == header) // the first row goes with the table's start: the whole table moves
                *places[underHeading ? i - 1 : i].newPage = true;
            else
                SplitBefore(*places[i].section, places[i].block, std::size_t(row - header));
            return true;
        }
    }
    return false;
}

// The report as a document laid out on pages of `body`'s size for the writer.
void LayOut(QTextDocument& document, const ReportDocument& report, QPdfWriter& writer, const QSizeF& body)
{
    document.clear();
    document.setDefaultFont(ReportFont(kFontPoints));
    document.documentLayout()->setPaintDevice(&writer);
    document.setPageSize(body);
    document.setHtml(ReportHtml(report));
}

// The report laid out for the writer's pages, page by page, each with its number at the bottom
// right. Laid out on the writer itself, rather than through QTextDocument::print, which copies
// the whole document first.
void PrintPages(ReportDocument report, QPdfWriter& writer)
{
    const QRectF paper = writer.pageLayout().paintRectPixels(kDotsPerInch);
    const QSizeF body(paper.width(), paper.height() - Dots(kFooterPoints));
    QTextDocument document;
    LayOut(document, report, writer, body);
    for (int moves = 0; moves < kMaxMoves && MoveFirstCut(report, document, body.height()); ++moves)
        LayOut(document, report, writer, body);
    const int pages = document.pageCount();

    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.save();
        painter.translate(0, -page * body.height());
        document.drawContents(&painter, QRectF(QPointF(0, page * body.height()), body));
        painter.restore();
        painter.setFont(ReportFont(kPageNumberPoints));
        painter.drawText(QRectF(0, body.height(), body.width(), Dots(kFooterPoints)), Qt::AlignRight | Qt::AlignBottom,
                         QString::number(page + 1));
    }
}

} // namespace

QByteArray ReportPdf(const ReportDocument& report)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                              QPageLayout::Millimeter);
        writer.setResolution(kDotsPerInch);
        writer.setTitle(report.title);
        writer.setCreator(report.title);

        PrintPages(report, writer);
    } // the writer finishes the file when it goes
    return pdf;
}

} // namespace morvel
