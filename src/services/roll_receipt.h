#pragma once

#include "models/company_info.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace selvano {

// Millimetres in PDF points (1 mm = 72/25.4 pt).
constexpr double mmToPt(double mm) {
    return mm * 72.0 / 25.4;
}
constexpr double ptToMm(double pt) {
    return pt * 25.4 / 72.0;
}

// A receipt face: a family registered from an asset, or the last-resort Helvetica.
struct ReceiptFont {
    QString family = QStringLiteral("Helvetica");
    QFont::Weight weight = QFont::Normal;
    QString source = QStringLiteral("Helvetica"); // which asset it came from, for the log
    QFont font(double pointSize) const;
};

// Reads an asset by its bundle path ("assets/fonts/Roboto-Regular.ttf"); throws when it is
// missing or unreadable. The program's reader uses the embedded Qt resources.
using FontAssetReader = std::function<QByteArray(const QString& assetPath)>;
QByteArray readEmbeddedAsset(const QString& assetPath);
// Tests simulate missing or empty assets; an empty function restores the embedded reader.
void setFontAssetReaderForTesting(FontAssetReader reader);

// The two loaders below, the same chains, writing nothing to the log.
ReceiptFont loadReceiptFontQuietly();
ReceiptFont loadReceiptBoldFontQuietly();

// Roboto Regular, else DejaVu Sans, else Helvetica; logs each step. Never throws.
ReceiptFont loadReceiptFont();
// Roboto Bold, else a new run of loadReceiptFont (so the bold face may be the regular one).
ReceiptFont loadReceiptBoldFont();

// The paper: as wide as the company's receipt width, as long as the content unless a fixed
// height is given (labels), with the same margin on all four sides.
struct RollReceiptFormat {
    double widthMm = 80.0;
    std::optional<double> heightMm;
    double marginMm = 3.0;
    // With a fixed height: the column is centred on the page both ways. When it does not fit
    // inside the margins, custom blocks with a minimum height give way down to it, then fitted
    // texts lose lines (the last one first, down to one each), and only then is the column
    // scaled down as a whole (a label holds what it holds).
    bool fitToPage = false;

    double widthPt() const { return mmToPt(widthMm); }
    double contentWidthPt() const { return mmToPt(widthMm - 2 * marginMm); }

    // A stored width that leaves no content width (0, negative, not a number) gives 80 mm.
    static RollReceiptFormat forCompany(const CompanyInfo& info, double marginMm = 3.0);
};

// The centred company block and the rule under it.
struct ReceiptCompanyHeader {
    double namePt = 12;
    double detailPt = 9;            // phone and address
    double detailGapPt = mmToPt(2); // before the phone and before the address
    double gapAfterPt = mmToPt(6);  // after the block, before the divider
    double gapBelowDividerPt = mmToPt(4);
};

// How a filled template becomes lines.
struct ReceiptTemplateLine {
    bool trim = false;      // draw (and judge) each line trimmed
    bool headings = true;   // false: every line regular
    bool blankIsGap = true; // false: a blank line is an empty text line
    double emptyGapPt = mmToPt(4);
    int headingMaxLength = 50; // a heading is shorter than this, in UTF-16 units
    double headingPt = 12;
    double bodyPt = 9;
    double belowPt = mmToPt(2); // space under each drawn line
    bool wrap = true;
    std::optional<QString> emptyText; // drawn instead of an empty template

    // Upper-case already (locale-independent), no ":" and short enough.
    bool isHeading(const QString& line) const;
};

struct ReceiptFooter {
    QString text = QStringLiteral("BİLGİ FİŞİDİR");
    double gapAbovePt = mmToPt(4);
    double gapBelowDividerPt = mmToPt(2);
    double pt = 6;
};

// One picture of a row of pictures, with its own space above it.
struct ReceiptPicture {
    QImage image;
    double abovePt = 0;
};

// A face at pt points for text that a custom block draws: its painter counts in points, so the
// size is divided by the device's dots per point.
QFont customBlockFont(const ReceiptFont& face, double pt, const QPainter& painter);

// A finished one-page document and the means to paint it again on a printer.
struct ReceiptDocument {
    QByteArray pdf;
    QSizeF pageSizePt;
    QSizeF pageSizeMm() const { return {ptToMm(pageSizePt.width()), ptToMm(pageSizePt.height())}; }
    std::function<void(QPagedPaintDevice&)> paint;
};

// One left-aligned column of blocks, measured first and then painted on a page made to fit
// (a PDF page cannot grow). The same painting serves the PDF writer and the printer.
class RollReceiptBuilder {
public:
    enum class Align { Left, Center, Right };

    RollReceiptBuilder(RollReceiptFormat format, ReceiptFont regular, ReceiptFont bold);

    const RollReceiptFormat& format() const { return m_format; }

    void addCompanyHeader(const CompanyInfo& info, const ReceiptCompanyHeader& style = {});
    void addTemplateText(const QString& text, const ReceiptTemplateLine& rule = {});
    void addFooter(const ReceiptFooter& style = {});

    void addText(const QString& text, bool bold, double pt, Align align = Align::Left,
                 double belowPt = 0, bool wrap = true);
    // Wrapped text of at most maxLines lines, the last cut with "…" when the text goes on; on
    // a page with fitToPage it takes the room the other blocks leave, one line at least.
    void addFittedText(const QString& text, bool bold, double pt, Align align, int maxLines);
    // Left text and right text on one line (item rows, totals); the right text goes under the
    // left one, right-aligned, when beside it the left would keep less than a third of the line.
    void addRow(const QString& left, const QString& right, bool bold, double pt, double belowPt = 0,
                const QColor& rightColor = Qt::black);
    void addGap(double pt);
    void addDivider();
    // Images scaled to widthPt (aspect kept), wrapped spacingPt apart; null images are skipped.
    void addImages(const QList<QImage>& images, double widthPt, double spacingPt,
                   double abovePt = 0);
    // Pictures each fitted inside boxPt (proportions kept, centred in the box) after its own
    // space, in rows that wrap spacingPt apart in both directions, the row after abovePt.
    // Null images are skipped; a box wider than the content is narrowed with its proportions.
    void addPictures(const QList<ReceiptPicture>& pictures, const QSizeF& boxPt, double spacingPt,
                     double abovePt = 0);
    // A block painted by the caller in points inside (0, 0, content width, heightPt); with a
    // widthPt, inside a box that wide centred in the column. A box wider than the content
    // widens the column, which only a page with fitToPage scales back inside its margins.
    // Its text takes fonts from customBlockFont. With a minHeightPt (above 0, below heightPt)
    // the block gives way down to it on a page with fitToPage that has no more room.
    void addCustom(double heightPt, std::function<void(QPainter&, const QRectF&)> paint,
                   double widthPt = 0, double minHeightPt = 0);

    // Content height in points (without margins).
    double contentHeightPt() const;
    QSizeF pageSizePt() const;
    // Throws std::runtime_error when the document cannot be written.
    ReceiptDocument build() const;
    // Paints on a device whose page is already set (origin = page corner).
    void paint(QPagedPaintDevice& device) const;

private:
    struct Item;
    struct Plan;
    // Every add function states its block whole; this puts it at the end.
    void append(Item item);
    double run(QPaintDevice* device, QPainter* painter) const;
    double run(QPaintDevice* device, QPainter* painter, Plan& plan) const;
    Plan naturalPlan() const;
    // What every block keeps on a fixed page with fitToPage (see RollReceiptFormat).
    Plan fittedPlan(QPaintDevice* device) const;
    // The content width, or a wider custom block's.
    double columnWidthPt() const;

    RollReceiptFormat m_format;
    ReceiptFont m_regular;
    ReceiptFont m_bold;
    QList<std::shared_ptr<const Item>> m_items;
};

} // namespace selvano
