#include "screens/pages/settings/personnel_settings.h"

#include "platform/clock.h"
#include "platform/date_time_picker.h"
#include "platform/file_picker.h"
#include "providers/app_provider.h"
#include "utils/date_text.h"
#include "widgets/card.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_opening.h"
#include "widgets/flow_layout.h"
#include "widgets/flush_layout.h"
#include "widgets/icons.h"
#include "widgets/long_text.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvano {

namespace {

const QDate kFirstStaffDate(2000, 1, 1);
const QDate kLastStaffDate(2100, 1, 1);

std::optional<QString> trimmedOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QString dateText(const std::optional<QDate>& date) {
    return date ? formatDay(*date) : QStringLiteral("Seçiniz");
}

std::optional<QDateTime> atMidnight(const std::optional<QDate>& date) {
    if (!date)
        return std::nullopt;
    return QDateTime(*date, QTime(0, 0));
}

std::optional<QDate> dayOf(const std::optional<QDateTime>& dateTime) {
    if (!dateTime)
        return std::nullopt;
    return dateTime->date();
}

// Opens at the field's date, or today when it has none; nothing when cancelled.
std::optional<QDate> pickStaffDate(const std::optional<QDate>& current) {
    const QDate initial = current ? *current : appClock().now().date();
    return dateTimePicker().pickDate(initial, kFirstStaffDate, kLastStaffDate);
}

// An image file the user picked, if one exists at the chosen path.
std::optional<QString> pickExistingImage() {
    const auto path = pickOneFile(FileKind::Image);
    if (!path || !QFileInfo(*path).isFile())
        return std::nullopt;
    return path;
}

QLabel* makeCheckMark(QWidget* parent, const QString& objectName) {
    QLabel* check =
        makeIconLabel(QStringLiteral("check_circle"), QColor(material::kGreen), 24, parent);
    check->setObjectName(objectName);
    return check;
}

// A caption over a button that shows the date or "Seçiniz".
QWidget* makeDateField(const QString& caption, QPushButton* button, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = flushLayout<QVBoxLayout>(box, 4);
    layout->addWidget(new QLabel(caption, box));
    setMaterialIcon(button, QStringLiteral("calendar_today"), QColor(scheme::kPrimary), 18);
    button->setAutoDefault(false);
    layout->addWidget(button);
    return box;
}

// Drawn from the shared cache: the cards are made again at every change of the state.
QPixmap avatarPixmap(const std::optional<QString>& photoPath, qreal dpr) {
    constexpr int kSize = 28;
    const QImage photo =
        storedPictureFilling(photoPath.value_or(QString()), (QSizeF(kSize, kSize) * dpr).toSize());
    if (photo.isNull())
        return materialPixmap(QStringLiteral("person"), QColor(scheme::kOnSurfaceVariant), kSize);
    QPixmap round(photo.size());
    round.setDevicePixelRatio(dpr);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(0, 0, kSize, kSize);
    painter.setClipPath(circle);
    painter.drawImage(QRectF(0, 0, kSize, kSize), photo);
    return round;
}

} // namespace

QString personnelPhotoFileName(const QString& staffId) {
    QString safe;
    safe.reserve(staffId.size());
    for (const QChar c : staffId) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        safe.append(plain ? c : QChar(u'_'));
    }
    return QStringLiteral("personnel_") + safe;
}

// ---------------------------------------------------------------------------------------------

StaffDates::StaffDates(QWidget* parent, const QString& prefix, std::optional<QDate> start,
                       std::optional<QDate> end, bool hasLeft)
    : QObject(parent), m_start(start), m_end(end) {
    m_startButton = new QPushButton(parent);
    m_startButton->setObjectName(prefix + QStringLiteral("StartDateButton"));
    m_startField = makeDateField(QStringLiteral("İşe Başlama Tarihi"), m_startButton, parent);
    m_hasLeftSwitch = new QCheckBox(QStringLiteral("İşi bırakmış"), parent);
    m_hasLeftSwitch->setObjectName(prefix + QStringLiteral("HasLeftSwitch"));
    m_hasLeftSwitch->setChecked(hasLeft);
    m_endButton = new QPushButton(parent);
    m_endButton->setObjectName(prefix + QStringLiteral("EndDateButton"));
    m_endField = makeDateField(QStringLiteral("İşten Çıkış Tarihi"), m_endButton, parent);

    connect(m_startButton, &QPushButton::clicked, this, [this] { pick(true); });
    connect(m_endButton, &QPushButton::clicked, this, [this] { pick(false); });
    connect(m_hasLeftSwitch, &QCheckBox::toggled, this, [this](bool on) {
        // Switching back to active forgets the leaving day chosen so far.
        if (!on)
            m_end.reset();
        redraw();
    });
    redraw();
}

bool StaffDates::complete() const {
    return !m_hasLeftSwitch->isChecked() || m_end.has_value();
}

void StaffDates::writeTo(Personnel& person) const {
    const bool hasLeft = m_hasLeftSwitch->isChecked();
    person.startDate = atMidnight(m_start);
    person.endDate = hasLeft ? atMidnight(m_end) : std::nullopt;
    person.isActive = !hasLeft;
}

void StaffDates::clear() {
    m_start.reset();
    m_end.reset();
    {
        const QSignalBlocker blocker(m_hasLeftSwitch);
        m_hasLeftSwitch->setChecked(false);
    }
    redraw();
}

void StaffDates::pick(bool startDay) {
    guardedSilent([&] {
        auto& day = startDay ? m_start : m_end;
        if (const auto picked = pickStaffDate(day)) {
            day = *picked;
            redraw();
        }
    });
}

void StaffDates::redraw() {
    m_startButton->setText(dateText(m_start));
    m_endButton->setText(dateText(m_end));
    m_endField->setVisible(m_hasLeftSwitch->isChecked());
}

// ---------------------------------------------------------------------------------------------

PersonnelSettings::PersonnelSettings(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("personnelSettings"));
    QVBoxLayout* body = buildSectionCard(this, QStringLiteral("Personel Listesi"),
                                         QStringLiteral("people"), QColor(material::kIndigo));

    auto* heading = new QLabel(QStringLiteral("Personel Listesi"), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPixelSize(16);
    heading->setFont(headingFont);
    body->addWidget(heading);

    auto* photoRow = new QHBoxLayout;
    auto* photoButton = new QPushButton(QStringLiteral("Fotoğraf Ekle"), this);
    photoButton->setObjectName(QStringLiteral("personnelPhotoButton"));
    setMaterialIcon(photoButton, QStringLiteral("photo"), QColor(scheme::kPrimary), 18);
    m_photoCheck = makeCheckMark(this, QStringLiteral("personnelPhotoCheck"));
    photoRow->addWidget(photoButton);
    photoRow->addWidget(m_photoCheck);
    photoRow->addStretch();
    body->addLayout(photoRow);

    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("personnelNameEdit"));
    m_nameEdit->setPlaceholderText(QStringLiteral("Personel Adı *"));
    body->addWidget(m_nameEdit);

    auto* contactRow = new QHBoxLayout;
    m_phoneEdit = new QLineEdit(this);
    m_phoneEdit->setObjectName(QStringLiteral("personnelPhoneEdit"));
    m_phoneEdit->setPlaceholderText(QStringLiteral("Telefon"));
    m_titleEdit = new QLineEdit(this);
    m_titleEdit->setObjectName(QStringLiteral("personnelTitleEdit"));
    m_titleEdit->setPlaceholderText(QStringLiteral("Ünvan"));
    contactRow->addWidget(m_phoneEdit);
    contactRow->addWidget(m_titleEdit);
    body->addLayout(contactRow);

    auto* dateRow = new QHBoxLayout;
    m_dates = new StaffDates(this, QStringLiteral("personnel"));
    dateRow->addWidget(m_dates->startField());
    dateRow->addWidget(m_dates->hasLeftSwitch());
    body->addLayout(dateRow);
    body->addWidget(m_dates->endField());

    auto* addRow = new QHBoxLayout;
    addRow->addStretch();
    auto* addButton = new QPushButton(QStringLiteral("Ekle"), this);
    addButton->setObjectName(QStringLiteral("personnelAddButton"));
    addButton->setMinimumSize(140, 44);
    styleFilledButton(addButton, QColor(material::kBlue));
    addRow->addWidget(addButton);
    body->addLayout(addRow);

    m_emptyLabel = new QLabel(QStringLiteral("Henüz personel eklenmedi."), this);
    m_emptyLabel->setObjectName(QStringLiteral("personnelEmptyLabel"));
    m_emptyLabel->setStyleSheet(QStringLiteral("color: grey;"));
    body->addWidget(m_emptyLabel);
    m_listHost = new QWidget(this);
    m_listHost->setObjectName(QStringLiteral("personnelList"));
    m_list = new FlowLayout(m_listHost, 12, 12);
    m_list->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_listHost);

    connect(photoButton, &QPushButton::clicked, this, [this] { pickPhoto(); });
    connect(addButton, &QPushButton::clicked, this, [this] { addPersonnel(); });
    connect(&m_provider, &AppProvider::changed, this, [this] { redrawList(); });

    redrawAddForm();
    redrawList();
}

void PersonnelSettings::redrawAddForm() {
    m_photoCheck->setVisible(m_newPhotoPath.has_value());
}

void PersonnelSettings::redrawList() {
    // Card buttons reach their handlers through queued calls, so a card may go here even
    // while its own button started the change.
    m_list->clear();
    const auto& staff = m_provider.personnel();
    for (const auto& person : staff)
        m_list->addWidget(makeStaffCard(person));
    m_emptyLabel->setVisible(staff.isEmpty());
    m_listHost->setVisible(!staff.isEmpty());
}

QWidget* PersonnelSettings::makeStaffCard(const Personnel& person) {
    auto* card = new QFrame(m_listHost);
    card->setObjectName(QStringLiteral("personnelCard_") + person.id);
    const QColor ground = person.isActive ? QColor(0xE3, 0xF2, 0xFD) : QColor(material::kGrey200);
    card->setStyleSheet(
        QStringLiteral("#%1 { background: %2; border: 1px solid %3; "
                       "border-radius: 8px; }")
            .arg(card->objectName(), cssColor(ground), cssColor(QColor(material::kBlue))));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(8, 6, 6, 6);

    auto* avatar = new QLabel(card);
    avatar->setObjectName(QStringLiteral("personnelAvatar"));
    avatar->setPixmap(avatarPixmap(person.photoPath, card->devicePixelRatioF()));
    avatar->setFixedSize(28, 28);
    row->addWidget(avatar);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    // Stored texts may be of any length: a label of a megabyte takes seconds to lay out.
    auto* name = new QLabel(shownPart(person.name), card);
    name->setObjectName(QStringLiteral("personnelName"));
    name->setTextFormat(Qt::PlainText);
    name->setToolTip(cutTextTooltip(person.name));
    texts->addWidget(name);
    if (person.title && !person.title->isEmpty()) {
        auto* title = new QLabel(shownPart(*person.title), card);
        title->setObjectName(QStringLiteral("personnelTitle"));
        title->setTextFormat(Qt::PlainText);
        title->setToolTip(cutTextTooltip(*person.title));
        title->setStyleSheet(QStringLiteral("color: grey; font-size: 11px;"));
        texts->addWidget(title);
    }
    if (!person.isActive && person.endDate) {
        auto* left = new QLabel(QStringLiteral("Çıkış: ") + formatDay(*person.endDate), card);
        left->setObjectName(QStringLiteral("personnelEndDate"));
        left->setStyleSheet(
            QStringLiteral("color: %1; font-size: 11px;").arg(cssColor(QColor(material::kRed))));
        texts->addWidget(left);
    }
    row->addLayout(texts);

    auto* edit = makeIconButton(card, QStringLiteral("personnelEditButton"), QStringLiteral("edit"),
                                QColor(scheme::kOnSurfaceVariant), 18, QStringLiteral("Düzenle"));
    auto* remove =
        makeIconButton(card, QStringLiteral("personnelDeleteButton"), QStringLiteral("close"),
                       QColor(material::kBlue), 16, QStringLiteral("Sil"));
    row->addWidget(edit);
    row->addWidget(remove);

    connect(
        edit, &QToolButton::clicked, this, [this, person] { editPersonnel(person); },
        Qt::QueuedConnection);
    connect(
        remove, &QToolButton::clicked, this, [this, person] { deletePersonnel(person); },
        Qt::QueuedConnection);
    return card;
}

void PersonnelSettings::pickPhoto() {
    guarded(this, QStringLiteral("Personel fotoğrafı seçilemedi: "), [this] {
        const auto source = pickExistingImage();
        if (!source)
            return;
        const QString fileName =
            QStringLiteral("personnel_") + QString::number(appClock().now().toMSecsSinceEpoch());
        m_newPhotoPath = m_provider.saveImageFile(*source, fileName);
        redrawAddForm();
    });
}

void PersonnelSettings::addPersonnel() {
    const QString name = m_nameEdit->text().trimmed();
    if (name.isEmpty()) {
        showMessage(this, QStringLiteral("Personel adı zorunludur."));
        return;
    }
    if (!m_dates->complete()) {
        showMessage(this, QStringLiteral("İşten çıkış tarihi giriniz."));
        return;
    }
    Personnel person;
    person.id = newRecordId();
    person.name = name;
    person.phone = trimmedOrNone(m_phoneEdit->text());
    person.title = trimmedOrNone(m_titleEdit->text());
    person.photoPath = m_newPhotoPath;
    m_dates->writeTo(person);

    if (!guardedOk(this, QStringLiteral("Personel eklenemedi: "),
                   [&] { m_provider.addPersonnel(person); }))
        return;
    m_nameEdit->clear();
    m_phoneEdit->clear();
    m_titleEdit->clear();
    m_newPhotoPath.reset();
    m_dates->clear();
    redrawAddForm();
    showMessage(this, QStringLiteral("Personel eklendi"));
}

void PersonnelSettings::editPersonnel(const Personnel& person) {
    // Owned by the section, so a section that goes away takes the dialog along.
    openWindowModal(new PersonnelEditDialog(m_provider, person, this));
}

void PersonnelSettings::deletePersonnel(const Personnel& person) {
    Deletion deletion =
        Deletion::asking(QStringLiteral("Personel Sil"),
                         QStringLiteral("\"") + shownPart(person.name) +
                             QStringLiteral("\" personelini silmek istiyor musunuz?"),
                         QStringLiteral("Personel silinemedi: "));
    // The photo file stays: nothing else is removed with the staff member.
    deletion.remove = [this, id = person.id] { m_provider.deletePersonnel(id); };
    confirmedRemoval(this, deletion);
}

// ---------------------------------------------------------------------------------------------

PersonnelEditDialog::PersonnelEditDialog(AppProvider& provider, const Personnel& person,
                                         QWidget* parent)
    : QDialog(parent), m_provider(provider), m_person(person) {
    setObjectName(QStringLiteral("personnelEditDialog"));
    setWindowTitle(QStringLiteral("Personel Düzenle"));
    setModal(true);
    setFixedWidth(420);

    auto* content = new QWidget;
    auto* form = new QVBoxLayout(content);
    auto* title = new QLabel(QStringLiteral("Personel Düzenle"), content);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    form->addWidget(title);

    auto addEdit = [&](const QString& label, const QString& objectName, const QString& text) {
        form->addWidget(new QLabel(label, content));
        auto* edit = new QLineEdit(content);
        m_cutInputs.fill(edit, text);
        edit->setObjectName(objectName);
        form->addWidget(edit);
        return edit;
    };
    m_nameEdit =
        addEdit(QStringLiteral("Personel Adı *"), QStringLiteral("editNameEdit"), person.name);
    m_phoneEdit = addEdit(QStringLiteral("Telefon"), QStringLiteral("editPhoneEdit"),
                          person.phone.value_or(QString()));
    m_titleEdit = addEdit(QStringLiteral("Ünvan"), QStringLiteral("editTitleEdit"),
                          person.title.value_or(QString()));
    form->addWidget(m_cutInputs.makeNote(content, QStringLiteral("editLongTextNote"),
                                         {{m_nameEdit, QStringLiteral("Personel Adı")},
                                          {m_phoneEdit, QStringLiteral("Telefon")},
                                          {m_titleEdit, QStringLiteral("Ünvan")}}));

    m_dates = new StaffDates(content, QStringLiteral("edit"), dayOf(person.startDate),
                             dayOf(person.endDate), !person.isActive);
    form->addWidget(m_dates->startField());
    form->addWidget(m_dates->hasLeftSwitch());
    form->addWidget(m_dates->endField());

    auto* photoRow = new QHBoxLayout;
    auto* photoButton = new QPushButton(QStringLiteral("Fotoğraf Seç"), content);
    photoButton->setObjectName(QStringLiteral("editPhotoButton"));
    photoButton->setAutoDefault(false);
    setMaterialIcon(photoButton, QStringLiteral("photo"), QColor(scheme::kPrimary), 18);
    m_photoCheck = makeCheckMark(content, QStringLiteral("editPhotoCheck"));
    photoRow->addWidget(photoButton);
    photoRow->addWidget(m_photoCheck);
    photoRow->addStretch();
    form->addLayout(photoRow);
    form->addStretch();

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);

    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName(QStringLiteral("editCancelButton"));
    cancel->setAutoDefault(false);
    auto* save = new QPushButton(QStringLiteral("Kaydet"), this);
    save->setObjectName(QStringLiteral("editSaveButton"));
    save->setDefault(true); // Enter in a one-line input saves
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(save);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addLayout(buttons);

    connect(photoButton, &QPushButton::clicked, this, [this] { pickPhoto(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    redraw();
}

void PersonnelEditDialog::redraw() {
    const bool hasPhoto = m_pickedPhoto || (m_person.photoPath && !m_person.photoPath->isEmpty());
    m_photoCheck->setVisible(hasPhoto);
}

void PersonnelEditDialog::pickPhoto() {
    // A failed pick is not reported; the dialog keeps the photo it had.
    guardedSilent([this] {
        if (const auto source = pickExistingImage()) {
            m_pickedPhoto = *source;
            redraw();
        }
    });
}

void PersonnelEditDialog::save() {
    const QString name = m_nameEdit->text().trimmed();
    // An invalid edit is refused without a message.
    if (name.isEmpty() || !m_dates->complete())
        return;

    // Copy failures and store failures alike leave the dialog open without a message; the
    // provider has logged a failed store.
    const bool stored = guardedSilent([&] {
        std::optional<QString> photoPath = m_person.photoPath;
        std::optional<QString> newCopy;
        if (m_pickedPhoto) {
            // Under a name of its own: the stored row still points at the old file until the
            // store below succeeds, and that file must stay whole if it fails.
            QString fileName = personnelPhotoFileName(m_person.id) + QLatin1Char('_') +
                               QString::number(appClock().now().toMSecsSinceEpoch());
            if (m_person.photoPath && QFileInfo(*m_person.photoPath).fileName() == fileName)
                fileName += QStringLiteral("_2");
            newCopy = m_provider.saveImageFile(*m_pickedPhoto, fileName);
            photoPath = newCopy;
        }

        Personnel changed;
        changed.id = m_person.id;
        // A text shown cut and left alone keeps what is stored.
        changed.name = m_cutInputs.typed(m_nameEdit) ? name : m_person.name;
        changed.phone =
            m_cutInputs.typed(m_phoneEdit) ? trimmedOrNone(m_phoneEdit->text()) : m_person.phone;
        changed.title =
            m_cutInputs.typed(m_titleEdit) ? trimmedOrNone(m_titleEdit->text()) : m_person.title;
        changed.photoPath = photoPath;
        m_dates->writeTo(changed);
        try {
            m_provider.updatePersonnel(changed);
        } catch (...) {
            if (newCopy)
                guardedSilent([&] { m_provider.deleteStoredFile(*newCopy); });
            throw;
        }

        // Only once the row points at the new copy may the old file go.
        const auto& old = m_person.photoPath;
        if (old && !old->isEmpty() && old != photoPath)
            guardedSilent([&] { m_provider.deleteStoredFile(*old); });
    });
    if (stored)
        accept();
}

} // namespace selvano
