#include "services/roll_receipt.h"
#include "test_support.h"

#include <QtTest>

#ifdef SELVANO_HAVE_POPPLER
#include <poppler-qt6.h>
#endif

#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

CompanyInfo company(const QString& name, const QString& phone, const QString& address,
                    double widthMm = 80) {
    CompanyInfo info;
    info.name = name;
    info.phone = phone;
    info.address = address;
    info.receiptWidthMm = widthMm;
    return info;
}

// The service receipt: header, template lines, footer.
ReceiptDocument serviceReceipt(const CompanyInfo& info, const QString& text) {
    RollReceiptBuilder builder(RollReceiptFormat::forCompany(info), _loadReceiptFont(),
                               _loadReceiptBoldFont());
    builder.addCompanyHeader(info);
    builder.addTemplateText(text);
    builder.addFooter();
    return builder.build();
}

// Assets by name: "missing" throws like an absent resource, "empty" gives no bytes.
struct AssetOverride {
    explicit AssetOverride(QHash<QString, QString> states) {
        setFontAssetReaderForTesting([states](const QString& path) {
            const QString state = states.value(path.section(QLatin1Char('/'), -1));
            if (state == QLatin1String("missing"))
                throw std::runtime_error("Unable to load asset: \"" + path.toStdString() + "\".");
            if (state == QLatin1String("empty"))
                return QByteArray();
            return readEmbeddedAsset(path);
        });
    }
    ~AssetOverride() { setFontAssetReaderForTesting({}); }
};

#ifdef SELVANO_HAVE_POPPLER
struct Pdf {
    std::unique_ptr<Poppler::Document> doc;
    std::unique_ptr<Poppler::Page> page;
    std::vector<std::unique_ptr<Poppler::TextBox>> boxes;

    explicit Pdf(const QByteArray& bytes) {
        doc = Poppler::Document::loadFromData(bytes);
        if (doc && doc->numPages() == 1) {
            page = doc->page(0);
            boxes = page->textList();
        }
    }
    bool ok() const { return page != nullptr; }
    QStringList lines() const {
        QStringList out;
        for (const QString& l : page->text(QRectF()).split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                out << l.trimmed();
        return out;
    }
    const Poppler::TextBox* box(const QString& word) const {
        for (const auto& b : boxes)
            if (b->text() == word)
                return b.get();
        return nullptr;
    }
    QStringList fontNames() const {
        QStringList out;
        for (const auto& f : doc->fonts())
            out << f.name().section(QLatin1Char('+'), -1);
        out.sort();
        return out;
    }
};
#endif

} // namespace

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
};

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
    QCOMPARE(ReceiptTemplateLine().isHeading(line), heading);
}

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
    const auto info = company(QStringLiteral("Selvano"), {}, {}, storedMm);
    const auto doc = serviceReceipt(info, QStringLiteral("Satır"));
    QCOMPARE(doc.pageSizePt.width(), pageWidthPt);
    const auto format = RollReceiptFormat::forCompany(info);
    QCOMPARE(format.contentWidthPt(), format.widthPt() - mmToPt(6));
#ifdef SELVANO_HAVE_POPPLER
    Pdf pdf(doc.pdf);
    QVERIFY(pdf.ok());
    QCOMPARE(pdf.page->pageSizeF().width(), pageWidthPt);
    QCOMPARE(pdf.page->pageSizeF().height(), doc.pageSizePt.height());
#endif
}

void TestRollReceipt::linesInOrder() {
#ifndef SELVANO_HAVE_POPPLER
    QSKIP("poppler-qt6 is not available");
#else
    const QString text =
        QStringLiteral("SERVİS FİŞİ\nMüşteri: Çağrı Işık\n\nArıza: ekran, fiş ekli\n");
    struct Case {
        CompanyInfo info;
        QStringList header;
    };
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
        const auto* footer = pdf.box(QStringLiteral("BİLGİ"));
        const auto* footer2 = pdf.box(QStringLiteral("FİŞİDİR"));
        QVERIFY(footer && footer2);
        const double centre = (footer->boundingBox().left() + footer2->boundingBox().right()) / 2;
        QVERIFY2(qAbs(centre - pdf.page->pageSizeF().width() / 2) < 2,
                 qPrintable(QString::number(centre)));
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
    Pdf pdf(serviceReceipt(company({}, {}, {}), QStringLiteral("referans\n") + line).pdf);
    QVERIFY(pdf.ok());
    const auto* reference = pdf.box(QStringLiteral("referans"));
    const auto* found = pdf.box(word);
    QVERIFY(reference && found);
    const double ratio = found->boundingBox().height() / reference->boundingBox().height();
    // 12 pt against 9 pt.
    QCOMPARE(ratio > 1.2, heading);
    const double indent = found->boundingBox().left() - reference->boundingBox().left();
    QCOMPARE(indent > 3, indented);
    if (heading)
        QVERIFY2(pdf.fontNames().contains(QStringLiteral("Roboto-Bold")),
                 qPrintable(pdf.fontNames().join(',')));
#endif
}

void TestRollReceipt::blankLinesAreGaps() {
    const auto info = company(QStringLiteral("Selvano"), {}, {});
    const double empty = serviceReceipt(info, QString()).pageSizePt.height();
    // An empty or blank template is one 4 mm gap; a line break makes two.
    QCOMPARE(serviceReceipt(info, QStringLiteral("  \t")).pageSizePt.height(), empty);
    QVERIFY(qAbs(serviceReceipt(info, QStringLiteral("\n")).pageSizePt.height() - empty -
                 mmToPt(4)) <= 1.0);
    // A drawn line adds its height and the 2 mm under it.
    QVERIFY(serviceReceipt(info, QStringLiteral("x")).pageSizePt.height() - empty > mmToPt(2));
#ifdef SELVANO_HAVE_POPPLER
    Pdf pdf(serviceReceipt(info, QString()).pdf);
    QVERIFY(pdf.ok());
    QCOMPARE(pdf.lines(), (QStringList{"Selvano", "BİLGİ FİŞİDİR"}));
#endif
}

void TestRollReceipt::longLineWraps() {
#ifndef SELVANO_HAVE_POPPLER
    QSKIP("poppler-qt6 is not available");
#else
    const QString longLine =
        QStringLiteral("uzun satır ").repeated(20) + QStringLiteral("x").repeated(120);
    for (double width : {80.0, 58.0}) {
        Pdf pdf(serviceReceipt(company({}, {}, {}, width), longLine).pdf);
        QVERIFY(pdf.ok());
        const double right = pdf.page->pageSizeF().width() - mmToPt(3) + 0.5;
        QSet<int> rows;
        for (const auto& b : pdf.boxes) {
            QVERIFY2(b->boundingBox().right() <= right, qPrintable(b->text()));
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
    const QString robotoEmpty = "✗ Roboto font yüklenemedi: Exception: Empty font";
    const QString robotoMissing =
        "✗ Roboto font yüklenemedi: Unable to load asset: \"assets/fonts/Roboto-Regular.ttf\".";
    const QString boldMissing =
        "✗ Roboto Bold font yüklenemedi: Unable to load asset: \"assets/fonts/Roboto-Bold.ttf\".";
    const QString dejavuEmpty = "✗ DejaVu Sans font yüklenemedi: Exception: Empty font";

    QTest::newRow("all present") << ""
                                 << ""
                                 << "" << QStringList{robotoOk, boldOk} << "Roboto-Regular"
                                 << "Roboto-Bold";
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

    AssetOverride assets({{QStringLiteral("Roboto-Regular.ttf"), regularState},
                          {QStringLiteral("Roboto-Bold.ttf"), boldState},
                          {QStringLiteral("DejaVuSans.ttf"), dejavuState}});
    LogCapture capture;
    const ReceiptFont regular = _loadReceiptFont();
    const ReceiptFont bold = _loadReceiptBoldFont();
    QCOMPARE(capture.lines(), log);
    QCOMPARE(regular.source, regularSource);
    QCOMPARE(bold.source, boldSource);
    // A bold face that fell back to the regular chain is drawn regular, not made bold.
    QCOMPARE(bold.weight, boldSource == QLatin1String("Roboto-Bold") ? QFont::Bold : QFont::Normal);

#ifdef SELVANO_HAVE_POPPLER
    if (regularSource == QLatin1String("Helvetica"))
        return; // whatever the system maps Helvetica to
    RollReceiptBuilder builder(RollReceiptFormat{}, regular, bold);
    builder.addTemplateText(QStringLiteral("BAŞLIK\nmetin ğış"));
    builder.addFooter();
    Pdf pdf(builder.build().pdf);
    QVERIFY(pdf.ok());
    QCOMPARE(pdf.lines(), (QStringList{"BAŞLIK", "metin ğış", "BİLGİ FİŞİDİR"}));
    QStringList expectedFonts{regularSource, boldSource};
    expectedFonts.removeDuplicates();
    expectedFonts.sort();
    QCOMPARE(pdf.fontNames(), expectedFonts);
#endif
}

QTEST_MAIN(TestRollReceipt)
#include "test_roll_receipt.moc"
