/*
 * Checks the narrow roll-paper receipts. Service receipts are built with RollReceiptBuilder
 * (company header, template text, footer) and trade receipts with buildDeviceTransactionReceipt.
 * Each is judged by page width, page height differences, the text drawn, font sizes and faces,
 * wrapping, the font fallback log and embedded photos. Height and image-count checks read only the
 * returned ReceiptDocument. Position, size and font checks parse the PDF through the Pdf helper,
 * and are skipped or left out when the build has no poppler. AssetOverride must exist before the
 * fonts are loaded, and it resets the asset reader when destroyed.
 */
#include "builders.h"
#include "pdf_text.h"
#include "services/roll_receipt.h"
#include "services/trade_receipt.h"
#include "test_support.h"

#include <QtTest>

#include <QImage>
#include <QTemporaryDir>

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

// The service receipt: header, template lines, footer.
ReceiptDocument serviceReceipt(const CompanyInfo& info, const QString& text) {
    // The add calls run in the order the lines appear on the page; linesInOrder expects the header
    // lines first, then the template lines, then the footer last.
    RollReceiptBuilder builder(RollReceiptFormat::forCompany(info), loadReceiptFont(),
                               loadReceiptBoldFont());
    builder.addCompanyHeader(info);
    builder.addTemplateText(text);
    builder.addFooter();
    return builder.build();
}

// Assets by name: "missing" throws like an absent resource, "empty" gives no bytes.
struct AssetOverride {
    // The lambda holds its own copy of the map and looks a full asset path up by its file name
    // alone. A file missing from the map gets an empty state and is read from the embedded assets
    // as usual.
    explicit AssetOverride(QHash<QString, QString> states) {
        setFontAssetReaderForTesting([states](const QString& path) {
            const QString state = states.value(path.section(QLatin1Char('/'), -1));
            // The thrown message is part of the expected log lines in fontChain_data, so its
            // wording must stay in step with them.
            if (state == QLatin1String("missing"))
                throw std::runtime_error("Unable to load asset: \"" + path.toStdString() + "\".");
            // Returning an empty array without throwing is the "empty" case; the expected log
            // reports it as an empty font rather than an asset that could not be loaded.
            if (state == QLatin1String("empty"))
                return QByteArray();
            return readEmbeddedAsset(path);
        });
    }
    // Installs an empty reader at scope end; fontChain makes one override per row, so each row
    // sees only its own states.
    ~AssetOverride() { setFontAssetReaderForTesting({}); }
};

// The pictures a PDF holds (each drawn image is one image object).
int imageCount(const QByteArray& pdf) {
    // Counts raw byte matches of the image subtype entry without parsing the PDF, so it also works
    // in builds without poppler; each drawn picture is expected to add exactly one match.
    return int(pdf.count("/Subtype /Image"));
}

// Only the photo list varies between calls; every other field is fixed, so two trade receipts
// differ only by their template and photos.
DeviceTransaction tradeWithPhotos(const QStringList& photos) {
    DeviceTransaction t;
    t.id = QStringLiteral("42");
    t.type = QStringLiteral("satış");
    t.price = 1500;
    t.customerName = QStringLiteral("Çağrı Işık");
    t.date = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    t.photos = photos;
    return t;
}

ReceiptDocument tradeReceipt(const CompanyInfo& info, const QString& text,
                             const QStringList& photos = {}) {
    // Passes the template text, the fixed transaction and a default-constructed last argument; the
    // trade layout, unlike the service receipt, draws no footer.
    return buildDeviceTransactionReceipt(info, text, tradeWithPhotos(photos), {});
}

} // namespace

// Slots with a _data twin run once per row added there; slots that need text positions or font
// names skip themselves when poppler is absent.
class TestRollReceipt : public QObject {
    Q_OBJECT

private slots:
    void headingRule_data();
    void headingRule();
    void paperWidth_data();
    void paperWidth();
    void linesInOrder();
    void headingsDrawnLarger_data();
    void headingsDrawnLarger();
    void blankLinesAreGaps();
    void longLineWraps();
    void fontChain_data();
    void fontChain();
    void tradeReceiptSizes_data();
    void tradeReceiptSizes();
    void tradeReceiptEmptyTemplate();
    void tradeReceiptPhotos_data();
    void tradeReceiptPhotos();
    void tradeReceiptPhotoFitted();
};

// The rows pin the heading rule: no lower-case letter, no colon and fewer than 50 characters
// counting leading spaces. Digits, dots and dashes have no case, so a date or a dash rule is a
// heading. Three spaces plus 47 capitals make 50 and fail, and the dotless lower-case i
// disqualifies a line like any other lower-case letter.
void TestRollReceipt::headingRule_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("heading");
    QTest::newRow("dotted capitals") << "İŞLEM BİLGİSİ" << true;
    QTest::newRow("mixed case") << "İşlem Bilgisi" << false;
    QTest::newRow("capitals with colon") << "TOPLAM: 100" << false;
    QTest::newRow("digits and dots") << "05.03.2026" << true;
    QTest::newRow("dashes") << "------" << true;
    QTest::newRow("49 capitals") << QString(49, QLatin1Char('A')) << true;
    QTest::newRow("50 capitals") << QString(50, QLatin1Char('A')) << false;
    QTest::newRow("leading spaces counted")
        << QString(47, QLatin1Char('A')).prepend("   ") << false;
    QTest::newRow("dotless i is lower case") << "ISPARTA ıSPARTA" << false;
}

void TestRollReceipt::headingRule() {
    QFETCH(QString, line);
    QFETCH(bool, heading);
    // isHeading is called on a default-constructed line, so the verdict depends only on the text
    // passed in.
    QCOMPARE(ReceiptTemplateLine().isHeading(line), heading);
}

// Expected widths are the stored millimetres in points, rounded: 80 mm × 72 / 25.4 = 226.77 gives
// 227, and 58 mm gives 164.41, so 164. Zero, negative, NaN and 6 mm (nothing left inside the two 3
// mm margins) all fall back to 80 mm.
void TestRollReceipt::paperWidth_data() {
    QTest::addColumn<double>("storedMm");
    QTest::addColumn<double>("pageWidthPt"); // the writer keeps whole points
    QTest::newRow("80 mm") << 80.0 << 227.0;
    QTest::newRow("58 mm") << 58.0 << 164.0;
    QTest::newRow("zero falls back to 80") << 0.0 << 227.0;
    QTest::newRow("negative falls back to 80") << -10.0 << 227.0;
    QTest::newRow("no room inside the margins") << 6.0 << 227.0;
    QTest::newRow("not a number") << std::nan("") << 227.0;
}

void TestRollReceipt::paperWidth() {
    QFETCH(double, storedMm);
    QFETCH(double, pageWidthPt);
    // The fourth argument of company is the stored paper width in millimetres.
    const auto info = company(QStringLiteral("Selvano"), {}, {}, storedMm);
    const auto doc = serviceReceipt(info, QStringLiteral("Satır"));
    QCOMPARE(doc.pageSizePt.width(), pageWidthPt);
    const auto format = RollReceiptFormat::forCompany(info);
    // The printable width is the format width less 6 mm, a 3 mm margin on each side, which
    // longLineWraps and tradeReceiptPhotoFitted also assume.
    QCOMPARE(format.contentWidthPt(), format.widthPt() - mmToPt(6));
#ifdef SELVANO_HAVE_POPPLER
    Pdf pdf(doc.pdf);
    QVERIFY(pdf.ok());
    // The page written into the PDF must match the size the builder reports, in both directions.
    QCOMPARE(pdf.page->pageSizeF().width(), pageWidthPt);
    QCOMPARE(pdf.page->pageSizeF().height(), doc.pageSizePt.height());
#endif
}

void TestRollReceipt::linesInOrder() {
#ifndef SELVANO_HAVE_POPPLER
    QSKIP("poppler-qt6 is not available");
#else
    // The template holds an empty line and ends with a newline; neither shows up as text, which is
    // why the expected body has no blank entry.
    const QString text =
        QStringLiteral("SERVİS FİŞİ\nMüşteri: Çağrı Işık\n\nArıza: ekran, fiş ekli\n");
    struct Case {
        CompanyInfo info;
        QStringList header;
    };
    // Empty company fields add no header line: all three fields, then only the phone, then none,
    // so the body follows whatever header lines remain.
    const QList<Case> cases = {
        {company("Öztürk Teknik", "0212 555 44 33", "Kadıköy / İstanbul"),
         {"Öztürk Teknik", "0212 555 44 33", "Kadıköy / İstanbul"}},
        {company({}, "0212 555 44 33", {}), {"0212 555 44 33"}},
        {company({}, {}, {}), {}},
    };
    const QStringList body{"SERVİS FİŞİ", "Müşteri: Çağrı Işık", "Arıza: ekran, fiş ekli",
                           "BİLGİ FİŞİDİR"};
    for (const auto& c : cases) {
        Pdf pdf(serviceReceipt(c.info, text).pdf);
        QVERIFY(pdf.ok());
        QCOMPARE(pdf.lines(), c.header + body);
        // The footer is centred on the paper.
        const double offset = pdf.centreOffset(QStringLiteral("BİLGİ"), QStringLiteral("FİŞİDİR"));
        // centreOffset is given the footer's first and last word; the footer passes when the
        // result stays under 2 pt.
        QVERIFY2(offset < 2, qPrintable(QString::number(offset)));
    }
#endif
}

void TestRollReceipt::headingsDrawnLarger_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("word"); // a word of the line to find on the page
    QTest::addColumn<bool>("heading");
    QTest::addColumn<bool>("indented");
    QTest::newRow("capitals") << "GARANTİ BELGESİ"
                              << "GARANTİ" << true << false;
    QTest::newRow("mixed case") << "Garanti Belgesi"
                                << "Garanti" << false << false;
    QTest::newRow("colon") << "GARANTİ: VAR"
                           << "GARANTİ:" << false << false;
    QTest::newRow("date") << "05.03.2026"
                          << "05.03.2026" << true << false;
    QTest::newRow("spaces kept") << "   GARANTİ"
                                 << "GARANTİ" << true << true;
}

void TestRollReceipt::headingsDrawnLarger() {
#ifndef SELVANO_HAVE_POPPLER
    QSKIP("poppler-qt6 is not available");
#else
    QFETCH(QString, line);
    QFETCH(QString, word);
    QFETCH(bool, heading);
    QFETCH(bool, indented);
    // The plain lower-case "referans" line is a body line at body size and left edge, the
    // yardstick for the line under test drawn after it.
    Pdf pdf(serviceReceipt(company({}, {}, {}), QStringLiteral("referans\n") + line).pdf);
    QVERIFY(pdf.ok());
    const auto* reference = pdf.box(QStringLiteral("referans"));
    const auto* found = pdf.box(word);
    QVERIFY(reference && found);
    // The 1.2 threshold sits between a body line, with a ratio near 1, and a heading at about
    // 1.33.
    const double ratio = found->boundingBox().height() / reference->boundingBox().height();
    // 12 pt against 9 pt.
    QCOMPARE(ratio > 1.2, heading);
    // Leading spaces are kept when drawing, so only the indented row starts more than 3 pt right
    // of the reference.
    const double indent = found->boundingBox().left() - reference->boundingBox().left();
    QCOMPARE(indent > 3, indented);
    // Headings are expected in the bold face, so its font must be embedded whenever a heading was
    // drawn.
    if (heading)
        QVERIFY2(pdf.fontNames().contains(QStringLiteral("Roboto-Bold")),
                 qPrintable(pdf.fontNames().join(',')));
#endif
}

void TestRollReceipt::blankLinesAreGaps() {
    const auto info = company(QStringLiteral("Selvano"), {}, {});
    // Height with an empty template is the baseline. A blank-only text must match it, a newline
    // adds one gap, and a drawn "x" must add more than the 2 mm gap (about 5.67 pt) alone, because
    // its own height comes on top.
    const double empty = serviceReceipt(info, QString()).pageSizePt.height();
    // An empty or blank template is one 4 mm gap; a line break makes two.
    QCOMPARE(serviceReceipt(info, QStringLiteral("  \t")).pageSizePt.height(), empty);
    // A lone newline is two blank lines, one gap more than the baseline: 4 mm ≈ 11.34 pt, accepted
    // within 1 pt.
    QVERIFY(qAbs(serviceReceipt(info, QStringLiteral("\n")).pageSizePt.height() - empty -
                 mmToPt(4)) <= 1.0);
    // A drawn line adds its height and the 2 mm under it.
    QVERIFY(serviceReceipt(info, QStringLiteral("x")).pageSizePt.height() - empty > mmToPt(2));
#ifdef SELVANO_HAVE_POPPLER
    Pdf pdf(serviceReceipt(info, QString()).pdf);
    QVERIFY(pdf.ok());
    // With no template text, only the company name and the footer are drawn.
    QCOMPARE(pdf.lines(), (QStringList{"Selvano", "BİLGİ FİŞİDİR"}));
#endif
}

void TestRollReceipt::longLineWraps() {
#ifndef SELVANO_HAVE_POPPLER
    QSKIP("poppler-qt6 is not available");
#else
    // Twenty short words followed by an unbroken run of 120 letters, so both ordinary word
    // wrapping and the splitting of a word wider than the paper are exercised.
    const QString longLine =
        QStringLiteral("uzun satır ").repeated(20) + QStringLiteral("x").repeated(120);
    for (double width : {80.0, 58.0}) {
        Pdf pdf(serviceReceipt(company({}, {}, {}, width), longLine).pdf);
        QVERIFY(pdf.ok());
        // The right margin is 3 mm, with half a point of slack for each word's bounding box.
        const double right = pdf.page->pageSizeF().width() - mmToPt(3) + 0.5;
        QSet<int> rows;
        for (const auto& b : pdf.boxes) {
            QVERIFY2(b->boundingBox().right() <= right, qPrintable(b->text()));
            // Rounded top edges identify rows, so the size of the set counts drawn lines.
            rows.insert(qRound(b->boundingBox().top()));
        }
        QVERIFY(rows.size() >= 4); // several lines of text, then the footer
    }
#endif
}

void TestRollReceipt::fontChain_data() {
    QTest::addColumn<QString>("regularState"); // "", "missing" or "empty"
    QTest::addColumn<QString>("boldState");
    QTest::addColumn<QString>("dejavuState");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("regularSource");
    QTest::addColumn<QString>("boldSource");

    // The expected log states byte counts, so they are read from the real embedded assets and the
    // rows follow whatever font files are bundled.
    const QString regularBytes = QString::number(
        readEmbeddedAsset(QStringLiteral("assets/fonts/Roboto-Regular.ttf")).size());
    const QString boldBytes =
        QString::number(readEmbeddedAsset(QStringLiteral("assets/fonts/Roboto-Bold.ttf")).size());
    const QString dejavuBytes =
        QString::number(readEmbeddedAsset(QStringLiteral("assets/fonts/DejaVuSans.ttf")).size());
    const QString robotoOk =
        "✓ Roboto font yüklendi (" + regularBytes + " bytes) - Türkçe karakterler destekleniyor";
    const QString boldOk =
        "✓ Roboto Bold font yüklendi (" + boldBytes + " bytes) - Türkçe karakterler destekleniyor";
    const QString dejavuOk = "✓ DejaVu Sans font yüklendi (" + dejavuBytes + " bytes)";
    const QString helvetica =
        "⚠ UYARI: Helvetica kullanılıyor - Türkçe karakterler (Ğ İ Ş ğ ı ş) görünmeyecek!";
    const QString robotoEmpty = "✗ Roboto font yüklenemedi: Empty font";
    const QString robotoMissing =
        "✗ Roboto font yüklenemedi: Unable to load asset: \"assets/fonts/Roboto-Regular.ttf\".";
    const QString boldMissing =
        "✗ Roboto Bold font yüklenemedi: Unable to load asset: \"assets/fonts/Roboto-Bold.ttf\".";
    const QString dejavuEmpty = "✗ DejaVu Sans font yüklenemedi: Empty font";

    // Rows trace the fallback chain. The regular face falls back to the second face, then to the
    // last-resort one. The bold face falls back to the whole regular chain, which runs and logs
    // again: hence the repeated success line in the bold-missing row. With nothing usable, the
    // regular chain's three lines appear twice around the bold failure.
    QTest::newRow("all present") << ""
                                 << ""
                                 << "" << QStringList{robotoOk, boldOk} << "Roboto-Regular"
                                 << "Roboto-Bold";
    // A regular face that reads as empty is replaced by the second face, while the bold face still
    // loads on its own.
    QTest::newRow("regular empty")
        << "empty"
        << ""
        << "" << QStringList{robotoEmpty, dejavuOk, boldOk} << "DejaVuSans"
        << "Roboto-Bold";
    QTest::newRow("bold missing") << ""
                                  << "missing"
                                  << "" << QStringList{robotoOk, boldMissing, robotoOk}
                                  << "Roboto-Regular"
                                  << "Roboto-Regular";
    QTest::newRow("nothing usable")
        << "missing"
        << "missing"
        << "empty" << QStringList{robotoMissing, dejavuEmpty, helvetica, boldMissing,
                                  robotoMissing, dejavuEmpty, helvetica}
        << "Helvetica"
        << "Helvetica";
}

void TestRollReceipt::fontChain() {
    QFETCH(QString, regularState);
    QFETCH(QString, boldState);
    QFETCH(QString, dejavuState);
    QFETCH(QStringList, log);
    QFETCH(QString, regularSource);
    QFETCH(QString, boldSource);

    // Constructed before the LogCapture and both loads, so every asset read in this row goes
    // through the override.
    AssetOverride assets({{QStringLiteral("Roboto-Regular.ttf"), regularState},
                          {QStringLiteral("Roboto-Bold.ttf"), boldState},
                          {QStringLiteral("DejaVuSans.ttf"), dejavuState}});
    LogCapture capture;
    // Regular is loaded before bold, so the expected log lists the regular chain's lines first.
    const ReceiptFont regular = loadReceiptFont();
    const ReceiptFont bold = loadReceiptBoldFont();
    QCOMPARE(capture.lines(), log);
    QCOMPARE(regular.source, regularSource);
    QCOMPARE(bold.source, boldSource);
    // A bold face that fell back to the regular chain is drawn regular, not made bold.
    QCOMPARE(bold.weight, boldSource == QLatin1String("Roboto-Bold") ? QFont::Bold : QFont::Normal);

#ifdef SELVANO_HAVE_POPPLER
    if (regularSource == QLatin1String("Helvetica"))
        return; // whatever the system maps Helvetica to
    // A default format and no company header, so the page holds one heading, one body line with
    // letters outside ASCII, and the footer.
    RollReceiptBuilder builder(RollReceiptFormat{}, regular, bold);
    builder.addTemplateText(QStringLiteral("BAŞLIK\nmetin ğış"));
    builder.addFooter();
    Pdf pdf(builder.build().pdf);
    QVERIFY(pdf.ok());
    QCOMPARE(pdf.lines(), (QStringList{"BAŞLIK", "metin ğış", "BİLGİ FİŞİDİR"}));
    // The expected font names are the distinct sources, sorted to match the order fontNames
    // returns; when bold fell back to regular, only one name remains.
    QStringList expectedFonts{regularSource, boldSource};
    expectedFonts.removeDuplicates();
    expectedFonts.sort();
    QCOMPARE(pdf.fontNames(), expectedFonts);
#endif
}

void TestRollReceipt::tradeReceiptSizes_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("prefix"); // the start of the line's first word on the page
    QTest::addColumn<double>("pt");      // its size, against the 12-pt phone line
    QTest::addColumn<bool>("bold");

    QTest::newRow("company name") << ""
                                  << "Öztürk" << 18.0 << true;
    QTest::newRow("79 capitals") << QString(79, QLatin1Char('B')) << "BBBB" << 13.0 << true;
    QTest::newRow("80 capitals") << QString(80, QLatin1Char('B')) << "BBBB" << 12.0 << false;
    QTest::newRow("capitals with colon") << "GARANTİ: VAR"
                                         << "GARANTİ:" << 12.0 << false;
    QTest::newRow("mixed case") << "Garanti belgesi"
                                << "Garanti" << 12.0 << false;
    // Judged and drawn trimmed: the spaces count neither for the rule nor on the paper.
    QTest::newRow("capitals after spaces") << "   GARANTİ   "
                                           << "GARANTİ" << 13.0 << true;
}

void TestRollReceipt::tradeReceiptSizes() {
#ifndef SELVANO_HAVE_POPPLER
    QSKIP("poppler-qt6 is not available");
#else
    QFETCH(QString, line);
    QFETCH(QString, prefix);
    QFETCH(double, pt);
    QFETCH(bool, bold);
    // Without a name the bold face appears only for a heading line.
    const auto info = company(line.isEmpty() ? QStringLiteral("Öztürk Teknik") : QString(),
                              QStringLiteral("02125554433"), QStringLiteral("Kadıköy"));
    // The reference body line comes first and the line under test follows it, so both share the
    // same layout context.
    const auto doc = tradeReceipt(info, QStringLiteral("referans\n") + line);
    Pdf pdf(doc.pdf);
    QVERIFY(pdf.ok());
    // The phone line is 12 pt regular and serves as the height yardstick.
    const auto* phone = pdf.box(QStringLiteral("02125554433"));
    const auto* reference = pdf.box(QStringLiteral("referans"));
    const auto* found = pdf.boxStartingWith(prefix);
    QVERIFY(phone && reference && found);
    // Body lines are regular 12 pt like the phone and address.
    QVERIFY(qAbs(reference->boundingBox().height() / phone->boundingBox().height() - 1) < 0.02);
    const double ratio = found->boundingBox().height() / phone->boundingBox().height();
    // Expected ratios are 18 / 12 = 1.5 for the name, 13 / 12 ≈ 1.083 for a heading and 1 for a
    // body line, each within 0.02.
    QVERIFY2(qAbs(ratio - pt / 12) < 0.02, qPrintable(QString::number(ratio)));
    // Trimmed lines start at the reference line's left edge within half a point, even with leading
    // spaces in the template.
    if (!line.isEmpty())
        QVERIFY(qAbs(found->boundingBox().left() - reference->boundingBox().left()) < 0.5);
    QCOMPARE(pdf.fontNames().contains(QStringLiteral("Roboto-Bold")), bold);
    // No footer.
    QVERIFY(!pdf.lines().join(QLatin1Char(' ')).contains(QStringLiteral("BİLGİ")));
#endif
}

void TestRollReceipt::tradeReceiptEmptyTemplate() {
    // Nothing stored: the header, the divider and one 6-pt space, no footer.
    const auto info = company(QStringLiteral("Selvano"), QStringLiteral("0212"), {});
    // The empty template counts as one blank line, and each blank line is a 6 pt space.
    const double empty = tradeReceipt(info, QString()).pageSizePt.height();
    // A lone newline is two blank lines, so one more 6 pt space than the baseline, within 1 pt.
    QVERIFY(qAbs(tradeReceipt(info, QStringLiteral("\n")).pageSizePt.height() - empty - 6) <= 1);
    // Whitespace around the newline is trimmed away, so this is the same two blank lines.
    QVERIFY(qAbs(tradeReceipt(info, QStringLiteral("  \n\t")).pageSizePt.height() - empty - 6) <=
            1);
    // A drawn line adds its height and the 4 pt under it instead of the 6-pt space.
    const double one = tradeReceipt(info, QStringLiteral("x")).pageSizePt.height();
    // For a 12 pt line, 12 + 4 − 6 = 10 pt is added; the bound accepts 1 pt less than that.
    QVERIFY(one - empty > 12 + 4 - 6 - 1);
#ifdef SELVANO_HAVE_POPPLER
    Pdf pdf(tradeReceipt(info, QString()).pdf);
    QVERIFY(pdf.ok());
    // The empty template draws just the company name and phone; no footer line follows.
    QCOMPARE(pdf.lines(), (QStringList{"Selvano", "0212"}));
#endif
}

void TestRollReceipt::tradeReceiptPhotos_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("photos"); // "ok" a picture, "bad" not one, "web" an address
    QTest::addColumn<int>("pictures");
    QTest::addColumn<double>("extraPt"); // page height added by the pictures

    // The photo box is the paper width less 8 mm, and 0.7 times as tall: 72 mm ≈ 204.1 pt wide and
    // ≈ 142.9 pt high. In the rows, a picture for {fotograf1} adds 24 pt plus the box height, and
    // one for {fotograf2} adds 20 pt plus the box height.
    const double w = mmToPt(80 - 8);
    const double h = 0.7 * w;
    const QString both = QStringLiteral("Fotoğraflar {fotograf1} {fotograf2}");
    // A token whose photo index lies beyond the list draws nothing and adds no height.
    QTest::newRow("both tokens, one photo") << both << QStringList{"ok"} << 1 << 12 + 12 + h;
    QTest::newRow("both tokens, two photos")
        << both << QStringList{"ok", "ok"} << 2 << 12 + 12 + h + 12 + 8 + h;
    // Photos are drawn only where a token asks for them.
    QTest::newRow("no token, two photos") << "Fotoğraflar" << QStringList{"ok", "ok"} << 0 << 0.0;
    QTest::newRow("second token only")
        << "Fotoğraflar {fotograf2}" << QStringList{"ok", "ok"} << 1 << 12 + 8 + h;
    QTest::newRow("first token, no photo")
        << "Fotoğraflar {fotograf1}" << QStringList() << 0 << 0.0;
    // An unreadable file is skipped, so only the second token's picture is drawn.
    QTest::newRow("unreadable first photo") << both << QStringList{"bad", "ok"} << 1 << 12 + 8 + h;
    // A path that is a web address gives no picture and no extra height.
    QTest::newRow("web address") << both << QStringList{"web"} << 0 << 0.0;
}

void TestRollReceipt::tradeReceiptPhotos() {
    QFETCH(QString, text);
    QFETCH(QStringList, photos);
    QFETCH(int, pictures);
    QFETCH(double, extraPt);
    StoredPicturesFolder dir;
    QStringList paths;
    // Index i becomes file p<i>.png. A "bad" entry gets text bytes under a picture name, and a
    // "web" entry writes no file and is replaced by an address.
    for (int i = 0; i < photos.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("p%1.png").arg(i));
        if (photos[i] == QLatin1String("ok")) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QVERIFY(image.save(path, "PNG"));
        } else if (photos[i] == QLatin1String("bad")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        paths << (photos[i] == QLatin1String("web") ? QStringLiteral("https://example.com/a.jpg")
                                                    : path);
    }
    const auto info = company(QStringLiteral("Selvano"), {}, {});
    // The baseline text is the one left once tokens are removed, so the height difference is the
    // pictures alone.
    const auto plain = tradeReceipt(info, QStringLiteral("Fotoğraflar"));
    const auto doc = tradeReceipt(info, text, paths);
    QCOMPARE(imageCount(doc.pdf), pictures);
    const double added = doc.pageSizePt.height() - plain.pageSizePt.height();
    QVERIFY2(qAbs(added - extraPt) <= 1.0, qPrintable(QString::number(added)));
#ifdef SELVANO_HAVE_POPPLER
    // The tokens are taken out before filling: no path reaches the paper.
    Pdf pdf(doc.pdf);
    QVERIFY(pdf.ok());
    QCOMPARE(pdf.lines(), (QStringList{"Selvano", "Fotoğraflar"}));
#endif
}

void TestRollReceipt::tradeReceiptPhotoFitted() {
#ifndef SELVANO_HAVE_POPPLER
    QSKIP("poppler-qt6 is not available");
#else
    // A tall picture fills the box's height and sits in the middle of its width.
    StoredPicturesFolder dir;
    const QString path = dir.filePath(QStringLiteral("tall.png"));
    // A 50 × 100 picture is twice as tall as wide. On 58 mm paper the box is 50 mm ≈ 141.7 pt wide
    // and ≈ 99.2 pt high. Fitting the height leaves a picture ≈ 49.6 pt wide, centred at 3 mm +
    // 70.9 pt ≈ 79.4 pt.
    QImage image(50, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(path, "PNG"));
    // With no header fields and only the token as template, the box is the last thing drawn, right
    // above the bottom margin.
    const auto doc = tradeReceipt(company({}, {}, {}, 58), QStringLiteral("{fotograf1}"), {path});
    Pdf pdf(doc.pdf);
    QVERIFY(pdf.ok());
    // Rendering at 72 dpi makes one pixel one point, so the point positions computed below index
    // pixels directly.
    const QImage page = pdf.page->renderToImage(72, 72);
    const double boxW = mmToPt(58 - 8);
    const double boxH = 0.7 * boxW;
    const double left = mmToPt(3);
    // Image rows count downwards, so the box top is the page height less the 3 mm bottom margin
    // and the box height.
    const double top = page.height() - mmToPt(3) - boxH;
    // Loose thresholds so that smoothed pixels near an edge still count as blue.
    auto isBlue = [&](double x, double y) {
        const QColor c = page.pixelColor(int(x), int(y));
        return c.blue() > 200 && c.red() < 60;
    };
    const double midX = left + boxW / 2;
    // Blue 2 pt inside the top and bottom edges shows the picture spans the box height.
    QVERIFY(isBlue(midX, top + 2));
    QVERIFY(isBlue(midX, top + boxH - 2));
    const double pictureW = boxH / 2;
    // Blue just inside the picture's left edge, and not 3 pt outside either edge or at the box's
    // left edge, shows the picture is centred at its own aspect, not stretched across the width.
    QVERIFY(isBlue(midX - pictureW / 2 + 2, top + boxH / 2));
    QVERIFY(!isBlue(midX - pictureW / 2 - 3, top + boxH / 2));
    QVERIFY(!isBlue(left + 2, top + boxH / 2));
    QVERIFY(!isBlue(midX + pictureW / 2 + 3, top + boxH / 2));
#endif
}

// Uses a full application object, unlike the GUI-less sale totals test, since these checks paint
// fonts and images.
QTEST_MAIN(TestRollReceipt)
#include "test_roll_receipt.moc"
