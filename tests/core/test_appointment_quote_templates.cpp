/*
 * Tests two things: how appointment and quote records fill message templates through their token
 * tables, and how quote and appointment documents come out as PDFs. Each data-driven slot gets its
 * rows from the matching _data slot and compares the result with an expected string, line list or
 * measurement. The helpers above build one fixed appointment or quote, and build() maps a Document
 * kind to its builder. The checks that read the PDF back through Pdf use poppler, so they are
 * compiled only when SELVANO_HAVE_POPPLER is defined; otherwise the slot skips or keeps only its
 * size checks.
 */
#include "builders.h"
#include "pdf_text.h"
#include "services/appointment_templates.h"
#include "services/click_to_chat.h"
#include "services/quote_templates.h"
#include "test_support.h"
#include "widgets/print_then_share.h"

#include <QtTest>

using namespace selvano;
using namespace selvano::test;

namespace {

// The custom fields both forms carry in these tests: one named like a fixed token.
const QString kFieldPairs = QStringLiteral("renk:Renk;garanti:Garanti Süresi;c1:ucret");

// Returns the fixed appointment that every appointment row fills from, so that the expected
// strings can be written out in full. Only the customer name and the extra fields vary between
// rows.
Appointment appointment(const QString& name, const QString& extraPairs) {
    Appointment a;
    a.id = QStringLiteral("1741170000000");
    a.customerName = name;
    a.phone = QStringLiteral("+90 532 111 22 33");
    a.issueDescription = QStringLiteral("Ekran değişimi");
    a.notes = QStringLiteral("Kasa çizik");
    a.appointmentDate = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    a.appointmentTime = QStringLiteral("14:30");
    a.estimatedDuration = 45;
    a.status = QStringLiteral("kayit-alindi");
    a.extraFields = extras(extraPairs);
    return a;
}

// Returns the fixed quote used by the quote rows. The validity date is set only when one is given,
// and a nullopt leaves validUntil unset, which the "no validity date" row depends on.
Quote quote(const QString& name, const QString& extraPairs, const std::optional<QDate>& valid) {
    Quote q;
    q.id = QStringLiteral("1741170000001");
    q.customerName = name;
    q.phone = QStringLiteral("+90 532 111 22 33");
    q.quoteDate = QDateTime(QDate(2025, 3, 5), QTime(16, 45));
    if (valid)
        q.validUntil = QDateTime(*valid, QTime(0, 0));
    q.service = QStringLiteral("Kamera kurulumu");
    q.notes = QStringLiteral("4 kamera");
    q.status = QStringLiteral("teklif-verildi");
    q.extraFields = extras(extraPairs);
    return q;
}

// Company with all three header fields filled. With it the header reads as three lines, which
// documentLines and dividers expect.
const CompanyInfo kFullCompany =
    company(QStringLiteral("Öztürk Teknik"), QStringLiteral("0212 555 44 33"),
            QStringLiteral("Kadıköy / İstanbul"));

// Selects which of the three document builders build() calls, so one data row can cover each
// document.
enum class Document { AppointmentReceipt, QuotePdf, QuotePrint };

ReceiptDocument build(Document kind, const CompanyInfo& info, const QString& text) {
    switch (kind) {
    case Document::AppointmentReceipt:
        return buildAppointmentReceipt(info, text);
    case Document::QuotePdf:
        return buildQuotePdf(info, text);
    case Document::QuotePrint:
        // QuotePrint falls through to the return after the switch, which also keeps every path
        // through the function returning a value.
        break;
    }
    return buildQuotePrint(info, text);
}

// 49 upper-case Turkish letters and blanks, and the same with one more letter.
QString capitals(int length) {
    // The pattern is 8 characters long, so 7 repeats give 56 and left() cuts them to the wanted
    // length. At index 48 the pattern is at offset 0 (İ), so capitals(49) ends on a letter, and
    // capitals(50) adds Ş from offset 1.
    return QStringLiteral("İŞ ÇĞÜÖ ").repeated(7).left(length);
}

} // namespace

// QTest::addColumn and QFETCH need these registrations to carry Document and CompanyInfo values in
// data rows.
Q_DECLARE_METATYPE(Document)
Q_DECLARE_METATYPE(selvano::CompanyInfo)

class TestAppointmentQuoteTemplates : public QObject {
    Q_OBJECT

private slots:
    void appointmentFill_data();
    void appointmentFill();
    void quoteFill_data();
    void quoteFill();
    void chipsKeysAndLink();
    void documentLines_data();
    void documentLines();
    void pageWidth_data();
    void pageWidth();
    void headingRule_data();
    void headingRule();
    void longLineWraps_data();
    void longLineWraps();
    void dividers_data();
    void dividers();
    void blankTextsAndHeaderSpace();
    void fontLoadingLog();
};

void TestAppointmentQuoteTemplates::appointmentFill_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The fee and the part price go in as extra fields under the keys fee and partPrice, and their
    // tokens read them from there.
    const QString fees = QStringLiteral("fee=1500;partPrice=400");
    QTest::newRow("every fixed token")
        << "Ayşe Yılmaz" << fees
        << "{musteri_adi}|{telefon}|{islem}|{aciklama}|{randevu_tarihi}|{randevu_saati}|"
           "{tahmini_sure}|{ucret}|{gider}|{ariza}|{islem_aciklamasi}|{parca_fiyati}"
        << "Ayşe Yılmaz|+90 532 111 22 33|Ekran değişimi|Kasa çizik|05.03.2025|14:30|45 dk|1500|"
           "400|Ekran değişimi|Kasa çizik|400";
    // With no fee values in the extra fields, the fee tokens become empty text rather than staying
    // as tokens or reading zero.
    QTest::newRow("fees absent") << "Ali"
                                 << ""
                                 << "[{ucret}][{gider}][{parca_fiyati}]"
                                 << "[][][]";
    // A custom field resolves by its label ({Renk}) and by its id ({renk}). A field with no stored
    // value fills both of its tokens with empty text.
    QTest::newRow("custom fields by name and by id") << "Ali"
                                                     << "renk=Siyah"
                                                     << "{Renk}/{renk}/{Garanti Süresi}/{garanti}"
                                                     << "Siyah/Siyah//";
    // Custom field c1 is labelled ucret, yet {ucret} still gives the fee (1500), so a fixed token
    // wins over a custom label of the same name. {c1} reaches the custom value through its id.
    QTest::newRow("custom field named like a fixed token")
        << "Ali" << QStringLiteral("c1=99;") + fees << "{ucret} / {c1}"
        << "1500 / 99";
    // The name brings in {telefon}, and that token is then replaced as well. This shows the tokens
    // are replaced one after another across the whole text, so a value can take part in a later
    // token.
    QTest::newRow("name holding a later token") << "Ali {telefon}"
                                                << ""
                                                << "{musteri_adi}"
                                                << "Ali +90 532 111 22 33";
    // A custom token inside a fixed value is also replaced, so custom fields are filled after the
    // fixed tokens.
    QTest::newRow("value holding a custom token") << "Ali {Renk}"
                                                  << "renk=Mavi"
                                                  << "{musteri_adi}"
                                                  << "Ali Mavi";
    // Tokens match case-sensitively. Quote-only names such as {hizmet} are left as typed.
    QTest::newRow("unknown tokens stay") << "Ali"
                                         << ""
                                         << "{tarih} {hizmet} {MUSTERI_ADI}"
                                         << "{tarih} {hizmet} {MUSTERI_ADI}";
}

void TestAppointmentQuoteTemplates::appointmentFill() {
    QFETCH(QString, name);
    QFETCH(QString, extra);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const Appointment a = appointment(name, extra);
    // kFieldPairs defines the custom fields for every row, and the row's extra pairs only supply
    // values for them.
    const QString filled = appointmentTokenTable().fill(text, a, fields(kFieldPairs));
    QCOMPARE(filled, expected);
}

void TestAppointmentQuoteTemplates::quoteFill_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QDate>("validUntil"); // invalid: none
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // 900.5 comes out as 900,5 in the expected text, while the whole 2500 shows no decimals.
    const QString fees = QStringLiteral("fee=2500;partPrice=900.5");
    QTest::newRow("every fixed token")
        << "Ayşe Yılmaz" << fees << QDate(2025, 4, 1)
        << "{musteri_adi}|{telefon}|{teklif_tarihi}|{gecerlilik_tarihi}|{hizmet}|{aciklama}|"
           "{ucret}|{gider}|{notlar}|{islem_aciklamasi}|{parca_ucreti}"
        << "Ayşe Yılmaz|+90 532 111 22 33|05.03.2025|01.04.2025|Kamera kurulumu|4 kamera|2500|"
           "900,5|4 kamera|4 kamera|900,5"; // amounts with the decimal comma shown
    // The quote date shows only the day, not its 16:45 time. A missing validity date leaves
    // {gecerlilik_tarihi} empty.
    QTest::newRow("no validity date") << "Ali"
                                      << "" << QDate() << "{teklif_tarihi} - {gecerlilik_tarihi}."
                                      << "05.03.2025 - .";
    QTest::newRow("custom fields by name and by id")
        << "Ali"
        << "renk=Gri" << QDate() << "{Renk}/{renk}/{Garanti Süresi}/{garanti}"
        << "Gri/Gri//";
    // Same precedence as in the appointment table: {ucret} reads the fee 2500, not the custom
    // field labelled ucret.
    QTest::newRow("custom field named like a fixed token")
        << "Ali" << QStringLiteral("c1=99;") + fees << QDate() << "{ucret} / {c1}"
        << "2500 / 99";
    QTest::newRow("name holding a later token") << "Ali {telefon}"
                                                << "" << QDate() << "{musteri_adi}"
                                                << "Ali +90 532 111 22 33";
    // Appointment tokens such as {islem} and {randevu_saati} mean nothing to the quote table and
    // stay as typed.
    QTest::newRow("unknown tokens stay") << "Ali"
                                         << "" << QDate() << "{tarih} {islem} {randevu_saati}"
                                         << "{tarih} {islem} {randevu_saati}";
}

void TestAppointmentQuoteTemplates::quoteFill() {
    QFETCH(QString, name);
    QFETCH(QString, extra);
    QFETCH(QDate, validUntil);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const Quote q =
        quote(name, extra, validUntil.isValid() ? std::optional(validUntil) : std::nullopt);
    QCOMPARE(quoteTokenTable().fill(text, q, fields(kFieldPairs)), expected);
}

void TestAppointmentQuoteTemplates::chipsKeysAndLink() {
    const auto formFields =
        fields(QStringLiteral("customer_name:Ad;notes:Not;estimated_duration:Süre;renk:Renk"));
    // appointmentChipFields drops customer_name, notes and estimated_duration here and keeps only
    // renk. Tokens that fill() also accepts, such as {ariza} or {parca_fiyati}, get no chip.
    QCOMPARE(appointmentTokenTable().chips(appointmentChipFields(formFields)),
             (QStringList{"{musteri_adi}", "{telefon}", "{islem}", "{aciklama}", "{randevu_tarihi}",
                          "{randevu_saati}", "{tahmini_sure}", "{ucret}", "{gider}", "{Renk}"}));
    // Every quote field gets a chip.
    QCOMPARE(quoteTokenTable().chips(formFields),
             (QStringList{"{musteri_adi}", "{telefon}", "{teklif_tarihi}", "{gecerlilik_tarihi}",
                          "{hizmet}", "{aciklama}", "{ucret}", "{gider}", "{Ad}", "{Not}", "{Süre}",
                          "{Renk}"}));

    // For appointments the WhatsApp and receipt texts of a status share one key, appointment_
    // followed by the status.
    const MessageTemplates appointments = appointmentTemplates();
    QCOMPARE(appointments.key(TemplateKind::Whatsapp, QStringLiteral("tamamlandi")),
             QStringLiteral("appointment_tamamlandi"));
    QCOMPARE(appointments.key(TemplateKind::Receipt, QStringLiteral("tamamlandi")),
             QStringLiteral("appointment_tamamlandi"));
    // Nothing stored: the empty text, no default; a stored empty text stays empty.
    QCOMPARE(appointments.textOr(TemplateKind::Whatsapp, std::nullopt), QString());
    QCOMPARE(appointments.textOr(TemplateKind::Receipt, QString()), QString());
    QCOMPARE(appointments.textOr(TemplateKind::Receipt, QStringLiteral("x")), QStringLiteral("x"));

    // Each quote text kind adds a suffix (_wa, _rc, _pdf) to its key, so all three can be stored
    // for one status. Two of them belong to the receipt kind.
    QStringList quoteKeys;
    for (QuoteText t : kQuoteTexts)
        quoteKeys << templateKindName(quoteTextKind(t)) + QLatin1Char('/') +
                         quoteTemplateKey(t, QStringLiteral("taslak"));
    QCOMPARE(quoteKeys, (QStringList{"whatsapp/quote_taslak_wa", "receipt/quote_taslak_rc",
                                     "receipt/quote_taslak_pdf"}));

    // File names take a document prefix, then the id, then ".pdf".
    QCOMPARE(documentFileName(kAppointmentReceiptPrefix, QStringLiteral("17")),
             QStringLiteral("randevu_fis_17.pdf"));
    QCOMPARE(documentFileName(kQuotePdfPrefix, QStringLiteral("17")),
             QStringLiteral("teklif_17.pdf"));

    // A filled message goes out as the digits of the stored phone and the encoded text.
    const Appointment a = appointment(QStringLiteral("Ayşe Yılmaz"), {});
    // The link keeps only the digits of "+90 532 111 22 33" (905321112233). The text is UTF-8
    // percent-encoded: ı becomes %C4%B1, ş becomes %C5%9F, a space %20, a comma %2C and a colon
    // %3A.
    QCOMPARE(clickToChatLink(a.phone, appointmentTokenTable().fill(
                                          QStringLiteral("Sayın {musteri_adi}, randevunuz "
                                                         "{randevu_tarihi} {randevu_saati}."),
                                          a, {})),
             QStringLiteral("https://wa.me/905321112233?text=Say%C4%B1n%20Ay%C5%9Fe%20Y%C4%B1lmaz"
                            "%2C%20randevunuz%2005.03.2025%2014%3A30."));
}

void TestAppointmentQuoteTemplates::documentLines_data() {
    QTest::addColumn<Document>("kind");
    QTest::addColumn<CompanyInfo>("info");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    // The blank line in the text leaves no line in the extracted text, so the body holds three
    // lines.
    const QString text = QStringLiteral("TEKLİF\nSayın Ayşe Yılmaz,\n\nToplam: 2500 TL");
    const QStringList body{"TEKLİF", "Sayın Ayşe Yılmaz,", "Toplam: 2500 TL"};
    const QStringList header{"Öztürk Teknik", "0212 555 44 33", "Kadıköy / İstanbul"};
    const QString footer = QStringLiteral("BİLGİ FİŞİDİR");
    // Placeholder drawn when the text is empty. Every document kind prints it, and the receipt
    // adds its footer after it.
    const QString none = QStringLiteral("(içerik yok)");
    using D = Document;
    QTest::newRow("appointment receipt")
        << D::AppointmentReceipt << kFullCompany << text << header + body + QStringList{footer};
    QTest::newRow("appointment receipt, empty text")
        << D::AppointmentReceipt << kFullCompany << "" << header + QStringList{none, footer};
    QTest::newRow("quote PDF") << D::QuotePdf << kFullCompany << text << header + body;
    // The header lists only the company fields that are filled, in name, phone, address order, so
    // a missing field leaves no empty line.
    QTest::newRow("quote PDF, name only")
        << D::QuotePdf << company(QStringLiteral("Öztürk Teknik"), {}, {}) << text
        << QStringList{"Öztürk Teknik"} + body;
    QTest::newRow("quote PDF, address without a phone")
        << D::QuotePdf << company(QStringLiteral("Öztürk Teknik"), {}, QStringLiteral("Kadıköy"))
        << text << QStringList{"Öztürk Teknik", "Kadıköy"} + body;
    QTest::newRow("quote PDF, phone without a name")
        << D::QuotePdf << company({}, QStringLiteral("0212 555 44 33"), {}) << text
        << QStringList{"0212 555 44 33"} + body;
    // With no company details at all the quote PDF shows the body alone.
    QTest::newRow("quote PDF, no company details")
        << D::QuotePdf << company({}, {}, {}) << text << body;
    QTest::newRow("quote PDF, empty text")
        << D::QuotePdf << kFullCompany << "" << header + QStringList{none};
    // The print draws no company header and no footer.
    QTest::newRow("quote print") << D::QuotePrint << kFullCompany << text << body;
    QTest::newRow("quote print, empty text")
        << D::QuotePrint << kFullCompany << "" << QStringList{none};
}

void TestAppointmentQuoteTemplates::documentLines() {
#ifndef SELVANO_HAVE_POPPLER
    QSKIP("poppler-qt6 is not available");
#else
    QFETCH(Document, kind);
    QFETCH(CompanyInfo, info);
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    const ReceiptDocument doc = build(kind, info, text);
    Pdf pdf(doc.pdf);
    QVERIFY(pdf.ok());
    QCOMPARE(pdf.lines(), lines);
    // The header is centred on the paper.
    if (info.phone.isEmpty() || kind == Document::QuotePrint)
        return;
    // Measures how far the phone line, from "0212" to "33", is off the page centre. The test
    // passes when the offset is below 2 points.
    const double offset = pdf.centreOffset(QStringLiteral("0212"), QStringLiteral("33"));
    QVERIFY2(offset < 2, qPrintable(QString::number(offset)));
#endif
}

void TestAppointmentQuoteTemplates::pageWidth_data() {
    QTest::addColumn<Document>("kind");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("pagePt"); // the writer keeps whole points
    // Each kind is built at both paper widths, so the page width is checked the same way for all
    // three builders.
    const QList<std::pair<Document, QByteArray>> kinds = {
        {Document::AppointmentReceipt, "appointment receipt"},
        {Document::QuotePdf, "quote PDF"},
        {Document::QuotePrint, "quote print"}};
    for (const auto& [kind, name] : kinds) {
        // 80 mm is 80 / 25.4 × 72 ≈ 226.77 pt, stored as 227. 58 mm is ≈ 164.41 pt, stored as 164.
        QTest::newRow(name + " at 80 mm") << kind << 80.0 << 227.0;
        QTest::newRow(name + " at 58 mm") << kind << 58.0 << 164.0;
    }
}

void TestAppointmentQuoteTemplates::pageWidth() {
    QFETCH(Document, kind);
    QFETCH(double, widthMm);
    QFETCH(double, pagePt);
    // The fourth company() argument is the paper width in millimetres.
    const ReceiptDocument doc =
        build(kind, company(QStringLiteral("Selvano"), {}, {}, widthMm), QStringLiteral("Satır"));
    QCOMPARE(doc.pageSizePt.width(), pagePt);
    // Converting the whole points back lands within 0.2 mm: 227 pt is ≈ 80.08 mm and 164 pt is ≈
    // 57.86 mm.
    QVERIFY(qAbs(doc.pageSizeMm().width() - widthMm) < 0.2);
#ifdef SELVANO_HAVE_POPPLER
    Pdf pdf(doc.pdf);
    QVERIFY(pdf.ok());
    // The page size in the written PDF must match doc.pageSizePt, including the height the builder
    // worked out.
    QCOMPARE(pdf.page->pageSizeF().width(), pagePt);
    QCOMPARE(pdf.page->pageSizeF().height(), doc.pageSizePt.height());
    // 3 mm margins on the left.
    const auto* line = pdf.box(QStringLiteral("Satır"));
    QVERIFY(line);
    // mmToPt(3) is ≈ 8.5 pt. The text may start up to 1.5 pt away from that margin.
    QVERIFY2(qAbs(line->boundingBox().left() - mmToPt(3)) < 1.5,
             qPrintable(QString::number(line->boundingBox().left())));
#endif
}

// Judged on the line as typed: the quote PDF draws headings in 12-pt bold, the print none.
void TestAppointmentQuoteTemplates::headingRule_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("word"); // the line's first word on the page
    QTest::addColumn<bool>("heading");
    QTest::newRow("capitals") << "TEKLİF ÖZETİ"
                              << "TEKLİF" << true;
    QTest::newRow("capitals with a colon") << "TOPLAM: 2500"
                                           << "TOPLAM:" << false;
    QTest::newRow("mixed case") << "Teklif Özeti"
                                << "Teklif" << false;
    QTest::newRow("digits alone") << "05.03.2025"
                                  << "05.03.2025" << true;
    // The heading rule stops at the length: 49 characters still count as a heading and 50 do not.
    QTest::newRow("49 Turkish capitals") << capitals(49) << "İŞ" << true;
    QTest::newRow("50 Turkish capitals") << capitals(50) << "İŞ" << false;
}

void TestAppointmentQuoteTemplates::headingRule() {
#ifndef SELVANO_HAVE_POPPLER
    QSKIP("poppler-qt6 is not available");
#else
    QFETCH(QString, line);
    QFETCH(QString, word);
    QFETCH(bool, heading);
    // İ is one UTF-16 unit, so the helper's size equals its character count. The 49 and 50 rows
    // rely on that.
    QCOMPARE(int(capitals(49).size()), 49);
    // The lower-case "referans" line is never a heading and sets the 9-point height that the
    // tested line is measured against.
    const QString text = QStringLiteral("referans\n") + line;
    for (Document kind : {Document::QuotePdf, Document::QuotePrint}) {
        Pdf pdf(build(kind, company({}, {}, {}), text).pdf);
        QVERIFY(pdf.ok());
        const auto* reference = pdf.box(QStringLiteral("referans"));
        const auto* found = pdf.box(word);
        QVERIFY(reference && found);
        // A heading drawn at 12 pt over the 9-point reference gives a height ratio of about 1.333.
        // Plain text gives about 1.0.
        const double ratio = found->boundingBox().height() / reference->boundingBox().height();
        const bool drawnAsHeading = kind == Document::QuotePdf && heading;
        QVERIFY2(qAbs(ratio - (drawnAsHeading ? 12.0 / 9.0 : 1.0)) < 0.05,
                 qPrintable(QString::number(ratio)));
        // The bold face appears among the page's fonts only when a heading is drawn, so any other
        // bold text would make this fail.
        QCOMPARE(pdf.fontNames().contains(QStringLiteral("Roboto-Bold")), drawnAsHeading);
        // A heading starts at the same left edge as plain text, so it is not centred or indented.
        QVERIFY(qAbs(found->boundingBox().left() - reference->boundingBox().left()) < 0.5);
    }
#endif
}

void TestAppointmentQuoteTemplates::longLineWraps_data() {
    QTest::addColumn<Document>("kind");
    QTest::addColumn<double>("widthMm");
    for (double width : {80.0, 58.0}) {
        const QByteArray mm = QByteArray::number(width) + " mm";
        QTest::newRow("quote PDF at " + mm) << Document::QuotePdf << width;
        QTest::newRow("quote print at " + mm) << Document::QuotePrint << width;
        QTest::newRow("appointment receipt at " + mm) << Document::AppointmentReceipt << width;
    }
}

void TestAppointmentQuoteTemplates::longLineWraps() {
#ifndef SELVANO_HAVE_POPPLER
    QSKIP("poppler-qt6 is not available");
#else
    QFETCH(Document, kind);
    QFETCH(double, widthMm);
    // 208 characters of words, then 90 x with no blank among them, so the run of x must be broken
    // inside the word to fit.
    const QString longLine =
        QStringLiteral("kamera kablosu ve kurulum ").repeated(8) + QStringLiteral("x").repeated(90);
    Pdf pdf(build(kind, company({}, {}, {}, widthMm), longLine).pdf);
    QVERIFY(pdf.ok());
    // Inside the right margin, on several lines, nothing cut off.
    const double right = pdf.page->pageSizeF().width() - mmToPt(3) + 0.5;
    QVERIFY2(pdf.rightmostEdge() <= right, qPrintable(QString::number(pdf.rightmostEdge())));
    QVERIFY(pdf.rowCount() >= 4);
    // Counting all 90 x across the joined lines shows that breaking the long word lost no
    // characters.
    QCOMPARE(int(pdf.lines().join(QString()).count(QLatin1Char('x'))), 90);
#endif
}

void TestAppointmentQuoteTemplates::dividers_data() {
    QTest::addColumn<Document>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rules");
    QTest::addColumn<int>("textRowsAbove"); // text rows above the first rule
    // The header's rule; the receipt's footer adds the second one.
    QTest::newRow("appointment receipt") << Document::AppointmentReceipt << "Satır" << 2 << 3;
    QTest::newRow("quote PDF: the header's rule, no footer")
        << Document::QuotePdf << "Satır\n\nALT SATIR" << 1 << 3;
    // Even with no text, the quote PDF draws its header rule below the three header lines.
    QTest::newRow("quote PDF, empty text") << Document::QuotePdf << "" << 1 << 3;
    // The print has no rule at all, so textRowsAbove is not checked in this row.
    QTest::newRow("quote print: none") << Document::QuotePrint << "Satır\n\nALT SATIR" << 0 << 0;
}

// The rules drawn across the paper, read from the rendered page: a run of pixel rows dark over
// nearly the whole content width.
void TestAppointmentQuoteTemplates::dividers() {
#ifndef SELVANO_HAVE_POPPLER
    QSKIP("poppler-qt6 is not available");
#else
    QFETCH(Document, kind);
    QFETCH(QString, text);
    QFETCH(int, rules);
    QFETCH(int, textRowsAbove);
    Pdf pdf(build(kind, kFullCompany, text).pdf);
    QVERIFY(pdf.ok());
    // At 144 dpi one point is 2 pixels, and tops are turned back into points by dividing by px.
    const double dpi = 144;
    const QImage page =
        pdf.page->renderToImage(dpi, dpi).convertToFormat(QImage::Format_Grayscale8);
    const double px = dpi / 72;
    // Scans just inside the 3 mm margins. At 80 mm this runs from x = 18 to 435, about 417 pixels.
    const int left = int(mmToPt(3) * px) + 1;
    const int right = int((pdf.page->pageSizeF().width() - mmToPt(3)) * px) - 1;
    QList<double> tops; // in points
    bool inRule = false;
    for (int y = 0; y < page.height(); ++y) {
        int dark = 0;
        for (int x = left; x < right; ++x)
            dark += qGray(page.pixel(x, y)) < 160;
        // A pixel row counts as part of a rule when more than 95% of the scanned pixels are darker
        // than 160 grey. Lines of text leave gaps between glyphs and fall short of that.
        const bool rule = dark > 0.95 * (right - left);
        // Only the first row of each dark run is recorded, so a rule several pixels thick counts
        // once.
        if (rule && !inRule)
            tops << y / px;
        inRule = rule;
    }
    QCOMPARE(int(tops.size()), rules);
    if (tops.isEmpty())
        return;
    // The header sits above the first rule, the text below it.
    QSet<int> rowsAbove;
    // Text boxes that end above the first rule are grouped by their rounded top, so each line
    // counts once however many words it has.
    for (const auto& box : pdf.boxes)
        if (box->boundingBox().bottom() < tops.first())
            rowsAbove.insert(qRound(box->boundingBox().top()));
    QCOMPARE(int(rowsAbove.size()), textRowsAbove);
#endif
}

void TestAppointmentQuoteTemplates::blankTextsAndHeaderSpace() {
    const CompanyInfo none = company({}, {}, {});
    // Height of a document built with no company details, taken from the builder without rendering
    // it.
    const auto height = [&](Document kind, const QString& text) {
        return build(kind, none, text).pageSizePt.height();
    };
    // Without company details the PDF still opens with 6 mm, the divider and 4 mm; the print
    // has none of it, nor the 2 mm under each line.
    const double pdfLine = height(Document::QuotePdf, QStringLiteral("x"));
    const double printLine = height(Document::QuotePrint, QStringLiteral("x"));
    // 12 mm is ≈ 34.02 pt, plus one point, giving ≈ 35.02 pt. The heights are compared within 1
    // pt.
    const double opening = mmToPt(6 + 4 + 2) + 1;
    QVERIFY2(qAbs(pdfLine - printLine - opening) <= 1.0, qPrintable(QString::number(pdfLine)));
    // Blanks are not an empty text: margins, opening and one 4 mm gap in the PDF, an empty
    // line in the print.
    QVERIFY(qAbs(height(Document::QuotePdf, QStringLiteral("  ")) - (mmToPt(3 + 3 + 10 + 4) + 1)) <=
            1.0);
    // In the print, a text of blanks takes one line, the same height as "x".
    QCOMPARE(height(Document::QuotePrint, QStringLiteral("  ")), printLine);
    // Every line of the print is one 9-point line: a blank line counts as one.
    const double threeLines = height(Document::QuotePrint, QStringLiteral("a\n\nb"));
    const double twoLines = height(Document::QuotePrint, QStringLiteral("a\nb"));
    QVERIFY(qAbs((threeLines - twoLines) - (twoLines - printLine)) <= 1.0);
#ifdef SELVANO_HAVE_POPPLER
    // Whitespace-only text counts as present, so neither quote document shows the empty-text
    // placeholder.
    for (Document kind : {Document::QuotePdf, Document::QuotePrint}) {
        Pdf pdf(build(kind, kFullCompany, QStringLiteral(" \n\t")).pdf);
        QVERIFY(pdf.ok());
        QVERIFY(!pdf.lines().contains(QStringLiteral("(içerik yok)")));
    }
#endif
}

void TestAppointmentQuoteTemplates::fontLoadingLog() {
    LogCapture capture;
    // Both quote builders write nothing to the log, while the appointment receipt logs two lines
    // starting with "✓ Roboto".
    buildQuotePdf(kFullCompany, QStringLiteral("TEKLİF"));
    buildQuotePrint(kFullCompany, QStringLiteral("TEKLİF"));
    QCOMPARE(capture.lines(), QStringList());
    buildAppointmentReceipt(kFullCompany, QStringLiteral("RANDEVU"));
    QCOMPARE(capture.startingWith(QStringLiteral("✓ Roboto")).size(), 2);
    // The quiet loading leaves the log as it found it.
    capture.clear();
    // Called directly, the font loader logs exactly one "✓ Roboto font" line into the emptied
    // capture.
    loadReceiptFont();
    QCOMPARE(capture.startingWith(QStringLiteral("✓ Roboto font")).size(), 1);
}

// QTEST_MAIN supplies main() for this test class. The .moc include holds the meta-object code that
// Q_OBJECT and the private slots need.
QTEST_MAIN(TestAppointmentQuoteTemplates)
#include "test_appointment_quote_templates.moc"
