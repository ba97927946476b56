#include "services/trade_receipt.h"

#include "database/app_database.h"
#include "services/message_templates.h"

#include <QImageReader>

#include <cmath>

namespace selvano {

namespace {

const QString kPhoto1 = QStringLiteral("{fotograf1}");
const QString kPhoto2 = QStringLiteral("{fotograf2}");

// Pictures are kept at no more than 300 dpi of their box: a camera photo at full size would
// make a receipt of many megabytes for a few centimetres of paper.
constexpr double kPictureDpi = 300.0;

QImage readPicture(const QString& path, const QSizeF& boxPt) {
    const QString file = AppDatabase::instance().locateStoredFile(path);
    if (file.isEmpty())
        return {}; // no stored file to read (Qt warns on an empty name)
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()) {
        const QSizeF limit = boxPt * (kPictureDpi / 72.0);
        const QSize fitted = size.scaled(QSize(std::max(1, int(std::ceil(limit.width()))),
                                               std::max(1, int(std::ceil(limit.height())))),
                                         Qt::KeepAspectRatio);
        if (fitted.width() < size.width())
            reader.setScaledSize(fitted);
    }
    return reader.read(); // null when unreadable or not a picture
}

} // namespace

ReceiptCompanyHeader deviceReceiptHeader() {
    ReceiptCompanyHeader h;
    h.namePt = 18;
    h.detailPt = 12;
    h.detailGapPt = 6;
    h.gapAfterPt = 16;
    h.gapBelowDividerPt = 16;
    return h;
}

ReceiptTemplateLine deviceReceiptLines() {
    ReceiptTemplateLine l;
    l.trim = true;
    l.emptyGapPt = 6;
    l.headingMaxLength = 80;
    l.headingPt = 13;
    l.bodyPt = 12;
    l.belowPt = 4;
    l.wrap = true;
    return l;
}

ReceiptDocument buildDeviceTransactionReceipt(const CompanyInfo& company,
                                              const QString& receiptTemplate,
                                              const DeviceTransaction& transaction,
                                              const QList<FormFieldDefinition>& fields) {
    const bool namesPhoto1 = receiptTemplate.contains(kPhoto1);
    const bool namesPhoto2 = receiptTemplate.contains(kPhoto2);
    QString text = receiptTemplate;
    text.remove(kPhoto1);
    text.remove(kPhoto2);
    const QString filled = deviceTransactionTokenTable().fill(text, transaction, fields);

    const ReceiptFont regular = loadReceiptFont();
    const ReceiptFont bold = loadReceiptBoldFont();
    const RollReceiptFormat format = RollReceiptFormat::forCompany(company);

    const double pictureWidth = mmToPt(format.widthMm - 8);
    const QSizeF box(pictureWidth, 0.7 * pictureWidth);
    QList<ReceiptPicture> pictures;
    if (pictureWidth > 0) {
        if (namesPhoto1 && !transaction.photos.isEmpty())
            pictures.append({readPicture(transaction.photos[0], box), 12});
        if (namesPhoto2 && transaction.photos.size() >= 2)
            pictures.append({readPicture(transaction.photos[1], box), 8});
    }
    pictures.removeIf([](const ReceiptPicture& p) { return p.image.isNull(); });

    RollReceiptBuilder builder(format, regular, bold);
    builder.addCompanyHeader(company, deviceReceiptHeader());
    builder.addTemplateText(filled, deviceReceiptLines());
    if (!pictures.isEmpty())
        builder.addPictures(pictures, box, 12, 12);
    return builder.build();
}

} // namespace selvano
