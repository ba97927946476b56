/*
 * Picks image files through the platform picker, turns away each path FileService refuses, and
 * copies the rest through the caller's copy function, collecting the copies, the refusals and at
 * most one failure text without throwing. PhotoPicker builds on that: a fixed tile holder with an
 * optional column of pick and remove buttons, where both the tile and the pick button call pick()
 * and remove() empties the path. Every change of the shown path goes through replacePath, which
 * hands the previous copy to the config's discard, and then through refresh, which swaps in a new
 * tile for the new path. pathChanged is emitted only from pick and remove.
 */
#include "widgets/photo_picker.h"

#include "platform/file_picker.h"
#include "services/file_service.h"
#include "utils/app_error.h"
#include "utils/log.h"
#include "widgets/flush_layout.h"
#include "widgets/icons.h"
#include "widgets/message_bar.h"
#include "widgets/photo_thumbnail.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace selvano {

PickedPhotos pickAndCopyPhotos(const std::function<QString(const QString&)>& copy, bool multiple) {
    PickedPhotos result;
    try {
        const QStringList picked =
            multiple ? pickFiles(FileKind::Image)
                     : QStringList(pickOneFile(FileKind::Image).value_or(QString()));
        for (const QString& path : picked) {
            if (path.isEmpty())
                continue; // a cancelled picker
            if (const std::optional<QString> reason = FileService::photoRefusal(path)) {
                result.refused << QFileInfo(path).fileName() + QStringLiteral(" (") + *reason +
                                      QLatin1Char(')');
                logLine(QStringLiteral("Picked photo refused: ") + path + QStringLiteral(": ") +
                        *reason);
                continue;
            }
            // Checked per accepted path, so a missing copy function becomes a failure only once a
            // real photo is reached, after any earlier refusals were recorded.
            if (!copy)
                throw AppError(QStringLiteral("Fotoğraf kopyalanamadı"));
            result.copies << copy(path);
        }
    } catch (const std::exception& e) {
        // Any exception ends the loop: copies made before it stay in result.copies, and later
        // paths are neither checked nor copied.
        result.failure = errorText(e);
    } catch (...) {
        result.failure = currentErrorText();
    }
    if (result.failure)
        logLine(QStringLiteral("Error copying photo: ") + *result.failure);
    return result;
}

QString refusedPhotosText(const QStringList& refused) {
    return QStringLiteral("Fotoğraf alınmadı: ") + refused.join(QStringLiteral(", "));
}

namespace {

QPushButton* sideButton(QWidget* parent, const QString& name, const QString& text,
                        const QString& icon, const QColor& color) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    setMaterialIcon(button, icon, Qt::white, 18);
    styleFilledButton(button, color);
    return button;
}

} // namespace

PhotoPicker::PhotoPicker(PhotoPickerConfig config, QWidget* parent)
    : QWidget(parent), m_config(std::move(config)) {
    setObjectName(m_config.objectName);
    auto* row = flushLayout<QHBoxLayout>(this, 16);
    m_tileHolder = new QWidget(this);
    // The holder keeps a fixed size, so the row keeps its shape while refresh swaps tiles inside
    // it.
    m_tileHolder->setFixedSize(m_config.tileSize, m_config.tileSize);
    flushLayout<QHBoxLayout>(m_tileHolder); // the tile goes in it
    row->addWidget(m_tileHolder, 0, Qt::AlignTop);
    // The button column is built only when at least one text is given; with both texts empty the
    // picker is just the tile.
    if (!m_config.pickText.isEmpty() || !m_config.removeText.isEmpty()) {
        auto* buttons = new QVBoxLayout;
        buttons->setSpacing(8);
        if (!m_config.pickText.isEmpty()) {
            m_pickButton = sideButton(this, m_config.pickName, m_config.pickText, m_config.pickIcon,
                                      m_config.pickColor);
            connect(m_pickButton, &QPushButton::clicked, this, [this] { pick(); });
            buttons->addWidget(m_pickButton);
        }
        if (!m_config.removeText.isEmpty()) {
            m_removeButton = sideButton(this, m_config.removeName, m_config.removeText,
                                        m_config.removeIcon, m_config.removeColor);
            connect(m_removeButton, &QPushButton::clicked, this, [this] { remove(); });
            buttons->addWidget(m_removeButton);
        }
        buttons->addStretch(1);
        row->addLayout(buttons);
    }
    row->addStretch(1);
    // refresh must run before the Tab order is set, because it creates m_tile, which heads the
    // chain.
    refresh();
    // The tile, then the buttons beside it.
    QWidget* previous = m_tile;
    // Null buttons are skipped, so with only a remove button the order is the tile, then remove.
    for (QWidget* button :
         {static_cast<QWidget*>(m_pickButton), static_cast<QWidget*>(m_removeButton)}) {
        if (button) {
            QWidget::setTabOrder(previous, button);
            previous = button;
        }
    }
}

PhotoPicker::~PhotoPicker() {
    // A copy picked here and not stored goes with the picker.
    if (m_config.discard && !m_path.isEmpty())
        m_config.discard(m_path);
}

void PhotoPicker::setPath(const QString& path) {
    replacePath(path);
    refresh();
}

void PhotoPicker::replacePath(const QString& path) {
    // std::exchange stores the new path and hands back the old one in a single step.
    const QString old = std::exchange(m_path, path);
    // Setting the same path again discards nothing, and an empty old path means there is nothing
    // to give up.
    if (m_config.discard && !old.isEmpty() && old != path)
        m_config.discard(old);
}

void PhotoPicker::refresh() {
    PhotoThumbnail* old = m_tile;
    // A fresh tile is built each time because PhotoThumbnail reads its source only in its
    // constructor.
    m_tile = new PhotoThumbnail(m_path, m_config.tileSize, m_tileHolder);
    m_tile->setObjectName(m_config.tileName);
    m_tile->setPlaceholder(m_config.emptyIcon, m_config.emptyCaption);
    m_tile->setEditMark(m_config.editMark);
    m_tile->setKeyboardClickable(true);
    m_tileHolder->layout()->addWidget(m_tile);
    if (m_tileHolder->isVisible())
        m_tile->show(); // at once, so it can take the focus now
    // The old tile may be the sender of the click that runs this. The new one takes its place
    // in the Tab order, and the focus if it had it.
    if (old) {
        QWidget::setTabOrder(old, m_tile);
        const bool focused = old->hasFocus();
        old->hide();
        // Deleted later, so a click still being delivered from it can return first.
        old->deleteLater();
        if (focused)
            m_tile->setFocus(Qt::OtherFocusReason);
    }
    // Connected to each new tile; the old tile's connection goes when it is deleted.
    connect(m_tile, &PhotoThumbnail::clicked, this, [this] { pick(); });
    // The remove button follows the path: it is hidden once the path is emptied and shown after a
    // pick or a non-empty setPath.
    if (m_removeButton)
        m_removeButton->setVisible(!m_path.isEmpty());
}

void PhotoPicker::pick() {
    // Since multiple is false, at most one copy comes back, so copies.first() is that copy.
    const PickedPhotos picked = pickAndCopyPhotos(m_config.copy, false);
    if (!picked.copies.isEmpty()) {
        // Only a successful copy replaces the shown photo; a failure or a refusal leaves the
        // previous path and tile in place.
        replacePath(picked.copies.first());
        refresh();
        emit pathChanged();
    }
    // The messages exclude each other in this order: a failure outranks refusals, which outrank
    // the success message. A failure with an empty failurePrefix shows nothing here, though
    // pickAndCopyPhotos has logged it.
    if (picked.failure) {
        if (!m_config.failurePrefix.isEmpty())
            showMessage(this, m_config.failurePrefix + *picked.failure, QColor(material::kRed));
    } else if (!picked.refused.isEmpty()) {
        // With an empty prefix, one refused file a.png with reason r gives refusedPhotosText,
        // which is its fixed heading followed by "a.png (r)".
        showMessage(this,
                    m_config.failurePrefix.isEmpty()
                        ? refusedPhotosText(picked.refused)
                        : m_config.failurePrefix + picked.refused.join(QStringLiteral(", ")),
                    QColor(material::kRed));
    } else if (!picked.copies.isEmpty() && !m_config.pickedMessage.isEmpty()) {
        showMessage(this, m_config.pickedMessage);
    }
}

void PhotoPicker::remove() {
    // Removing while nothing is shown does nothing and emits no signal.
    if (m_path.isEmpty())
        return;
    // The emptied path sends the old copy to discard through replacePath; whether a stored photo
    // is kept is left to that callback.
    replacePath(QString());
    refresh();
    emit pathChanged();
    if (!m_config.removedMessage.isEmpty())
        showMessage(this, m_config.removedMessage);
}

} // namespace selvano
