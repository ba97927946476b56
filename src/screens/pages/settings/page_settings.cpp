/*
 * Builds the settings page: one scroll area whose column holds the company info card, the four
 * custom field editors interleaved with the category and personnel cards, a receipt and barcode
 * size section, and a backup section. The two size combos mirror the provider's company info, so
 * redrawSizes reselects them from stored values on every provider change, and each user choice
 * writes through the provider and then redraws. Backup, restore and reset each run inside guarded
 * with their own error prefix. Restore and reset first ask for confirmation and afterwards make
 * the company card take the stored values again.
 */
#include "screens/pages/settings/page_settings.h"

#include "platform/clock.h"
#include "platform/file_picker.h"
#include "platform/save_dialog.h"
#include "providers/app_provider.h"
#include "screens/pages/settings/company_info_settings.h"
#include "screens/pages/settings/custom_field_editor.h"
#include "screens/pages/settings/personnel_settings.h"
#include "screens/pages/settings/product_category_settings.h"
#include "services/backup_service.h"
#include "widgets/card.h"
#include "widgets/confirm_dialog.h"
#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvano {

namespace {

// A filled button with white text and a white icon that expands horizontally at a fixed height, so
// the three buttons added with stretch 1 share their row equally and never fall below 160 by 60.
QPushButton* makeDataButton(const QString& text, const QString& objectName, const QString& iconName,
                            const QColor& color, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setMinimumSize(160, 60);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    styleFilledButton(button, color, Qt::white, true);
    setMaterialIcon(button, iconName, Qt::white, 22);
    return button;
}

// Returns a layout with no parent; the caller adds it to another layout, which takes it over,
// while the label itself is parented to the given widget.
QVBoxLayout* labelledCombo(const QString& caption, QComboBox* combo, QWidget* parent) {
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* label = new QLabel(caption, parent);
    label->setStyleSheet(
        QStringLiteral("color: %1;").arg(cssColor(QColor(scheme::kOnSurfaceVariant))));
    column->addWidget(label);
    combo->setMinimumHeight(40);
    column->addWidget(combo);
    return column;
}

} // namespace

// The combo lists these entries in this order, so a combo index is an index into this list.
// redrawSizes matches the stored width by exact equality: 80.0 selects index 0, 58.0 selects index
// 1, and any other value falls back to index 0.
const QList<double>& receiptWidthChoices() {
    static const QList<double> widths = {80.0, 58.0};
    return widths;
}

// Combo entries in this order, each a caption plus width and height in millimetres. A stored size
// matches only when both dimensions agree; for example, 40 by 30 selects index 4, while 30 by 40
// matches nothing and shows index 0.
const QList<LabelSizePreset>& labelSizePresets() {
    static const QList<LabelSizePreset> presets = {
        {QStringLiteral("60×40"), 60, 40}, {QStringLiteral("50×30"), 50, 30},
        {QStringLiteral("40×40"), 40, 40}, {QStringLiteral("40×25"), 40, 25},
        {QStringLiteral("40×30"), 40, 30}, {QStringLiteral("80×50"), 80, 50},
    };
    return presets;
}

Settings::Settings(AppProvider& provider, QWidget* parent) : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("Settings"));
    auto* layout = flushLayout<QVBoxLayout>(this);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll);

    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("settingsContent"));
    // In place before it is filled: moved into the scroll area afterwards, every widget of
    // every section would work out its style sheet once more.
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(32);

    column->addWidget(
        makeTextLabel(content, QStringLiteral("Ayarlar"), QStringLiteral("pageTitle"), 18, true));

    // Kept as a member because restore and reset must refresh its fields afterwards; the other
    // cards are owned only through the content widget.
    m_company = new CompanyInfoSettings(m_provider, content);
    column->addWidget(m_company);
    // The order of these calls is the order of the sections on the page, with one editor per
    // custom form.
    column->addWidget(new CustomFieldEditor(m_provider, CustomForm::Service, content));
    column->addWidget(new ProductCategorySettings(m_provider, content));
    column->addWidget(new CustomFieldEditor(m_provider, CustomForm::Appointment, content));
    column->addWidget(new PersonnelSettings(m_provider, content));
    column->addWidget(new CustomFieldEditor(m_provider, CustomForm::Quote, content));
    column->addWidget(new CustomFieldEditor(m_provider, CustomForm::DeviceTransaction, content));
    column->addWidget(buildReceiptBarcodeSettingsSection());
    column->addWidget(buildBackupAndRestoreSection());
    column->addStretch(1);

    // Any provider change, including a restore or reset, reselects both combos; the direct call
    // that follows shows the stored sizes before any signal arrives.
    connect(&m_provider, &AppProvider::changed, this, [this] { redrawSizes(); });
    redrawSizes();
}

QWidget* Settings::buildReceiptBarcodeSettingsSection() {
    auto* section = new QWidget(this);
    section->setObjectName(QStringLiteral("receiptBarcodeSettings"));
    QVBoxLayout* body = buildSectionCard(section, QStringLiteral("Fiş ve Barkod Ayarları"),
                                         QStringLiteral("receipt"), QColor(material::kOrange));

    m_receiptWidthCombo = new QComboBox(section);
    m_receiptWidthCombo->setObjectName(QStringLiteral("receiptWidthCombo"));
    for (double width : receiptWidthChoices())
        m_receiptWidthCombo->addItem(QString::number(qRound(width)) + QStringLiteral(" mm"));
    m_labelSizeCombo = new QComboBox(section);
    m_labelSizeCombo->setObjectName(QStringLiteral("labelSizeCombo"));
    for (const LabelSizePreset& preset : labelSizePresets())
        m_labelSizeCombo->addItem(preset.label);

    auto* fields = new QVBoxLayout;
    fields->setSpacing(12);
    fields->addLayout(
        labelledCombo(QStringLiteral("Fiş Genişliği (mm)"), m_receiptWidthCombo, section));
    fields->addLayout(
        labelledCombo(QStringLiteral("Barkod Etiketi (mm)"), m_labelSizeCombo, section));
    body->addLayout(fields);

    // activated: only a choice of the user saves, not the page showing the stored size.
    connect(m_receiptWidthCombo, &QComboBox::activated, this,
            [this](int index) { chooseReceiptWidth(index); });
    connect(m_labelSizeCombo, &QComboBox::activated, this,
            [this](int index) { chooseLabelSize(index); });
    return section;
}

QWidget* Settings::buildBackupAndRestoreSection() {
    const QColor red(material::kRed);
    auto* section = new QWidget(this);
    section->setObjectName(QStringLiteral("dataSettings"));
    QVBoxLayout* body = buildSectionCard(section, QStringLiteral("Yedekleme ve Veri Yönetimi"),
                                         QStringLiteral("backup"), red);
    // Only if the frame that buildSectionCard makes is found under this name does it get the red
    // border; otherwise the card keeps its default style.
    if (auto* card = section->findChild<QFrame*>(QStringLiteral("sectionCard")))
        card->setStyleSheet(QStringLiteral("#sectionCard { background: white; border: 1px solid "
                                           "%1; border-radius: 12px; }")
                                .arg(cssColor(red)));

    auto* note = new QLabel(QStringLiteral("Verilerinizi yedekleyin, geri yükleyin veya "
                                           "sıfırlayın. Dikkat: Sıfırlama işlemi geri alınamaz!"),
                            section);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: grey;"));
    body->addWidget(note);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* backup = makeDataButton(QStringLiteral("Yedekleme İndir"), QStringLiteral("backupButton"),
                                  QStringLiteral("download"), QColor(material::kBlue), section);
    auto* restore =
        makeDataButton(QStringLiteral("Yedekleme Yükle"), QStringLiteral("restoreButton"),
                       QStringLiteral("upload"), QColor(material::kGreen), section);
    auto* reset = makeDataButton(QStringLiteral("Verileri Sıfırla"), QStringLiteral("resetButton"),
                                 QStringLiteral("delete_forever"), red, section);
    row->addWidget(backup, 1);
    row->addWidget(restore, 1);
    row->addWidget(reset, 1);
    body->addLayout(row);

    connect(backup, &QPushButton::clicked, this, [this] { createBackup(); });
    connect(restore, &QPushButton::clicked, this, [this] { restoreBackup(); });
    connect(reset, &QPushButton::clicked, this, [this] { resetAllData(); });
    return section;
}

// setCurrentIndex does not emit activated, so redrawing never triggers another save.
void Settings::redrawSizes() {
    const CompanyInfo& info = m_provider.companyInfo();
    // An unknown stored size shows the first entry; it stays stored until the user chooses.
    const qsizetype width = receiptWidthChoices().indexOf(info.receiptWidthMm);
    m_receiptWidthCombo->setCurrentIndex(width < 0 ? 0 : int(width));
    // Stays 0 when no preset matches both stored dimensions, so the first preset is shown while
    // the stored size stays unchanged.
    int label = 0;
    const QList<LabelSizePreset>& presets = labelSizePresets();
    for (int i = 0; i < presets.size(); ++i) {
        if (presets[i].widthMm == info.barcodeWidthMm &&
            presets[i].heightMm == info.barcodeHeightMm) {
            label = i;
            break;
        }
    }
    m_labelSizeCombo->setCurrentIndex(label);
}

void Settings::chooseReceiptWidth(int index) {
    // An index outside the list is ignored and nothing is saved.
    if (index < 0 || index >= receiptWidthChoices().size())
        return;
    // Only the width changes; copyWith keeps every other stored company value.
    const double width = receiptWidthChoices()[index];
    // A failed save is logged and not shown; the choice goes back to the stored width.
    guardedSilent([&] {
        m_provider.updateStoredCompanyInfo(
            [&](const CompanyInfo& stored) { return stored.copyWith({.receiptWidthMm = width}); });
    });
    redrawSizes();
}

void Settings::chooseLabelSize(int index) {
    const QList<LabelSizePreset>& presets = labelSizePresets();
    // Unlike the receipt width, an out-of-range index is not ignored: it saves the first preset,
    // 60 by 40.
    const LabelSizePreset& preset = presets.value(index, presets.first());
    // Both dimensions go into one update, so the stored width and height always come from the same
    // preset.
    guardedSilent([&] {
        m_provider.updateStoredCompanyInfo([&](const CompanyInfo& stored) {
            return stored.copyWith(
                {.barcodeWidthMm = preset.widthMm, .barcodeHeightMm = preset.heightMm});
        });
    });
    // Reselects the combo from whatever is stored, whether or not the save succeeded.
    redrawSizes();
}

void Settings::createBackup() {
    guarded(this, QStringLiteral("Yedekleme oluşturulurken hata: "), [&] {
        SaveRequest request;
        request.title = QStringLiteral("Yedekleme Dosyasını Kaydet");
        request.suggestedName = BackupService::suggestedBackupFileName(appClock().now());
        request.extensions = {QStringLiteral("zip")};
        // The dialog writes nothing itself: the backup is written to the chosen path below.
        const std::optional<QString> path = saveDialog().save(request);
        // A dismissed dialog and an empty path are both treated as a cancel and shown in orange;
        // nothing is written.
        if (!path || path->isEmpty()) {
            showMessage(this, QStringLiteral("Yedekleme iptal edildi"), QColor(material::kOrange));
            return;
        }
        // The string the provider returns is appended to the success message on its own line.
        const QString written = m_provider.createBackup(*path);
        showMessage(this, QStringLiteral("Yedekleme başarıyla oluşturuldu!\n") + written,
                    QColor(material::kGreen), 5000);
    });
}

void Settings::restoreBackup() {
    guarded(this, QStringLiteral("Yedekleme geri yüklenirken hata: "), [&] {
        // Limited to zip files; if no file is picked, the method returns without any message,
        // unlike a cancelled backup.
        const std::optional<QString> path = pickOneFile(FileKind::Any, {QStringLiteral("zip")});
        if (!path)
            return;
        ConfirmOptions question;
        question.title = QStringLiteral("Yedeklemeyi Geri Yükle");
        question.message = QStringLiteral("Mevcut verileriniz yedekleme dosyasındaki verilerle "
                                          "değiştirilecek. Devam etmek istediğinize emin misiniz?");
        question.confirmText = QStringLiteral("Geri Yükle");
        question.confirmColor = QColor(material::kBlue);
        // Declining leaves all data untouched and shows nothing.
        if (!confirm(this, question))
            return;
        // If the restore fails, the lines below are skipped, so the company fields keep their
        // values and no success message appears.
        m_provider.restoreBackup(*path);
        // The fields held the replaced data; a later save must not write it back.
        m_company->takeStoredValues();
        showMessage(this, QStringLiteral("Yedekleme başarıyla geri yüklendi!"),
                    QColor(material::kGreen));
    });
}

// Two confirmations are needed, an orange one and then a bold red final warning; declining either
// returns without any message.
void Settings::resetAllData() {
    guarded(this, QStringLiteral("Veriler sıfırlanırken hata: "), [&] {
        ConfirmOptions first;
        first.title = QStringLiteral("Verileri Sıfırla");
        first.message = QStringLiteral("Sıfırlamayı onaylıyor musunuz?");
        first.confirmText = QStringLiteral("Onayla");
        first.confirmColor = QColor(material::kOrange);
        if (!confirm(this, first))
            return;
        ConfirmOptions last;
        last.title = QStringLiteral("⚠️ SON UYARI ⚠️");
        last.message = QStringLiteral("TÜM BİLGİLERİNİZ KALICI OLARAK SİLİNECEK!\n\n"
                                      "Bu işlem geri alınamaz. Müşteri bilgileri, fotoğraflar, "
                                      "veritabanı ve tüm dosyalar silinecek.\n\n"
                                      "Devam etmek istediğinize emin misiniz?");
        last.messageColor = QColor(material::kRed);
        last.messageBold = true;
        last.confirmText = QStringLiteral("SİL");
        last.confirmColor = QColor(material::kRed);
        last.confirmBold = true;
        if (!confirm(this, last))
            return;
        // As with a restore, the company card is refreshed only after the reset succeeds, so its
        // fields do not keep the erased values.
        m_provider.resetAllData();
        m_company->takeStoredValues();
        showMessage(this, QStringLiteral("Tüm veriler başarıyla sıfırlandı."),
                    QColor(material::kRed), 3000);
    });
}

} // namespace selvano
