#include "screens/pages/expenses/expense_document_preview.h"

#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace selvano {

namespace {

// Large enough for the box on any screen, small enough that a camera picture is not decoded
// at full size.
constexpr int kLongestRead = 1600;

QImage readFitted(const QString& path) {
    return readStoredPicture(path, [](QSize full) -> std::optional<QSize> {
        if (std::max(full.width(), full.height()) > kLongestRead)
            return full.scaled(kLongestRead, kLongestRead, Qt::KeepAspectRatio);
        return std::nullopt;
    });
}

} // namespace

ExpenseDocumentPreview::Kind ExpenseDocumentPreview::kindOf(const QString& path) {
    const QString lower = path.toLower();
    for (const char* ending : {".jpg", ".jpeg", ".png", ".gif", ".webp"})
        if (lower.endsWith(QLatin1String(ending)))
            return Kind::Image;
    return lower.endsWith(QLatin1String(".pdf")) ? Kind::Pdf : Kind::Other;
}

ExpenseDocumentPreview::ExpenseDocumentPreview(const QString& path, int height, QWidget* parent)
    : ClickableFrame(parent), m_path(path), m_kind(kindOf(path)) {
    setObjectName(QStringLiteral("documentPreview"));
    setFixedHeight(height);
    setCursor(Qt::PointingHandCursor);
    setToolTip(path);
    setStyleSheet(
        QStringLiteral("QFrame#documentPreview { border: 1px solid %1; "
                       "border-radius: 8px; background: %2; }")
            .arg(cssColor(QColor(scheme::kOutlineVariant)), cssColor(QColor(material::kGrey50))));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    switch (m_kind) {
    case Kind::Image:
        buildPicture();
        break;
    case Kind::Pdf:
        buildCaption(QStringLiteral("picture_as_pdf"), QColor(material::kRed),
                     QStringLiteral("PDF Belgesi"), QStringLiteral("Tıklayarak görüntüle"));
        break;
    case Kind::Other:
        buildCaption(QStringLiteral("insert_drive_file"), QColor(material::kBlue),
                     QStringLiteral("Belge"), QStringLiteral("Tıklayarak görüntüle"));
        break;
    }
}

void ExpenseDocumentPreview::buildPicture() {
    m_image = m_path.isEmpty() ? QImage() : readFitted(m_path);
    if (m_image.isNull()) {
        buildCaption(QStringLiteral("broken_image"), QColor(material::kGrey),
                     QStringLiteral("Fotoğraf yüklenemedi"), QString());
        return;
    }
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("documentPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_picture->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    layout()->addWidget(m_picture);
    fitPicture();
}

void ExpenseDocumentPreview::buildCaption(const QString& iconName, const QColor& color,
                                          const QString& title, const QString& hint) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addStretch(1);
    QLabel* icon = makeIconLabel(iconName, color, 64, this);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(icon->styleSheet() + QStringLiteral(" border: none;"));
    column->addWidget(icon);
    QLabel* name = makeTextLabel(this, title, QStringLiteral("documentTitle"), 14, true);
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet(QStringLiteral("border: none;"));
    column->addWidget(name);
    if (!hint.isEmpty()) {
        QLabel* tap = makeTextLabel(this, hint, QStringLiteral("documentHint"), 0);
        tap->setAlignment(Qt::AlignCenter);
        tap->setStyleSheet(QStringLiteral("color: #757575; border: none;"));
        column->addWidget(tap);
    }
    column->addStretch(1);
}

void ExpenseDocumentPreview::fitPicture() {
    if (!m_picture || m_image.isNull())
        return;
    const QSize room = contentsRect().marginsRemoved(layout()->contentsMargins()).size();
    if (room.isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(
        m_image.scaled(room * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(dpr);
    m_picture->setPixmap(pixmap);
}

void ExpenseDocumentPreview::resizeEvent(QResizeEvent* event) {
    ClickableFrame::resizeEvent(event);
    fitPicture();
}

} // namespace selvano
