#include "screens/pages/settings/company_info_settings.h"

#include "platform/file_picker.h"
#include "providers/app_provider.h"
#include "widgets/card.h"
#include "widgets/flush_layout.h"
#include "widgets/icons.h"
#include "widgets/message_bar.h"
#include "widgets/multi_line_input.h"
#include "widgets/page_action.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano {

namespace {

constexpr int kLogoSize = 80;

// The picture scaled to fill the square, cropped to it and given rounded corners; nothing
// when the file cannot be read as a picture. From the shared cache, which decodes a logo
// stored anew under the same name again.
std::optional<QPixmap> logoPixmap(const QString& path, qreal dpr) {
    const QImage square = storedPictureFilling(path, (QSizeF(kLogoSize, kLogoSize) * dpr).toSize());
    if (square.isNull())
        return std::nullopt;
    QPixmap rounded(square.size());
    rounded.setDevicePixelRatio(dpr);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, kLogoSize, kLogoSize), 8, 8);
    painter.setClipPath(clip);
    painter.drawImage(QRectF(0, 0, kLogoSize, kLogoSize), square);
    return rounded;
}

QLabel* makeCaption(const QString& text, QWidget* parent) {
    auto* caption = new QLabel(text, parent);
    caption->setStyleSheet(
        QStringLiteral("color: %1;").arg(cssColor(QColor(scheme::kOnSurfaceVariant))));
    return caption;
}

QLineEdit* makeLineEdit(const QString& objectName, const QString& iconName, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->addAction(materialIcon(iconName, QColor(scheme::kOnSurfaceVariant), 20),
                    QLineEdit::LeadingPosition);
    edit->setMinimumHeight(40);
    return edit;
}

// A caption above its field.
QVBoxLayout* labelled(const QString& caption, QWidget* field, QWidget* parent) {
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(makeCaption(caption, parent));
    column->addWidget(field);
    return column;
}

} // namespace

CompanyInfoSettings::CompanyInfoSettings(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("companyInfoSettings"));

    // The same card as the other sections, but with its title in the body.
    QFrame* card = makeCard(this, QStringLiteral("companyCard"), sectionCardStyle());
    auto* outer = flushLayout<QVBoxLayout>(this);
    outer->addWidget(card);

    auto* body = new QVBoxLayout(card);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(12);

    auto* title = new QLabel(QStringLiteral("Şirket Bilgileri"), card);
    title->setObjectName(QStringLiteral("companyTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::Medium);
    title->setFont(titleFont);
    body->addWidget(title);
    m_readFailure = addReadFailureNote(body, card);

    m_nameEdit = makeLineEdit(QStringLiteral("companyNameEdit"), QStringLiteral("business"), card);
    body->addLayout(labelled(QStringLiteral("Şirket Adı"), m_nameEdit, card));
    m_nameError = new QLabel(QStringLiteral("Şirket adı gerekli"), card);
    m_nameError->setObjectName(QStringLiteral("companyNameError"));
    m_nameError->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor(scheme::kError))));
    m_nameError->hide();
    body->addWidget(m_nameError);

    body->addWidget(makeCaption(QStringLiteral("Logo"), card));
    auto* logoRow = new QHBoxLayout;
    logoRow->setSpacing(12);
    m_logoPreview = new QPushButton(card);
    m_logoPreview->setObjectName(QStringLiteral("logoPreview"));
    m_logoPreview->setIconSize(QSize(kLogoSize, kLogoSize));
    m_logoPreview->setCursor(Qt::PointingHandCursor);
    // The square is part of the style: the row would squash it to the buttons' height.
    m_logoPreview->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: "
                                                "1px solid %1; border-radius: 8px; %2}")
                                     .arg(cssColor(QColor(material::kGrey300)),
                                          fixedSizeCss(kLogoSize + 2, kLogoSize + 2, 1)));
    m_logoPreview->setFixedSize(kLogoSize + 2, kLogoSize + 2);
    m_logoPlaceholder = new QLabel(card);
    m_logoPlaceholder->setObjectName(QStringLiteral("logoPlaceholder"));
    m_logoPlaceholder->setFixedSize(kLogoSize, kLogoSize);
    m_logoPlaceholder->setAlignment(Qt::AlignCenter);
    m_logoPlaceholder->setPixmap(
        materialPixmap(QStringLiteral("image"), QColor(material::kGrey), 40, devicePixelRatioF()));
    m_logoPlaceholder->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;")
                                         .arg(cssColor(QColor(material::kGrey200))));
    auto* addLogo = new QPushButton(QStringLiteral("Logo Ekle"), card);
    addLogo->setObjectName(QStringLiteral("logoAddButton"));
    styleFilledButton(addLogo, QColor(material::kBlue));
    setMaterialIcon(addLogo, QStringLiteral("upload"), Qt::white, 18);
    m_logoRemove = new QPushButton(QStringLiteral("Sil"), card);
    m_logoRemove->setObjectName(QStringLiteral("logoRemoveButton"));
    styleFilledButton(m_logoRemove, QColor(material::kRed));
    setMaterialIcon(m_logoRemove, QStringLiteral("delete"), Qt::white, 18);
    logoRow->addWidget(m_logoPreview);
    logoRow->addWidget(m_logoPlaceholder);
    logoRow->addWidget(addLogo);
    logoRow->addWidget(m_logoRemove);
    logoRow->addStretch();
    body->addLayout(logoRow);

    auto* contactRow = new QHBoxLayout;
    contactRow->setSpacing(12);
    m_phoneEdit = makeLineEdit(QStringLiteral("companyPhoneEdit"), QStringLiteral("phone"), card);
    m_taxInfoEdit =
        makeLineEdit(QStringLiteral("companyTaxInfoEdit"), QStringLiteral("receipt"), card);
    contactRow->addLayout(labelled(QStringLiteral("Telefon"), m_phoneEdit, card), 1);
    contactRow->addLayout(labelled(QStringLiteral("Vergi No"), m_taxInfoEdit, card), 1);
    body->addLayout(contactRow);

    m_addressEdit = new MultiLineInput(card);
    m_addressEdit->setObjectName(QStringLiteral("companyAddressEdit"));
    m_addressEdit->setTabChangesFocus(true);
    m_addressEdit->setFixedHeight(m_addressEdit->fontMetrics().lineSpacing() * 2 + 20);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(
        makeIconLabel(QStringLiteral("location_on"), QColor(scheme::kOnSurfaceVariant), 20, card),
        0, Qt::AlignTop);
    addressRow->addWidget(m_addressEdit, 1);
    auto* addressColumn = new QVBoxLayout;
    addressColumn->setSpacing(4);
    addressColumn->addWidget(makeCaption(QStringLiteral("Adres"), card));
    addressColumn->addLayout(addressRow);
    body->addLayout(addressColumn);

    body->addWidget(m_cutInputs.makeNote(card, QStringLiteral("companyLongTextNote"),
                                         {{m_nameEdit, QStringLiteral("Şirket Adı")},
                                          {m_phoneEdit, QStringLiteral("Telefon")},
                                          {m_taxInfoEdit, QStringLiteral("Vergi No")},
                                          {m_addressEdit, QStringLiteral("Adres")}}));

    auto* saveButton = new QPushButton(QStringLiteral("Şirket Bilgilerini Kaydet"), card);
    saveButton->setObjectName(QStringLiteral("companySaveButton"));
    saveButton->setMinimumSize(160, 50);
    styleFilledButton(saveButton, QColor(material::kBlue), Qt::white, true);
    QFont saveFont = saveButton->font();
    saveFont.setPixelSize(16);
    saveFont.setBold(true);
    saveButton->setFont(saveFont);
    setMaterialIcon(saveButton, QStringLiteral("save"), Qt::white, 20);
    body->addWidget(saveButton);

    connect(m_logoPreview, &QPushButton::clicked, this, [this] { selectLogo(); });
    connect(addLogo, &QPushButton::clicked, this, [this] { selectLogo(); });
    connect(m_logoRemove, &QPushButton::clicked, this, [this] { removeLogo(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(&m_provider, &AppProvider::changed, this, [this] { onProviderChanged(); });

    takeStoredValues();
}

void CompanyInfoSettings::takeStoredValues() {
    m_shown = m_provider.companyInfo();
    m_cutInputs.fill(m_nameEdit, m_shown.name);
    m_cutInputs.fill(m_phoneEdit, m_shown.phone);
    m_cutInputs.fill(m_taxInfoEdit, m_shown.taxInfo);
    m_cutInputs.fill(m_addressEdit, m_shown.address);
    m_nameError->hide();
    m_selectedLogoPath = m_shown.logo;
    redrawLogo();
    showReadFailureNote(m_readFailure,
                        m_provider.settingsReadFailure(AppProvider::SettingsList::CompanyInfo));
}

void CompanyInfoSettings::onProviderChanged() {
    const CompanyInfo& stored = m_provider.companyInfo();
    if (stored.name != m_shown.name)
        m_cutInputs.fill(m_nameEdit, stored.name);
    if (stored.phone != m_shown.phone)
        m_cutInputs.fill(m_phoneEdit, stored.phone);
    if (stored.taxInfo != m_shown.taxInfo)
        m_cutInputs.fill(m_taxInfoEdit, stored.taxInfo);
    if (stored.address != m_shown.address)
        m_cutInputs.fill(m_addressEdit, stored.address);
    if (stored.logo != m_shown.logo)
        m_selectedLogoPath = stored.logo;
    m_shown = stored;
    redrawLogo();
    showReadFailureNote(m_readFailure,
                        m_provider.settingsReadFailure(AppProvider::SettingsList::CompanyInfo));
}

void CompanyInfoSettings::redrawLogo() {
    const bool hasLogo = m_selectedLogoPath && !m_selectedLogoPath->isEmpty();
    m_logoPreview->setVisible(hasLogo);
    m_logoPlaceholder->setVisible(!hasLogo);
    m_logoRemove->setVisible(hasLogo);
    if (!hasLogo) {
        m_logoPreview->setIcon(QIcon());
        return;
    }
    const std::optional<QPixmap> picture =
        logoPixmap(*m_selectedLogoPath, m_logoPreview->devicePixelRatioF());
    m_logoPreview->setProperty("readable", picture.has_value());
    m_logoPreview->setIcon(
        picture ? QIcon(*picture)
                : materialIcon(QStringLiteral("hide_image"), QColor(material::kGrey), 40));
}

bool CompanyInfoSettings::validate() {
    // Blanks count as a name; only an empty field is refused.
    const bool ok = !m_nameEdit->text().isEmpty();
    m_nameError->setVisible(!ok);
    return ok;
}

void CompanyInfoSettings::save() {
    if (!validate())
        return;
    CompanyInfoChanges changes;
    changes.name = m_cutInputs.typed(m_nameEdit);
    changes.logo = m_selectedLogoPath; // none keeps the stored logo
    changes.address = m_cutInputs.typed(m_addressEdit);
    changes.phone = m_cutInputs.typed(m_phoneEdit);
    changes.taxInfo = m_cutInputs.typed(m_taxInfoEdit);
    if (guardedOk(this, QStringLiteral("Şirket bilgileri kaydedilirken hata oluştu: "), [&] {
            m_provider.updateStoredCompanyInfo(
                [&](const CompanyInfo& stored) { return stored.copyWith(changes); });
        }))
        showMessage(this, QStringLiteral("Şirket bilgileri kaydedildi"));
}

void CompanyInfoSettings::selectLogo() {
    QPointer<CompanyInfoSettings> alive(this);
    guarded(this, QStringLiteral("Logo seçilirken hata oluştu: "), [&] {
        const std::optional<QString> picked = pickOneFile(FileKind::Image);
        if (!alive || !picked || !QFileInfo(*picked).isFile())
            return;
        // Copied only once the stored row could be read, so a refused store leaves the old
        // logo file as it was. Only the logo changes: typed texts are not part of this store.
        QString logo;
        std::optional<QString> previous;
        m_provider.updateStoredCompanyInfo([&](const CompanyInfo& stored) {
            previous = stored.logo;
            logo = m_provider.saveCompanyLogoFile(*picked);
            return stored.copyWith({.logo = logo});
        });
        m_selectedLogoPath = logo;
        redrawLogo(); // the file may have been replaced under the same path
        // A logo in a file of its own leaves the old one, which goes unless a row names it.
        if (previous && !previous->isEmpty() && *previous != logo)
            guardedSilent([&] { m_provider.deleteStoredFile(*previous); });
        showMessage(this, QStringLiteral("Logo kaydedildi."));
    });
}

void CompanyInfoSettings::removeLogo() {
    const std::optional<QString> removed = m_selectedLogoPath;
    if (!removed || removed->isEmpty())
        return;
    m_selectedLogoPath = QString();
    redrawLogo();
    // The file goes only once no stored path points at it any more; a failed store keeps
    // both the stored path and its file, and the card shows the logo again.
    const bool stored = guardedSilent([&] {
        m_provider.updateStoredCompanyInfo(
            [](const CompanyInfo& current) { return current.copyWith({.logo = QString()}); });
    });
    if (!stored) {
        m_selectedLogoPath = removed;
        redrawLogo();
        return;
    }
    guardedSilent([&] { m_provider.deleteStoredFile(*removed); });
    showMessage(this, QStringLiteral("Logo silindi."));
}

} // namespace selvano
