/*
 * Prints the players list row by row on a Page, with the title and column headers repeated on each
 * sheet and a numbered footer. ListPrintout holds the page, the rows, the column tabs and the page
 * count. PrintListGrid walks the data rows from row 1: it prints the header before row 1 and again
 * whenever the pen passes the bottom margin, adds one footer after the last row, then ends the
 * document.
 */
#include "registration/playerlistprint.h"
#include "core/printing.h"
#include "platform/page.h"
#include "platform/windows.h"

namespace {
const QString kTitle = QStringLiteral("Liste des joueurs pré-enregistrés");

struct ListPrintout {
    Page& page;
    const QVector<QStringList>& rows;
    QVector<int> tabs;
    int pageNumber = 0;
    // W and H are the paper's width and height, and P is the printable width.
    int W = 0, H = 0, P = 0;

    void footer()
    {
        // The count goes up as each footer prints, so the first sheet shows page 1.
        ++pageNumber;
        page.setFontBold(false);
        page.setFontSize(10);
        // The footer sits a fixed distance above the paper's bottom edge, wherever the rows
        // stopped.
        page.setCurrentY(H - 1100);
        page.setCurrentX(400);
        page.print(PrintFooterText(), false);
        page.setCurrentX(P - 2200);
        page.print(QStringLiteral("Page "), false);
        page.printNumber(pageNumber, false);
    }

    void cells(const QStringList& texts)
    {
        const int y = page.currentY();
        // Columns beyond the tabs are dropped, and y is set again for each cell so every cell
        // shares the row's top.
        for (int c = 0; c < texts.size() && c < tabs.size(); ++c) {
            page.setCurrentX(tabs.at(c));
            page.setCurrentY(y);
            page.print(texts.at(c), false);
        }
    }

    void header(bool rowPrinted)
    {
        page.setFontBold(false);
        // A sheet that already holds rows gets its footer before the new sheet starts.
        if (rowPrinted) {
            footer();
            page.newPage();
        }
        page.setFontSize(12);
        page.setCurrentX(400);
        page.setCurrentY(300);
        page.print(QString(), true);
        page.setFontSize(24);
        page.setFontBold(true);
        page.setCurrentX(2800);
        page.setCurrentY(page.currentY() + 200);
        page.print(kTitle, true);
        page.setCurrentY(page.currentY() + 130);
        page.line(400, page.currentY(), W - 500, page.currentY());
        page.setFontSize(12);
        page.setCurrentY(page.currentY() + 120);
        // Row 0 holds the column headers and prints at the same tabs as the data.
        cells(rows.isEmpty() ? QStringList() : rows.first());
        page.print(QString(), true);
        page.setCurrentY(page.currentY() + 120);
        page.line(400, page.currentY(), W - 500, page.currentY());
        page.setCurrentY(page.currentY() + 40);
        page.line(400, page.currentY(), W - 500, page.currentY());
    }
};
}

QVector<int> PlayerListColumnTabs(int W) { return {150, 900, W - 7500, W - 6000, W - 3300, W - 2000}; }

void PrintListGrid(Page& page, const QVector<QStringList>& rows, const std::function<void()>& beforeRow)
{
    ListPrintout p{page, rows, {}, 0, page.paperWidth(), page.paperHeight(), page.printableWidth()};
    page.setFontName(QStringLiteral("Times New Roman"));
    page.setCurrentY(0);
    p.tabs = PlayerListColumnTabs(p.W);
    // Row 0 is skipped because the header prints it; with row 0 alone, only a footer prints.
    for (int r = 1; r < rows.size(); ++r) {
        if (beforeRow)
            beforeRow();
        if (r == 1)
            p.header(false);
        else if (page.currentY() > p.H - 3000)
            p.header(true);
        page.setFontSize(10);
        page.setFontBold(false);
        page.setFontItalic(false);
        page.setCurrentY(page.currentY() + 150);
        p.cells(rows.at(r));
        page.setCurrentY(page.currentY() + 150);
    }
    p.footer();
    page.endDoc();
}

void PrintListGrid(const QVector<QStringList>& rows)
{
    PrintRequest request;
    request.documentName = QStringLiteral("Liste des joueurs");
    request.showDialog = false;
    PrintJob job = openPrinter(request);
    // Without a page, nothing is printed.
    if (!job.page)
        return;
    PrintListGrid(*job.page, rows, [] { processPendingEvents(); });
}
