/*
 * Puts a document's text and lines on paper, in a PDF file or in memory, with positions and sizes
 * in twips. Page keeps the pen position and page number and turns print, line and newPage into the
 * virtual drawText, drawLine and startNewPage. PrinterPage paints on a QPrinter, scaling twips by
 * its resolution and starting the painter and pages only when something is drawn. RecordingPage
 * stores each text and line on an A4 sheet, together with each page's orientation. openPrinter
 * chooses, in this order, the active PrintCapture, the factory given to setPageFactory, a PDF file
 * when no printer is installed, or the printer, with its dialog when asked for.
 */
#include "platform/page.h"
#include "platform/filedialogs.h"

#include "platform/database.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

namespace {

// The printouts name the fonts of the old Windows program; these are the
// metric-compatible fonts installed in their place.
QString installedFamily(const QString& name)
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
    };
    // The lookup trims and lowers the name, so " Arial " finds Liberation Sans; a name not listed
    // comes back as given, untrimmed.
    return map.value(name.trimmed().toLower(), name);
}

// A device of 1440 dots per inch: fonts measured on it give twips.
const QPaintDevice* twipsDevice()
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_Mono);
        // QImage takes its resolution only in dots per metre: 1440 / 0.0254 is about 56692.9,
        // rounded to 56693.
        const int dotsPerMeter = int(std::lround(1440 / 0.0254));
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return &device;
}

// Metrics of recently used fonts (printouts switch between a few).
const QFontMetricsF& metricsOf(const QFont& font)
{
    static QHash<QString, QFontMetricsF> cache;
    const QString key = font.key();
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Instead of dropping single fonts, the cache empties once it holds more than 64, so it
        // never holds more than 65.
        if (cache.size() > 64)
            cache.clear();
        it = cache.insert(key, QFontMetricsF(font, twipsDevice()));
    }
    return it.value();
}

PageFactory& pageFactory()
{
    // Empty until setPageFactory sets it; openPrinter asks it only while no capture is active.
    static PageFactory f;
    return f;
}

PrintCapture*& activeCapture()
{
    // Set by each PrintCapture as it is made, and cleared by its destructor only while it still
    // points to that capture.
    static PrintCapture* c = nullptr;
    return c;
}

// A4 in twips: 210 mm × 1440 / 25.4 ≈ 11906 and 297 mm gives 16838; the recorded page keeps 360
// twips, a quarter inch, on each side.
constexpr int kA4Width = 11906, kA4Height = 16838, kRecordedMargin = 360;

// The real printer, or the PDF writer when no printer is installed. The painter
// starts with the first thing drawn and the printer's new page when something is
// drawn on it, so an orientation set before that applies to the page.
class PrinterPage : public Page {
public:
    // reserved: the PDF file was created empty to keep its name for this document.
    PrinterPage(std::unique_ptr<QPrinter> printer, const QString& pdfPath, bool reserved = false)
        : printer_(std::move(printer)), pdfPath_(pdfPath), reserved_(reserved)
    {
    }
    ~PrinterPage() override
    {
        // A painter still active here means something was drawn but endDoc never ran; ending it
        // finishes the output, while with nothing drawn an empty reserved PDF is removed.
        if (painter_.isActive())
            painter_.end();
        else
            dropReservation();
    }

    QPrinter* printer() { return printer_.get(); }

    void endDoc() override
    {
        // A second endDoc does nothing, so each message shows at most once.
        if (ended_)
            return;
        ended_ = true;
        const bool drew = painter_.isActive();
        if (drew && !painter_.end())
            failed_ = true;
        if (drew)
            reserved_ = false;   // the file is the document's now
        else
            dropReservation();
        // An empty PDF path means a real printer, where only a failure is reported; for a PDF the
        // user learns where it went, or that it failed; a document that drew nothing and did not
        // fail shows no message.
        if (pdfPath_.isEmpty()) {
            if (failed_)
                messageBox(QStringLiteral("Le document n'a pas pu être imprimé."), Buttons::Ok, Icon::Critical);
            return;
        }
        const QString where = QDir::toNativeSeparators(pdfPath_);
        if (failed_)
            messageBox(QStringLiteral("Le document n'a pas pu être enregistré dans le fichier :\n%1").arg(where),
                       Buttons::Ok, Icon::Critical);
        else if (drew)
            messageBox(QStringLiteral("Aucune imprimante n'est installée : le document a été enregistré "
                                      "dans le fichier :\n%1").arg(where),
                       Buttons::Ok, Icon::Information);
    }

    void setOrientation(Orientation o) override
    {
        printer_->setPageOrientation(o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    Orientation orientation() const override
    {
        return printer_->pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                              : Orientation::Portrait;
    }
    // Sizes come from the page layout in millimetres and are turned into twips, so a portrait A4
    // gives 11906 by 16838.
    int paperWidth() const override { return inTwips(printer_->pageLayout().fullRect(QPageLayout::Millimeter).width()); }
    int paperHeight() const override { return inTwips(printer_->pageLayout().fullRect(QPageLayout::Millimeter).height()); }
    int printableWidth() const override
    {
        return inTwips(printer_->pageLayout().paintRect(QPageLayout::Millimeter).width());
    }
    int printableHeight() const override
    {
        return inTwips(printer_->pageLayout().paintRect(QPageLayout::Millimeter).height());
    }
    void setCopies(int n) override
    {
        // Once painting has started a new count is ignored; a count below 1 becomes 1.
        if (!painter_.isActive())
            printer_->setCopyCount(std::max(1, n));
    }
    int copies() const override { return printer_->copyCount(); }

protected:
    void drawText(int x, int y, const QString& text) override
    {
        if (!ready())
            return;
        const QFont f = font();
        painter_.setFont(f);
        // Page coordinates give the top of the text and QPainter wants a baseline, so the ascent
        // in twips is added before scaling: at 1200 dpi the scale is 1200/1440, and y = 1000 with
        // an ascent of 200 lands at 1000 device units.
        const double ascent = metricsOf(f).ascent();
        painter_.drawText(QPointF(x * scale(), (y + ascent) * scale()), text);
    }
    void drawLine(int x1, int y1, int x2, int y2) override
    {
        if (!ready())
            return;
        painter_.setPen(QPen(Qt::black, 10 * scale()));   // 10 twips, about 0.18 mm
        painter_.drawLine(QPointF(x1 * scale(), y1 * scale()), QPointF(x2 * scale(), y2 * scale()));
    }
    // Pages are started only when something is drawn, in ready().
    void startNewPage() override {}

private:
    // 25.4 mm and 1440 twips each make an inch, so 6.35 mm gives 360 twips.
    static int inTwips(double mm) { return int(std::lround(mm / 25.4 * 1440)); }
    double scale() const { return printer_->resolution() / 1440.0; }

    // Starts the painter and the printer's pages up to the current one; pages asked
    // for with nothing drawn on them before come out blank.
    bool ready()
    {
        // After endDoc or a first failure nothing more is drawn, so a failure is reported once, at
        // endDoc.
        if (ended_ || failed_)
            return false;
        if (!painter_.isActive()) {
            if (!painter_.begin(printer_.get())) {
                failed_ = true;
                return false;
            }
            // begin() opens the first page, so the count starts at 1.
            printerPages_ = 1;
        }
        // A document that first draws on its third page gets two new pages here, so pages 1 and 2
        // come out blank.
        while (printerPages_ < pageNumber()) {
            if (!printer_->newPage()) {
                failed_ = true;
                return false;
            }
            ++printerPages_;
        }
        return true;
    }

    // A document that drew nothing leaves no empty file behind.
    void dropReservation()
    {
        // Clearing the flag makes the removal happen only once, whichever of endDoc and the
        // destructor comes first.
        if (reserved_)
            QFile::remove(pdfPath_);
        reserved_ = false;
    }

    std::unique_ptr<QPrinter> printer_;
    QString pdfPath_;
    bool reserved_ = false;
    QPainter painter_;
    bool ended_ = false, failed_ = false;
    int printerPages_ = 0;
};

// Keeps what a document printed in the capture once the printout drops its page.
class CapturedPage : public RecordingPage {
public:
    CapturedPage(PrintCapture* capture, const PrintRequest& request) : capture_(capture), request_(request) {}
    ~CapturedPage() override
    {
        // The recording is stored, with the request it was opened for, only while the capture that
        // made this page is still the active one.
        if (activeCapture() == capture_)
            capture_->documents.push_back({request_, static_cast<const RecordingPage&>(*this)});
    }

private:
    PrintCapture* capture_;
    PrintRequest request_;
};

std::unique_ptr<QPrinter> newPdfPrinter(const QString& path, const QString& documentName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    // A quarter inch on every side, the same 360 twips that RecordingPage assumes.
    printer->setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
    printer->setDocName(documentName);
    printer->setCreator(QStringLiteral("Varlune"));
    return printer;
}

} // namespace

// ----- Page -----

QFont Page::font() const
{
    QFont f(installedFamily(fontName_));
    // A size of 0 or less becomes 10 points.
    f.setPointSizeF(fontSize_ > 0 ? fontSize_ : 10);
    f.setBold(bold_);
    f.setItalic(italic_);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

void Page::print(const QString& text, bool endLine)
{
    // An empty text draws nothing, but can still end the line.
    if (!text.isEmpty())
        drawText(x_, y_, text);
    // Ending a line brings x back to 0 and moves down one text height of the current font;
    // otherwise x advances by the text's width, so the next print follows it.
    if (endLine) {
        x_ = 0;
        y_ += textHeight();
    } else {
        x_ += textWidth(text);
    }
}

// n = 5 prints " 5 " and n = -5 prints "-5 ".
void Page::printNumber(long long n, bool endLine)
{
    // The sign takes the place of the leading blank, as numbers always printed.
    print((n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n) + QLatin1Char(' '), endLine);
}

int Page::textWidth(const QString& text) const
{
    if (text.isEmpty())
        return 0;
    // Widths are measured on the twips device, so they come out in twips, rounded to whole ones.
    return int(std::lround(metricsOf(font()).horizontalAdvance(text)));
}

int Page::textHeight() const
{
    return int(std::lround(metricsOf(font()).height()));
}

void Page::line(int x1, int y1, int x2, int y2)
{
    drawLine(x1, y1, x2, y2);
    // The pen stays at the line's end point, where a following print starts.
    x_ = x2;
    y_ = y2;
}

void Page::newPage()
{
    ++page_;
    x_ = 0;
    y_ = 0;
    startNewPage();
}

// ----- RecordingPage -----

RecordingPage::RecordingPage() { orientationOfPage.push_back(o_); }

void RecordingPage::endDoc() { ended = true; }

void RecordingPage::setOrientation(Orientation o)
{
    o_ = o;
    // Takes effect on the current page while nothing is on it, else on the next one.
    const bool pageUsed = std::any_of(texts.begin(), texts.end(), [&](const RecordedText& t) { return t.page == page_; })
        || std::any_of(lines.begin(), lines.end(), [&](const RecordedLine& l) { return l.page == page_; });
    // The page being written keeps its orientation once it holds anything; the new one then goes
    // to the next page through startNewPage.
    if (!pageUsed && !orientationOfPage.isEmpty())
        orientationOfPage.back() = o;
}

Page::Orientation RecordingPage::orientation() const { return o_; }

// Landscape swaps A4's sides: 16838 by 11906 twips, printable 16118 by 11186.
int RecordingPage::paperWidth() const { return o_ == Orientation::Portrait ? kA4Width : kA4Height; }
int RecordingPage::paperHeight() const { return o_ == Orientation::Portrait ? kA4Height : kA4Width; }
int RecordingPage::printableWidth() const { return paperWidth() - 2 * kRecordedMargin; }
int RecordingPage::printableHeight() const { return paperHeight() - 2 * kRecordedMargin; }

void RecordingPage::drawText(int x, int y, const QString& text)
{
    texts.push_back({page_, x, y, text, fontName(), fontSize(), fontBold(), fontItalic()});
}

void RecordingPage::drawLine(int x1, int y1, int x2, int y2)
{
    lines.push_back({page_, x1, y1, x2, y2});
}

void RecordingPage::startNewPage()
{
    ++pagesStarted;
    // One entry per new page follows the constructor's entry for the first page.
    orientationOfPage.push_back(o_);
}

// ----- Opening the printer -----

void setPageFactory(PageFactory factory) { pageFactory() = std::move(factory); }

// The newest capture becomes the active one: openPrinter sends each document to it instead of a
// printer.
PrintCapture::PrintCapture() { activeCapture() = this; }

PrintCapture::~PrintCapture()
{
    // A capture destroyed after a newer one was made leaves the newer one active.
    if (activeCapture() == this)
        activeCapture() = nullptr;
}

QString pdfFileName(const QString& documentName)
{
    QString name;
    for (const QChar ch : documentName.trimmed()) {
        // Any character but a letter, digit, "-" or "_" becomes "_": "Bilan mensuel/A" gives
        // "Bilan_mensuel_A.pdf".
        if (ch.isLetterOrNumber() || ch == QLatin1Char('-') || ch == QLatin1Char('_'))
            name += ch;
        else
            name += QLatin1Char('_');
    }
    // Cut to 100 characters; a name that is empty or only "_" becomes "document.pdf".
    name = name.left(100);
    bool onlyFill = true;
    for (const QChar ch : name)
        onlyFill = onlyFill && ch == QLatin1Char('_');
    if (onlyFill)
        name = QStringLiteral("document");
    return name + QStringLiteral(".pdf");
}

QString NewPdfPath(const QString& documentName, bool* reserved)
{
    const QDir folder(programFolder());
    const QString file = pdfFileName(documentName);
    const QString base = file.chopped(4);
    const QString first = QFileInfo(folder.filePath(file)).absoluteFilePath();
    if (reserved)
        *reserved = false;
    // Names are tried as report.pdf, report_2.pdf, and so on up to report_9999.pdf; when all are
    // taken the first name is returned.
    for (int n = 1; n <= 9999; ++n) {
        const QString path =
            n == 1 ? first : QFileInfo(folder.filePath(QStringLiteral("%1_%2.pdf").arg(base, QString::number(n)))).absoluteFilePath();
        if (QFileInfo::exists(path))
            continue;
        if (!reserved)
            return path;
        // Created empty at once, so that a document opened before this one prints
        // cannot take the same name.
        QFile f(path);
        // NewOnly fails when the file appeared after the check above; the loop then tries the next
        // name.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            *reserved = true;
            return path;
        }
        if (!QFileInfo::exists(path))
            return path;   // the folder cannot be written: the printout reports it
    }
    return first;
}

std::unique_ptr<Page> openPdfPage(const QString& documentName)
{
    bool reserved = false;
    const QString path = NewPdfPath(documentName, &reserved);
    // The reservation goes to the PrinterPage, which removes the empty file if nothing gets drawn.
    return std::make_unique<PrinterPage>(newPdfPrinter(path, documentName), path, reserved);
}

std::unique_ptr<QPrintDialog> NewPrintDialog(QPrinter* printer)
{
    auto dialog = std::make_unique<QPrintDialog>(printer);
    // Its completer of output file names lists folders as a file dialog does.
    keepListedFilesClosed(dialog.get());
    return dialog;
}

PrintJob openPrinter(const PrintRequest& request)
{
    PrintJob job;
    // A capture comes before a factory and any printer; no dialog is shown, its outcome is taken
    // from the capture and counted.
    if (PrintCapture* capture = activeCapture()) {
        job.page = std::make_unique<CapturedPage>(capture, request);
        if (request.showDialog) {
            ++capture->dialogsShown;
            job.cancelled = capture->dialogCancelled;
            job.copies = job.cancelled ? 1 : std::max(1, capture->dialogCopies);
        }
    } else if (pageFactory()) {
        job.page = pageFactory()(request);
    }
    if (job.page) {
        job.page->setOrientation(request.orientation);
        return job;
    }

    // With no printer installed the document goes to a PDF and no dialog is shown, even when one
    // was asked for.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        job.page = openPdfPage(request.documentName);
        job.toPdf = true;
        job.page->setOrientation(request.orientation);
        return job;
    }

    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(request.documentName);
    printer->setPageOrientation(request.orientation == Page::Orientation::Landscape ? QPageLayout::Landscape
                                                                                    : QPageLayout::Portrait);
    if (request.showDialog) {
        const std::unique_ptr<QPrintDialog> dialog = NewPrintDialog(printer.get());
        if (dialog->exec() == QDialog::Accepted) {
            job.copies = std::max(1, printer->copyCount());
        } else {
            // A cancelled dialog still leaves the job with a page; only the flag tells it apart.
            job.cancelled = true;
        }
        // The copies reach the printer only when the caller passes them on.
        printer->setCopyCount(1);
    }
    // The empty path tells endDoc that this is a printer, not a PDF file.
    job.page = std::make_unique<PrinterPage>(std::move(printer), QString());
    return job;
}
