// Printing and print preview of the editor control over QPrinter.

#include "editor/widget/QzPadPrint.h"

#include "editor/widget/QzPad.h"
#include "editor/widget/QzPadGraphics.h"
#include "editor/widget/fPreview.h"
#include "platform/gui/ModalStacking.h"
#include "platform/gui/QtText.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTime>

#include <algorithm>

namespace {

QFont PrintQFont(const TQzPrintFont& f)
{
    // The face comes from QzPadMakeFont, and the pixel size set next replaces its point size, so
    // the glyphs drawn match the size pagination measured.
    QFont font = QzPadMakeFont(f.Desc.Name, f.Points, f.Desc.FixedPitch);
    font.setPixelSize(f.PixelSize());
    return font;
}

// Pixel-sized fonts measure the same on every device, so the screen's metrics serve the printer.
class TQtPrintMeasurer : public IQzPrintMeasurer {
public:
    TQzPrintFontMetrics Measure(const TQzPrintFont& font) override
    {
        const QFontMetrics fm(PrintQFont(font));
        TQzPrintFontMetrics m;
        m.Ascent = fm.ascent();
        // A negative leading counts as zero: with a height of 20, a leading of -2 gives a line
        // height of 20, and a leading of 3 gives 23.
        m.LineHeight = fm.height() + std::max(fm.leading(), 0);
        m.CharWidth = fm.averageCharWidth();
        return m;
    }
};

}  // namespace

void QzDrawPrintSheet(QPainter& painter, const TQzPrintSheet& sheet)
{
    // save and restore hand the painter back to the caller with its pen, font and clipping as they
    // were.
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    QFont font;
    TQzPrintFont current;
    bool haveFont = false;
    for (const TQzPrintItem& item : sheet.Items) {
        if (item.Kind == TQzPrintItem::qpiRule) {
            // Clipping is switched off because the clip rectangle of the previous text item would
            // otherwise cut the rule.
            painter.setClipping(false);
            QPen pen(QzPadColor(item.Color));
            pen.setWidth(item.PenWidth);
            painter.setPen(pen);
            painter.drawLine(item.X, item.Y, item.X2, item.Y);
            continue;
        }
        // The QFont is rebuilt only when the item's font differs from the previous one, so a run
        // of items in one font builds it once.
        if (!haveFont || !(current == item.Font)) {
            current = item.Font;
            font = PrintQFont(current);
            haveFont = true;
        }
        painter.setFont(font);
        painter.setPen(QzPadColor(item.Color));
        painter.setClipRect(QRect(item.Clip.Left, item.Clip.Top, item.Clip.Width(), item.Clip.Height()));
        const std::string& bytes = item.Text;
        // Y is the item's top edge, and adding Ascent moves down to the baseline that drawText
        // expects.
        const qreal baseline = item.Y + item.Ascent;
        // Every byte takes one advance; a double-byte character is drawn at its lead byte.
        for (size_t i = 0; i < bytes.size();) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            // Each byte owns one cell: with CharWidth 8 the byte at index 5 starts at X + 40, and
            // a double-byte character at index 3 covers cells 3 and 4.
            const qreal x = item.X + static_cast<qreal>(i) * item.CharWidth;
            // A byte of 0x80 or above leads a two-byte character, which is decoded together with
            // the byte after it; U+FFFD is drawn when the decoder returns 0.
            if (b >= 0x80) {
                // A lead byte at the very end has no partner, so nothing is drawn and the loop
                // ends.
                if (i + 1 < bytes.size()) {
                    const char16_t u = Cp949CharToUnicode(b, static_cast<unsigned char>(bytes[i + 1]));
                    painter.drawText(QPointF(x, baseline), QString(QChar(u ? u : char16_t(0xFFFD))));
                }
                i += 2;
                continue;
            }
            // Spaces, control bytes and DEL draw nothing, but their cell still advances.
            if (b > ' ' && b != 0x7F) painter.drawText(QPointF(x, baseline), QString(QChar(b)));
            ++i;
        }
    }
    painter.restore();
}

TQzPadPrint::TQzPadPrint(TQzPad& pad) : pad_(pad)
{
    // Pagination events are passed on to this object's callbacks with the pad as the sender, and
    // each is skipped when unset.
    pagination_.OnPaginatingStart = [this](TQzPadPagination&) {
        if (OnPaginatingStart) OnPaginatingStart(&pad_);
    };
    pagination_.OnPaginatingEnd = [this](TQzPadPagination&) {
        if (OnPaginatingEnd) OnPaginatingEnd(&pad_);
    };
    pagination_.OnPaginatingProgress = [this](TQzPadPagination&, int page, bool& cancel) {
        if (OnPaginatingProgress) OnPaginatingProgress(&pad_, page, cancel);
    };
    // Header text gets the current date in the system locale's short form and the time in its long
    // form, both converted to CP949.
    pagination_.DateText = [] { return QStringToCp949(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)); };
    pagination_.TimeText = [] { return QStringToCp949(QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat)); };
}

TQzPadPrint::~TQzPadPrint() = default;

QPrinter* TQzPadPrint::Printer() const
{
    // A printer given through SetPrinter wins; otherwise a high-resolution printer is created on
    // first use and owned here, and the const_cast lets this const accessor create it lazily.
    if (printer_) return printer_;
    auto* self = const_cast<TQzPadPrint*>(this);
    if (!self->ownPrinter_) self->ownPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return self->ownPrinter_.get();
}

void TQzPadPrint::SetPrinter(QPrinter* printer)
{
    // The printer is not owned here; passing null falls back to the owned printer.
    printer_ = printer;
}

bool TQzPadPrint::HasPrinter() const
{
    QPrinter* p = Printer();
    // PDF output counts as a printer only once a file name is set; any other output needs at least
    // one installed system printer.
    if (p->outputFormat() == QPrinter::PdfFormat) return !p->outputFileName().isEmpty();
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QPageLayout::Orientation TQzPadPrint::Orientation() const
{
    return Printer()->pageLayout().orientation();
}

std::string TQzPadPrint::InterpretHeader(int Page, const std::string& Text) const
{
    return pagination_.InterpretHeader(Page, Text, pad_.Model().FileName());
}

bool TQzPadPrint::PreparePage()
{
    QPrinter* p = Printer();
    // In full-page mode the whole sheet of paper is the page, so the page size is the full
    // rectangle in device pixels, and one resolution serves both axes.
    p->setFullPage(true);
    const int dpi = p->resolution();
    const QRect full = p->pageLayout().fullRectPixels(dpi);
    TQzPrinterMetrics m;
    m.PageWidth = full.width();
    m.PageHeight = full.height();
    m.DpiX = dpi;
    m.DpiY = dpi;
    TQtPrintMeasurer measurer;
    return pagination_.PreparePage(pad_.Model(), m, measurer);
}

void TQzPadPrint::DrawSheet(QPainter& painter, int index) const
{
    // Sheet indexes are zero-based, and an index outside the range draws nothing.
    if (index < 0 || index >= SheetCount()) return;
    QzDrawPrintSheet(painter, pagination_.Sheets()[static_cast<size_t>(index)]);
}

QImage TQzPadPrint::SheetImage(int index, const QSize& size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const TQzPrinterMetrics& m = Metrics();
    // Without a page size, or for an empty size, the image stays plain white.
    if (m.PageWidth <= 0 || m.PageHeight <= 0 || size.isEmpty()) return image;
    QPainter painter(&image);
    // The scale maps page pixels onto the image: a page 4960 pixels wide drawn into a 496-pixel
    // image scales by 0.1.
    painter.scale(static_cast<qreal>(size.width()) / m.PageWidth, static_cast<qreal>(size.height()) / m.PageHeight);
    DrawSheet(painter, index);
    return image;
}

// Pages are numbered from 1 and both ends are included; page p draws sheet p - 1.
bool TQzPadPrint::RunJob(int from, int last, bool all)
{
    QPrinter* printer = Printer();
    printer->setFullPage(true);
    printer->setDocName(PathToQString(pad_.Model().FileName()));
    QPainter painter;
    // When the painter cannot begin on the printer, the job fails before any progress callback.
    if (!painter.begin(printer)) return false;
    bool cancelled = false;
    for (int p = from; p <= last; ++p) {
        bool cancel = false;
        if (OnPrintingProgress) {
            // A full print reports progress zero-based (p - 1 of last - 1), while a page range
            // reports the page numbers as given.
            if (all)
                OnPrintingProgress(&pad_, p - 1, last - 1, cancel);
            else
                OnPrintingProgress(&pad_, p, last, cancel);
        }
        if (cancel) {
            printer->abort();
            cancelled = true;
            break;
        }
        DrawSheet(painter, p - 1);
        // A new page is started only between pages, so no blank sheet trails the last one.
        if (p < last) printer->newPage();
    }
    painter.end();
    return !cancelled;
}

bool TQzPadPrint::Print()
{
    // The document is paginated again before every print, and OnPrintingStart fires only after
    // that succeeds.
    if (!HasPrinter() || !PreparePage()) return false;
    if (OnPrintingStart) OnPrintingStart(&pad_);
    const bool ok = RunJob(1, SheetCount(), true);
    ClearPreviewPage();
    if (OnPrintingEnd) OnPrintingEnd(&pad_);
    return ok;
}

// Uses the sheets from the last pagination without preparing again.
bool TQzPadPrint::PrintPage(int From, int To, int Copies)
{
    if (!HasPrinter()) return false;
    // The range is clamped to the sheets: From 0 and To 99 with 5 sheets prints 1 to 5. A Copies
    // value below 1 prints one copy.
    const int from = std::max(From, 1);
    const int last = std::min(SheetCount(), To);
    // An empty range starts no job, which would print a blank sheet.
    if (from > last) return false;
    if (OnPrintingStart) OnPrintingStart(&pad_);
    Printer()->setCopyCount(std::max(Copies, 1));
    const bool ok = RunJob(from, last, false);
    if (OnPrintingEnd) OnPrintingEnd(&pad_);
    return ok;
}

void TQzPadPrint::Preview()
{
    // The preview form opens with the pad's window as parent at page 1, and ExecPreview, when set,
    // runs it in place of exec.
    if (!HasPrinter() || !PreparePage()) return;
    {
        TfrmPreview form(pad_.window());
        form.SetSource(this, SheetCount(), 1);
        StandModalInFront(form);
        if (ExecPreview)
            ExecPreview(form);
        else
            form.exec();
    }
    // The form is destroyed at the end of the inner block, before the preview pages are cleared.
    ClearPreviewPage();
}
