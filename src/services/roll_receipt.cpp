/*
 * Builds one-page receipt and label PDFs with Qt. A RollReceiptBuilder collects blocks (text,
 * two-sided rows, gaps, dividers, images and caller-painted boxes) as shared immutable items, and
 * a single walk over them both measures and paints. When no height is fixed, build measures the
 * column on a QPdfWriter at 1200 dpi to size the page, then paints it, and keeps a copy of the
 * builder so the same walk can repaint on a printer. On a fixed page with fitToPage, fittedPlan
 * first shrinks custom blocks and fitted texts, and the painting walk then scales and centres what
 * remains. The font loaders register bundled TrueType faces once per distinct byte content and
 * fall back from Roboto to DejaVu Sans to the default Helvetica, logging each step unless run
 * quietly.
 */
#include "services/roll_receipt.h"

#include "utils/app_error.h"
#include "utils/log.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace selvano {

// Fonts ---------------------------------------------------------------------------------

QFont ReceiptFont::font(double pointSize) const {
    // The size is set in points, so on a device the pixel size follows its logical DPI;
    // customBlockFont relies on this when it divides by dots per point.
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setWeight(weight);
    // Outlines without hinting, so a line measures the same on the PDF writer and a printer.
    // No shaping: the "fi" ligature would swallow the dot that tells Turkish "i" from "ı".
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferNoShaping));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace {

// One reader for the whole process, kept in a function-local static; an empty function means the
// embedded resources are read.
FontAssetReader& assetReaderSlot() {
    static FontAssetReader reader;
    return reader;
}

QByteArray readAsset(const QString& path) {
    const auto& reader = assetReaderSlot();
    // A reader installed for testing wins; otherwise the path is looked up in the Qt resources,
    // which throws when it is absent.
    return reader ? reader(path) : readEmbeddedAsset(path);
}

// Registering the same bytes again at every print would pile up copies in the font database;
// the bytes are still read and checked every time.
QString registerFont(const QByteArray& bytes) {
    // Keyed by the SHA-1 of the file's bytes, so identical bytes reached from different paths
    // share one registration, while different bytes under one path register anew.
    static QHash<QByteArray, QString> families;
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    const auto found = families.constFind(hash);
    if (found != families.constEnd())
        return *found;
    // A negative id means the data could not be loaded; a valid id with no families is treated the
    // same way, so callers see one exception either way.
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList names = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (names.isEmpty())
        throw std::runtime_error("not a usable TrueType font");
    families.insert(hash, names.first());
    return names.first();
}

// Reads and registers one asset; an asset of no bytes is a failure of its own.
std::pair<QString, qsizetype> loadFontAsset(const QString& path) {
    // Any exception from the reader passes up unchanged to the loader's catch.
    const QByteArray bytes = readAsset(path);
    if (bytes.isEmpty())
        throw AppError(QStringLiteral("Empty font"));
    return {registerFont(bytes), bytes.size()};
}

// Set while a document loads its fonts without a word in the log.
thread_local bool quietFontLoading = false;

void fontLog(const QString& line) {
    // Every loader message goes through here, so the quiet flag silences success lines, failures
    // and the fallback warning alike.
    if (!quietFontLoading)
        logLine(line);
}

template <class Load> ReceiptFont loadQuietly(Load load) {
    // The previous value is restored rather than cleared, so a quiet load nested inside another
    // keeps the outer one quiet.
    const bool before = quietFontLoading;
    quietFontLoading = true;
    ReceiptFont font = load();
    quietFontLoading = before;
    return font;
}

} // namespace

QByteArray readEmbeddedAsset(const QString& assetPath) {
    // The ":/" prefix turns a bundle path into a Qt resource path.
    QFile file(QStringLiteral(":/") + assetPath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Unable to load asset: \"%1\".").arg(assetPath).toStdString());
    return file.readAll();
}

void setFontAssetReaderForTesting(FontAssetReader reader) {
    // Replaces the shared slot for every later load. Because registerFont caches by content, bytes
    // a test hands in twice are registered only once.
    assetReaderSlot() = std::move(reader);
}

ReceiptFont loadReceiptFont() {
    // Each step catches everything, logs currentErrorText and falls through to the next. The final
    // return gives the default ReceiptFont, whose family is Helvetica.
    try {
        const auto [family, size] =
            loadFontAsset(QStringLiteral("assets/fonts/Roboto-Regular.ttf"));
        fontLog(QStringLiteral("✓ Roboto font yüklendi (%1 bytes) - Türkçe karakterler "
                               "destekleniyor")
                    .arg(size));
        return {family, QFont::Normal, QStringLiteral("Roboto-Regular")};
    } catch (...) {
        fontLog(QStringLiteral("✗ Roboto font yüklenemedi: ") + currentErrorText());
    }
    try {
        const auto [family, size] = loadFontAsset(QStringLiteral("assets/fonts/DejaVuSans.ttf"));
        fontLog(QStringLiteral("✓ DejaVu Sans font yüklendi (%1 bytes)").arg(size));
        return {family, QFont::Normal, QStringLiteral("DejaVuSans")};
    } catch (...) {
        fontLog(QStringLiteral("✗ DejaVu Sans font yüklenemedi: ") + currentErrorText());
    }
    fontLog(QStringLiteral("⚠ UYARI: Helvetica kullanılıyor - Türkçe karakterler (Ğ İ Ş ğ ı ş) "
                           "görünmeyecek!"));
    return {};
}

ReceiptFont loadReceiptBoldFont() {
    try {
        const auto [family, size] = loadFontAsset(QStringLiteral("assets/fonts/Roboto-Bold.ttf"));
        fontLog(QStringLiteral("✓ Roboto Bold font yüklendi (%1 bytes) - Türkçe karakterler "
                               "destekleniyor")
                    .arg(size));
        return {family, QFont::Bold, QStringLiteral("Roboto-Bold")};
    } catch (...) {
        fontLog(QStringLiteral("✗ Roboto Bold font yüklenemedi: ") + currentErrorText());
    }
    // The fallback repeats the regular chain with its own log lines, so bold blocks are then drawn
    // in a Normal-weight face.
    return loadReceiptFont();
}

// Format and rules ---------------------------------------------------------------------

RollReceiptFormat RollReceiptFormat::forCompany(const CompanyInfo& info, double marginMm) {
    RollReceiptFormat f;
    f.marginMm = marginMm;
    const double width = info.receiptWidthMm;
    // isfinite rejects NaN and infinities, and the width must also leave room after both margins.
    // Example: a width of 40 with a margin of 25 gives 40 − 50 < 0, so 80 mm is used; a width of
    // 58 with a margin of 3 stays 58.
    f.widthMm = std::isfinite(width) && width - 2 * marginMm > 0 ? width : 80.0;
    return f;
}

bool ReceiptTemplateLine::isHeading(const QString& line) const {
    // Lines with no cased letters, such as "*****", also pass the upper-case test and become
    // headings when short and colon-free. Example: "TOPLAM" is a heading, "Toplam" is not, and
    // "KDV: 18" is not because of the colon.
    return line == line.toUpper() && !line.contains(QLatin1Char(':')) &&
           line.size() < headingMaxLength;
}

// Blocks -----------------------------------------------------------------------------------

// Every member has an initializer: an add function names only the fields its block uses.
struct RollReceiptBuilder::Item {
    // kind has no initializer, but every add function names it. run switches on it and ignores the
    // fields that kind does not use.
    enum class Kind { Text, Row, Gap, Divider, Images, Custom } kind;
    QString text{};
    QString right{};
    QColor rightColor = Qt::black;
    bool bold = false;
    double pt = 0;      // font size, or the gap / custom height
    double belowPt = 0; // space under the block (above for images)
    Align align = Align::Left;
    bool wrap = true;
    QList<QImage> images{};
    QList<double> imageAbovePt{}; // per image; empty: none
    double widthPt = 0;           // images: their width; custom: the box's (0: the column's)
    double boxHeightPt = 0;       // > 0: each image fitted and centred in widthPt × boxHeightPt
    double spacingPt = 0;
    std::function<void(QPainter&, const QRectF&)> custom{};
    int maxLines = 0;       // text: at most this many lines, the last cut with "…" (0: all)
    bool fitted = false;    // text: gives up lines on a full fixed page
    double minHeightPt = 0; // custom: gives way down to this on a full fixed page (0: never)
};

// Per block: the lines a text keeps (0: all) and a custom block's height; a run writes in
// laidLines how many lines each text took.
struct RollReceiptBuilder::Plan {
    // Both vectors are indexed like m_items. lines is the limit handed to layoutLines, and
    // heightPt is the height run uses for custom blocks.
    std::vector<int> lines;
    std::vector<double> heightPt;
    // Rewritten at the start of every run.
    std::vector<int> laidLines;
};

RollReceiptBuilder::RollReceiptBuilder(RollReceiptFormat format, ReceiptFont regular,
                                       ReceiptFont bold)
    : m_format(format), m_regular(std::move(regular)), m_bold(std::move(bold)) {}

void RollReceiptBuilder::addCompanyHeader(const CompanyInfo& info,
                                          const ReceiptCompanyHeader& style) {
    // Empty fields are skipped together with their gap. The closing gap and divider are always
    // added, even for a company with no details.
    if (!info.name.isEmpty())
        addText(info.name, true, style.namePt, Align::Center);
    if (!info.phone.isEmpty()) {
        addGap(style.detailGapPt);
        addText(info.phone, false, style.detailPt, Align::Center);
    }
    if (!info.address.isEmpty()) {
        addGap(style.detailGapPt);
        addText(info.address, false, style.detailPt, Align::Center);
    }
    addGap(style.gapAfterPt);
    addDivider();
    addGap(style.gapBelowDividerPt);
}

void RollReceiptBuilder::addTemplateText(const QString& text, const ReceiptTemplateLine& rule) {
    // An empty template with emptyText becomes that single line. Without emptyText, splitting an
    // empty string yields one empty line, which is handled below as a blank.
    const QStringList lines = text.isEmpty() && rule.emptyText ? QStringList{*rule.emptyText}
                                                               : text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = rule.trim ? raw.trimmed() : raw;
        // Blankness is judged on the trimmed text whatever trim says, so a line of spaces is a
        // blank even when lines are drawn untrimmed.
        if (raw.trimmed().isEmpty()) {
            if (rule.blankIsGap)
                addGap(rule.emptyGapPt);
            else
                addText(QString(), false, rule.bodyPt, Align::Left, rule.belowPt, rule.wrap);
            continue;
        }
        // With trim off, surrounding spaces count toward headingMaxLength.
        const bool heading = rule.headings && rule.isHeading(line);
        addText(line, heading, heading ? rule.headingPt : rule.bodyPt, Align::Left, rule.belowPt,
                rule.wrap);
    }
}

void RollReceiptBuilder::addFooter(const ReceiptFooter& style) {
    addGap(style.gapAbovePt);
    addDivider();
    addGap(style.gapBelowDividerPt);
    addText(style.text, true, style.pt, Align::Center);
}

void RollReceiptBuilder::append(Item item) {
    // Items are stored as pointers to const, so copies of the builder (such as the one build keeps
    // for repainting) share the blocks without copying their images or paint functions.
    m_items.append(std::make_shared<const Item>(std::move(item)));
}

void RollReceiptBuilder::addText(const QString& text, bool bold, double pt, Align align,
                                 double belowPt, bool wrap) {
    append({.kind = Item::Kind::Text,
            .text = text,
            .bold = bold,
            .pt = pt,
            .belowPt = belowPt,
            .align = align,
            .wrap = wrap});
}

void RollReceiptBuilder::addFittedText(const QString& text, bool bold, double pt, Align align,
                                       int maxLines) {
    // maxLines is clamped to at least 1, so a non-positive count still keeps one line. fitted
    // marks the block as one that fittedPlan may shorten, and no space is left under it.
    append({.kind = Item::Kind::Text,
            .text = text,
            .bold = bold,
            .pt = pt,
            .align = align,
            .maxLines = std::max(1, maxLines),
            .fitted = true});
}

void RollReceiptBuilder::addRow(const QString& left, const QString& right, bool bold, double pt,
                                double belowPt, const QColor& rightColor) {
    append({.kind = Item::Kind::Row,
            .text = left,
            .right = right,
            .rightColor = rightColor,
            .bold = bold,
            .pt = pt,
            .belowPt = belowPt});
}

void RollReceiptBuilder::addGap(double pt) {
    append({.kind = Item::Kind::Gap, .pt = pt});
}

void RollReceiptBuilder::addDivider() {
    append({.kind = Item::Kind::Divider});
}

void RollReceiptBuilder::addImages(const QList<QImage>& images, double widthPt, double spacingPt,
                                   double abovePt) {
    QList<QImage> shown;
    // Null images are dropped here, so they take no slot or spacing in a row.
    for (const auto& image : images)
        if (!image.isNull())
            shown.append(image);
    // For this kind, belowPt carries the space above the row. With no boxHeightPt, each image's
    // height follows its own aspect ratio.
    append({.kind = Item::Kind::Images,
            .belowPt = abovePt,
            .images = std::move(shown),
            .widthPt = widthPt,
            .spacingPt = spacingPt});
}

void RollReceiptBuilder::addPictures(const QList<ReceiptPicture>& pictures, const QSizeF& boxPt,
                                     double spacingPt, double abovePt) {
    // The negated form also drops the whole block when a width or height is NaN, not only when it
    // is zero or negative.
    if (!(boxPt.width() > 0) || !(boxPt.height() > 0))
        return;
    QList<QImage> shown;
    QList<double> shownAbovePt;
    for (const auto& picture : pictures) {
        if (picture.image.isNull())
            continue;
        shown.append(picture.image);
        // shownAbovePt stays index-aligned with shown because both are appended for the same
        // picture.
        shownAbovePt.append(picture.abovePt);
    }
    append({.kind = Item::Kind::Images,
            .belowPt = abovePt,
            .images = std::move(shown),
            .imageAbovePt = std::move(shownAbovePt),
            .widthPt = boxPt.width(),
            .boxHeightPt = boxPt.height(),
            .spacingPt = spacingPt});
}

void RollReceiptBuilder::addCustom(double heightPt,
                                   std::function<void(QPainter&, const QRectF&)> paint,
                                   double widthPt, double minHeightPt) {
    // A minimum outside (0, heightPt) is stored as 0, which fittedPlan reads as a block that never
    // gives way. Example: heightPt 80 with minHeightPt 100 keeps the block fixed at 80.
    append({.kind = Item::Kind::Custom,
            .pt = heightPt,
            .widthPt = widthPt,
            .custom = std::move(paint),
            .minHeightPt = minHeightPt > 0 && minHeightPt < heightPt ? minHeightPt : 0});
}

QFont customBlockFont(const ReceiptFont& face, double pt, const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    // Without a device the ratio is 1. Example: at 1200 dpi, dotsPerPt is 1200/72 ≈ 16.67, so a 9
    // pt request becomes a 0.54 pt font, which the painter's scale by the same factor brings back
    // to 9 pt on the page.
    const double dotsPerPt = device ? device->logicalDpiY() / 72.0 : 1.0;
    return face.font(pt / dotsPerPt);
}

// Measuring and painting -------------------------------------------------------------------

namespace {

constexpr double kDividerHeightPt = 1.0;
constexpr double kDividerThicknessPt = 0.5;
// build and contentHeightPt both use this resolution, so the height measured for the page matches
// the height later painted.
constexpr int kMeasureDpi = 1200;
constexpr double kRowGapPt = 4.0; // between a row's left and right texts

// Lays text out in device units at width (device units); returns its height in device units.
// With maxLines, at most that many lines.
double layoutText(QTextLayout& layout, double width, bool wrap, Qt::Alignment align,
                  int maxLines = 0) {
    QTextOption option;
    // Words break in the middle only when a single word is wider than the line, so long codes do
    // not run past the column.
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setAlignment(align);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    // Lines are stacked at the running height. After the maxLines-th line the loop stops, so the
    // rest of the text stays unlaid and lineCount equals the limit.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        if (maxLines > 0 && layout.lineCount() >= maxLines)
            break;
    }
    layout.endLayout();
    return height;
}

// The same, and when the text goes on after the last of maxLines lines, that line is cut with
// "…" so it fits the width.
double layoutLines(QTextLayout& layout, const QFont& font, QPaintDevice* device, double width,
                   bool wrap, Qt::Alignment align, int maxLines) {
    const double height = layoutText(layout, width, wrap, align, maxLines);
    // Nothing is cut when there is no limit, when the text ended before the limit, or when only
    // whitespace follows the last kept line.
    if (maxLines <= 0 || layout.lineCount() < maxLines)
        return height;
    const QString text = layout.text();
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    const qsizetype rest = last.textStart() + last.textLength();
    if (QStringView(text).mid(rest).trimmed().isEmpty())
        return height;
    const QFontMetricsF metrics(font, device);
    // Less than the whole width: the ellipsis is measured alone, the line as laid out.
    const QString tail =
        metrics.elidedText(text.mid(last.textStart()).simplified(), Qt::ElideRight, width * 0.98);
    // The text before the last line is kept as is, and the relayout puts the elided tail on the
    // last line. simplified turns newlines in the rest into spaces, so the tail fits on one line.
    layout.setText(text.left(last.textStart()) + tail);
    return layoutText(layout, width, wrap, align, maxLines);
}

Qt::Alignment qtAlign(RollReceiptBuilder::Align align) {
    switch (align) {
    case RollReceiptBuilder::Align::Center:
        return Qt::AlignHCenter;
    case RollReceiptBuilder::Align::Right:
        return Qt::AlignRight;
    case RollReceiptBuilder::Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

RollReceiptBuilder::Plan RollReceiptBuilder::naturalPlan() const {
    // The unconstrained plan: every text keeps its own maxLines (0 means all lines) and every
    // custom block its full height. The heights stored for other kinds go unused.
    Plan plan;
    for (const auto& item : m_items) {
        plan.lines.push_back(item->maxLines);
        plan.heightPt.push_back(item->pt);
    }
    return plan;
}

RollReceiptBuilder::Plan RollReceiptBuilder::fittedPlan(QPaintDevice* device) const {
    Plan plan = naturalPlan();
    // Called only with a fixed height, which is dereferenced without a check. room is the page
    // height inside the top and bottom margins.
    const double room = mmToPt(*m_format.heightMm - 2 * m_format.marginMm);
    constexpr double kTolerancePt = 0.01;
    // The custom blocks give way, in column order, to what the texts keep now; returns how much
    // the column is still too tall.
    const auto giveWay = [&] {
        // Custom heights are reset before each measurement, so every pass works out their cuts
        // afresh from the full heights against the texts' current line limits.
        for (qsizetype i = 0; i < m_items.size(); ++i)
            if (m_items[i]->minHeightPt > 0)
                plan.heightPt[size_t(i)] = m_items[i]->pt;
        double excess = run(device, nullptr, plan) - room;
        // Cuts go to the earliest blocks first, each down to its minimum. Example: with room for
        // 200 pt, a 230 pt column and one custom block of 80 pt with a 60 pt minimum, the block is
        // cut by 20 pt and 10 pt of excess remains.
        for (qsizetype i = 0; i < m_items.size() && excess > kTolerancePt; ++i) {
            const Item& item = *m_items[i];
            if (item.minHeightPt <= 0)
                continue;
            const double cut = std::min(excess, item.pt - item.minHeightPt);
            plan.heightPt[size_t(i)] = item.pt - cut;
            excess -= cut;
        }
        return excess;
    };
    // Each pass takes one line from one fitted text and measures again. The loop ends when the
    // column fits within 0.01 pt or no fitted text has more than one line; any excess left over
    // goes to the scaling in run. In the example, a fitted text laid out in 3 lines is limited to
    // 2.
    for (double excess = giveWay(); excess > kTolerancePt; excess = giveWay()) {
        // The last fitted text that has more than one line loses one.
        qsizetype shorter = -1;
        for (qsizetype i = m_items.size() - 1; i >= 0 && shorter < 0; --i)
            if (m_items[i]->fitted && plan.laidLines[size_t(i)] > 1)
                shorter = i;
        if (shorter < 0)
            break;
        // The new limit comes from the lines actually laid out, so a text limited to 5 that took 3
        // lines drops to 2, not 4.
        plan.lines[size_t(shorter)] = plan.laidLines[size_t(shorter)] - 1;
    }
    return plan;
}

double RollReceiptBuilder::run(QPaintDevice* device, QPainter* painter) const {
    // Fitting is planned only for a fixed height with fitToPage; otherwise texts keep their own
    // limits and custom blocks their full heights.
    Plan plan = m_format.heightMm && m_format.fitToPage ? fittedPlan(device) : naturalPlan();
    return run(device, painter, plan);
}

// Walks the blocks once: measures them for device and, with a painter, draws them. Positions
// are kept in points; k turns points into the device's units.
double RollReceiptBuilder::run(QPaintDevice* device, QPainter* painter, Plan& plan) const {
    // k is device units per point, about 16.67 at 1200 dpi; every coordinate is multiplied by it
    // only at the moment of drawing.
    const double k = device->logicalDpiY() / 72.0;
    const double width = columnWidthPt();
    double margin = mmToPt(m_format.marginMm);
    // Reset so that each run reports fresh line counts, which fittedPlan reads after every
    // measurement.
    plan.laidLines.assign(size_t(m_items.size()), 0);
    // Only a painting run fits. The measuring run inside passes no painter, so it does not recurse
    // further and returns the unscaled height.
    const bool fit = painter && m_format.heightMm && m_format.fitToPage;
    if (fit) {
        const double height = run(device, nullptr, plan);
        const QSizeF room(m_format.contentWidthPt(),
                          mmToPt(*m_format.heightMm - 2 * m_format.marginMm));
        double scale = 1.0;
        // Both checks can only lower the scale. Example: a 250 pt custom block in a 204 pt content
        // width gives 0.816; if the height at that scale still exceeds the room, the height ratio,
        // which is then smaller, replaces it.
        if (width > room.width())
            scale = room.width() / width;
        if (height * scale > room.height())
            scale = room.height() / height;
        scale = std::max(scale, 0.0);
        painter->save();
        // The translation centres the scaled column in the room and already includes the margin,
        // so margin is zeroed for all the drawing that follows.
        painter->translate((margin + (room.width() - scale * width) / 2) * k,
                           (margin + (room.height() - scale * height) / 2) * k);
        painter->scale(scale, scale);
        margin = 0;
    }
    double y = 0;
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        const auto& item = m_items[index];
        switch (item->kind) {
        case Item::Kind::Gap:
            y += item->pt;
            break;
        case Item::Kind::Divider:
            if (painter) {
                painter->save();
                QPen pen(Qt::black);
                pen.setWidthF(kDividerThicknessPt * k);
                painter->setPen(pen);
                // The line is centred in the divider's band and spans the column width.
                const double lineY = (margin + y + kDividerHeightPt / 2) * k;
                painter->drawLine(QPointF(margin * k, lineY), QPointF((margin + width) * k, lineY));
                painter->restore();
            }
            y += kDividerHeightPt;
            break;
        case Item::Kind::Text: {
            const QFont font = (item->bold ? m_bold : m_regular).font(item->pt);
            // The text is laid out on the device itself, so the device's metrics decide where
            // lines break; width is passed in device units.
            QTextLayout layout(item->text, font, device);
            const double h = layoutLines(layout, font, device, width * k, item->wrap,
                                         qtAlign(item->align), plan.lines[size_t(index)]);
            // Recorded for every block, including in measuring runs, because fittedPlan reads it.
            plan.laidLines[size_t(index)] = layout.lineCount();
            if (painter) {
                painter->setPen(Qt::black);
                layout.draw(painter, QPointF(margin * k, (margin + y) * k));
            }
            // The layout height is in device units and is turned back into points before the space
            // below is added.
            y += h / k + item->belowPt;
            break;
        }
        case Item::Kind::Row: {
            const QFont font = (item->bold ? m_bold : m_regular).font(item->pt);
            QTextLayout right(item->right, font, device);
            // The right text is first laid out unwrapped, only to learn its natural width.
            const double rightH = layoutText(right, width * k, false, Qt::AlignRight);
            const double rightW = right.lineCount() ? right.lineAt(0).naturalTextWidth() / k : 0;
            QTextLayout left(item->text, font, device);
            const double freeWidth = width - rightW - kRowGapPt;
            // The right text beside the left one while that keeps a third of the line; wider
            // amounts (a narrow roll, large prices) go on a line of their own under it, so
            // neither is drawn over the other.
            const bool beside = freeWidth >= width / 3;
            // Example: in a 204 pt column, a right text 60 pt wide leaves 140 pt, at least 68 pt,
            // so the left text wraps in 140 pt beside it; a right text 150 pt wide leaves 50 pt,
            // so the left text takes the full column.
            const double leftH =
                layoutText(left, (beside ? freeWidth : width) * k, true, Qt::AlignLeft);
            double rightY = y;
            double height = std::max(leftH, rightH) / k;
            if (!beside) {
                // Wrapped at the column when even a line of its own is too narrow.
                const double wrappedH = layoutText(right, width * k, true, Qt::AlignRight);
                // Under the left text, the row's height is the two heights added together; beside
                // it, the row is as tall as the taller of the two.
                rightY = y + leftH / k;
                height = (leftH + wrappedH) / k;
            }
            if (painter) {
                painter->setPen(Qt::black);
                left.draw(painter, QPointF(margin * k, (margin + y) * k));
                painter->setPen(item->rightColor);
                // Both layouts start at the column's left edge; the right text reaches the right
                // edge through AlignRight over the full column width.
                right.draw(painter, QPointF(margin * k, (margin + rightY) * k));
            }
            y += height + item->belowPt;
            break;
        }
        case Item::Kind::Images: {
            if (item->images.isEmpty())
                break;
            // The block's stored space goes above the first row. An empty list adds nothing at
            // all, not even that space.
            y += item->belowPt;
            double x = 0;
            double rowH = 0;
            for (qsizetype i = 0; i < item->images.size(); ++i) {
                const QImage& image = item->images[i];
                const double above = item->imageAbovePt.value(i);
                // Images wider than the column are narrowed to it. With a box, the box height
                // shrinks by the same ratio; without one, the height follows the image's aspect
                // ratio, with a zero image width counted as 1.
                const double w = std::min(item->widthPt, width);
                const double h = item->boxHeightPt > 0
                                     ? item->boxHeightPt * w / item->widthPt
                                     : w * image.height() / std::max(1, image.width());
                // The first image of a row is always placed. A later image starts a new row when
                // it would pass the column edge by more than 0.01 pt. Example: with width 204, w
                // 60 and spacing 8, images start at 0, 68 and 136; a fourth would start at 204 and
                // end at 264, so it wraps.
                if (x > 0 && x + w > width + 0.01) {
                    y += rowH + item->spacingPt;
                    x = 0;
                    rowH = 0;
                }
                if (painter) {
                    QRectF target(margin + x, margin + y + above, w, h);
                    if (item->boxHeightPt > 0) {
                        // The image is scaled uniformly until it touches the box on one side and
                        // is then centred in it, so the box, not the image, sets the row layout.
                        const double scale = std::min(w / std::max(1, image.width()),
                                                      h / std::max(1, image.height()));
                        const QSizeF fitted(image.width() * scale, image.height() * scale);
                        target = QRectF(target.center().x() - fitted.width() / 2,
                                        target.center().y() - fitted.height() / 2, fitted.width(),
                                        fitted.height());
                    }
                    painter->drawImage(QRectF(target.x() * k, target.y() * k, target.width() * k,
                                              target.height() * k),
                                       image);
                }
                x += w + item->spacingPt;
                // A row is as tall as its tallest picture plus that picture's own space above.
                rowH = std::max(rowH, above + h);
            }
            y += rowH;
            break;
        }
        case Item::Kind::Custom: {
            // The height comes from the plan, so a custom block that fittedPlan shrank is both
            // measured and drawn at the smaller size.
            const double height = plan.heightPt[size_t(index)];
            if (painter && item->custom) {
                painter->save();
                // Scaling by k lets the caller paint in points. The box is centred horizontally
                // and sits at the top of the block.
                painter->scale(k, k);
                painter->translate(margin, margin + y);
                const double boxWidth = item->widthPt > 0 ? item->widthPt : width;
                // columnWidthPt is at least every custom width, so the box's left edge is never
                // negative.
                item->custom(*painter, QRectF((width - boxWidth) / 2, 0, boxWidth, height));
                painter->restore();
            }
            y += height;
            break;
        }
        }
    }
    if (fit)
        painter->restore();
    return y;
}

double RollReceiptBuilder::columnWidthPt() const {
    // A custom block wider than the content widens the whole column, so texts and dividers also
    // span that width.
    double width = m_format.contentWidthPt();
    for (const auto& item : m_items)
        if (item->kind == Item::Kind::Custom)
            width = std::max(width, item->widthPt);
    return width;
}

double RollReceiptBuilder::contentHeightPt() const {
    QPdfWriter measure(QStringLiteral("/dev/null"));
    // A throwaway writer at build's resolution, so the height measured here equals the height
    // build lays out.
    measure.setResolution(kMeasureDpi);
    return run(&measure, nullptr);
}

QSizeF RollReceiptBuilder::pageSizePt() const {
    const double margin = mmToPt(m_format.marginMm);
    const double height =
        m_format.heightMm ? mmToPt(*m_format.heightMm) : contentHeightPt() + 2 * margin;
    // The writer keeps whole points; rounding the height up keeps the last line on the page.
    return {std::round(m_format.widthPt()), std::ceil(height - 1e-6)};
}

ReceiptDocument RollReceiptBuilder::build() const {
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly))
        throw std::runtime_error("the receipt buffer could not be opened");
    ReceiptDocument doc;
    {
        // The writer lives in this scope, so it is destroyed before the buffer is closed and its
        // bytes are taken.
        QPdfWriter writer(&buffer);
        writer.setResolution(kMeasureDpi);
        writer.setCreator(QStringLiteral("Selvano"));
        const double margin = mmToPt(m_format.marginMm);
        const double height =
            m_format.heightMm ? mmToPt(*m_format.heightMm) : run(&writer, nullptr) + 2 * margin;
        doc.pageSizePt = QSizeF(std::round(m_format.widthPt()), std::ceil(height - 1e-6));
        if (!writer.setPageSize(
                QPageSize(doc.pageSizePt, QPageSize::Point, QString(), QPageSize::ExactMatch)))
            throw std::runtime_error("the receipt page size was refused");
        // Zero writer margins put the origin at the page corner, so run's own margin is the only
        // margin.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("the receipt could not be painted");
        run(&writer, &painter);
        painter.end();
    }
    buffer.close();
    doc.pdf = buffer.data();
    // The callback owns a copy of the builder, so repainting still works after the original
    // builder is gone; the copy shares the same blocks.
    auto self = std::make_shared<RollReceiptBuilder>(*this);
    doc.paint = [self](QPagedPaintDevice& device) { self->paint(device); };
    return doc;
}

void RollReceiptBuilder::paint(QPagedPaintDevice& device) const {
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("the receipt could not be painted");
    // The device's page and resolution are used as they are; with a fixed height and fitToPage,
    // the plan is worked out again for this device.
    run(&device, &painter);
    painter.end();
}

ReceiptFont loadReceiptFontQuietly() {
    // The same chain as loadReceiptFont, with logging suppressed only for the calling thread.
    return loadQuietly([] { return loadReceiptFont(); });
}

ReceiptFont loadReceiptBoldFontQuietly() {
    return loadQuietly([] { return loadReceiptBoldFont(); });
}

} // namespace selvano
