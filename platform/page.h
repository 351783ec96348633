#pragma once
// The printer page: a text cursor in twips from the top-left corner of the printable
// area, a font, texts that stay on the line or end it, lines, pages.
//
// Two kinds: the real printer (QPrinter; with no printer installed it writes a PDF
// into the program's folder and says where), and a recording page for tests, which
// keeps each text with its page, position and font.
#include <QFont>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class QPrintDialog;
class QPrinter;

class Page {
public:
    enum class Orientation { Portrait, Landscape };
    virtual ~Page() = default;

    int currentX() const { return x_; }
    int currentY() const { return y_; }
    void setCurrentX(int twips) { x_ = twips; }
    void setCurrentY(int twips) { y_ = twips; }

    QString fontName() const { return fontName_; }
    void setFontName(const QString& name) { fontName_ = name; }
    double fontSize() const { return fontSize_; }
    void setFontSize(double points) { fontSize_ = points; }
    bool fontBold() const { return bold_; }
    void setFontBold(bool b) { bold_ = b; }
    bool fontItalic() const { return italic_; }
    void setFontItalic(bool b) { italic_ = b; }

    // Prints at the cursor; endLine false leaves the cursor just after the text on
    // the same line, true moves it to x 0 one line lower (in the current font).
    void print(const QString& text, bool endLine = true);
    // A number printed as a number: one blank before and one after it.
    void printNumber(long long n, bool endLine = true);
    // Measured at 1440 dots per inch, so that one unit is one twip, the same for the
    // recording page and the printer.
    int textWidth(const QString& text) const;   // twips, in the current font
    int textHeight() const;                     // one line, twips
    // Draws a line; the cursor goes to its end point (x2, y2).
    void line(int x1, int y1, int x2, int y2);
    // The current font as drawn (old Windows names map to the installed look-alikes:
    // "Times New Roman" -> Liberation Serif, "Arial"/"MS Sans Serif" -> Liberation Sans...).
    QFont font() const;

    virtual void newPage();
    virtual void endDoc() = 0;
    int pageNumber() const { return page_; }    // 1 for the first page

    virtual void setOrientation(Orientation o) = 0;
    virtual Orientation orientation() const = 0;
    // Whole sheet and printable area, twips.
    virtual int paperWidth() const = 0;
    virtual int paperHeight() const = 0;
    virtual int printableWidth() const = 0;
    virtual int printableHeight() const = 0;
    virtual void setCopies(int n) = 0;
    virtual int copies() const = 0;

protected:
    virtual void drawText(int x, int y, const QString& text) = 0;   // y = top of the line
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void startNewPage() = 0;
    int page_ = 1;

private:
    int x_ = 0, y_ = 0;
    QString fontName_ = QStringLiteral("Times New Roman");
    double fontSize_ = 10;
    bool bold_ = false, italic_ = false;
};

struct RecordedText {
    int page, x, y;
    QString text, fontName;
    double fontSize;
    bool bold, italic;
};
struct RecordedLine {
    int page, x1, y1, x2, y2;
};

// Records what was printed; A4 (11906 x 16838 twips), printable area 360 twips in from each edge.
class RecordingPage : public Page {
public:
    RecordingPage();
    void endDoc() override;
    void setOrientation(Orientation o) override;
    Orientation orientation() const override;
    int paperWidth() const override;
    int paperHeight() const override;
    int printableWidth() const override;
    int printableHeight() const override;
    void setCopies(int n) override { copies_ = n; }
    int copies() const override { return copies_; }

    QVector<RecordedText> texts;
    QVector<RecordedLine> lines;
    int pagesStarted = 1;
    bool ended = false;
    QVector<Orientation> orientationOfPage; // orientation in force on each page

protected:
    void drawText(int x, int y, const QString& text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void startNewPage() override;

private:
    Orientation o_ = Orientation::Portrait;
    int copies_ = 1;
};

struct PrintRequest {
    QString documentName;     // names the PDF written when no printer is installed
    bool showDialog = true;   // the printer dialog (number of copies)
    Page::Orientation orientation = Page::Orientation::Portrait;
};
struct PrintJob {
    // Always a page: cancelling the dialog leaves the printer as it was (the printouts
    // go on regardless; the caller may stop on cancelled).
    std::unique_ptr<Page> page;
    int copies = 1;               // chosen in the dialog; the page itself prints 1 copy
                                  // unless the caller passes this on with setCopies()
    bool cancelled = false;       // the operator cancelled the dialog
    bool toPdf = false;           // no printer installed: the page writes a PDF
};

// Opens the printer (or a PDF file when none is installed). After endDoc() on a PDF
// page, the operator is told where the file was written.
PrintJob openPrinter(const PrintRequest& request);
// The print dialog openPrinter() shows when a printer is installed; its completer of
// output file names lists folders without opening the files (platform/filedialogs.h).
std::unique_ptr<QPrintDialog> NewPrintDialog(QPrinter* printer);

// The PDF page used when no printer is installed: writes NewPdfPath(documentName).
std::unique_ptr<Page> openPdfPage(const QString& documentName);
// The full path of a new PDF of the document: programFolder()/<pdfFileName>, or, when
// that file exists, the same name with "_2", "_3"... before ".pdf": a printout never
// replaces an earlier file. With reserved, the file is created empty to keep the name
// (*reserved tells whether it was); without it, nothing is created.
QString NewPdfPath(const QString& documentName, bool* reserved = nullptr);
// The file name a document prints to: its letters, digits, '-' and '_' (others become
// '_'), then ".pdf"; "document.pdf" when nothing is left.
QString pdfFileName(const QString& documentName);

// Tests: openPrinter() hands out recording pages made by this factory instead.
// Pass {} to restore the printer.
using PageFactory = std::function<std::unique_ptr<Page>(const PrintRequest&)>;
void setPageFactory(PageFactory factory);

// Tests: while one lives, openPrinter() hands out recording pages and keeps what each
// document printed after the printout has dropped its page. The printer dialog is
// answered with dialogCancelled / dialogCopies.
class PrintCapture {
public:
    PrintCapture();
    ~PrintCapture();
    PrintCapture(const PrintCapture&) = delete;
    PrintCapture& operator=(const PrintCapture&) = delete;

    struct Document {
        PrintRequest request;
        RecordingPage page;
    };
    std::vector<Document> documents;   // in the order they were opened, once their page is gone
    bool dialogCancelled = false;
    int dialogCopies = 1;
    int dialogsShown = 0;
};
