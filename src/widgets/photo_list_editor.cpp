/*
 * Edits a list of photo paths shown as removable thumbnails in a wrapping strip, with an add tile
 * or button that picks files and copies them in through the configured copy callback. Every change
 * to m_photos is followed by refresh, which rebuilds all tiles from the list, so tile indices
 * match list positions. A path that leaves the list, through a remove badge, setPhotos or the
 * editor's destruction, goes to the discard callback. remove, and a pick that copied something,
 * emit photosChanged; setPhotos does not.
 */
#include "widgets/photo_list_editor.h"

#include "widgets/flow_layout.h"
#include "widgets/flush_layout.h"
#include "widgets/icons.h"
#include "widgets/message_bar.h"
#include "widgets/photo_picker.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace selvano {

PhotoListEditor::PhotoListEditor(PhotoListConfig config, QWidget* parent)
    : QWidget(parent), m_config(std::move(config)) {
    setObjectName(m_config.objectName);
    auto* column = flushLayout<QVBoxLayout>(this, m_config.spacing);
    if (!m_config.caption.isEmpty()) {
        auto* caption = new QLabel(m_config.caption, this);
        QFont f = caption->font();
        f.setBold(true);
        caption->setFont(f);
        column->addWidget(caption);
    }
    m_strip = new QWidget(this);
    m_strip->setObjectName(m_config.stripName);
    // The photo tiles and any add tile live in m_strip, whose FlowLayout wraps them onto further
    // rows.
    m_flow = new FlowLayout(m_strip, m_config.tileSpacing, m_config.tileSpacing);
    m_flow->setContentsMargins(m_config.stripMargins);
    column->addWidget(m_strip);
    // The Button form is built once here, below and outside the strip; the Tile form is rebuilt by
    // each refresh.
    if (m_config.add == PhotoListConfig::Add::Button) {
        auto* row = new QHBoxLayout;
        auto* add = new QPushButton(m_config.addText, this);
        add->setObjectName(m_config.addName);
        add->setAutoDefault(false);
        setMaterialIcon(add, QStringLiteral("add_a_photo"), QColor(scheme::kPrimary), 18);
        add->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; "
                                          "border: 1px solid %1; border-radius: 8px; "
                                          "padding: 6px 12px; }")
                               .arg(cssColor(QColor(scheme::kPrimary))));
        row->addWidget(add);
        row->addStretch(1);
        column->addLayout(row);
        m_add = add;
        connect(add, &QPushButton::clicked, this, [this] { pickAndCopy(); });
    }
    // This builds the empty strip, and its add tile if any, so the editor is complete before
    // setPhotos is called.
    refresh();
}

PhotoListEditor::~PhotoListEditor() {
    // Copies picked here and not stored go with the editor.
    if (m_config.discard)
        for (const QString& path : std::as_const(m_photos))
            m_config.discard(path);
}

void PhotoListEditor::setPhotos(const QStringList& photos) {
    // The old list is kept so that dropped paths are discarded once the tiles are rebuilt; a path
    // in both lists is kept.
    const QStringList old = std::exchange(m_photos, photos);
    refresh();
    if (m_config.discard)
        for (const QString& path : old)
            if (!photos.contains(path))
                m_config.discard(path);
}

void PhotoListEditor::refresh() {
    // A tile or the add tile may be the sender of the signal that runs this.
    m_flow->clearLater();
    // Each tile's remove lambda captures its index at build time, which stays valid only because
    // every change to the list rebuilds all the tiles.
    for (int i = 0; i < m_photos.size(); ++i) {
        auto* tile = new PhotoThumbnail(m_photos[i], m_config.tileSize, m_strip);
        // Names carry the list index, for example photoThumb_0 and photoThumb_1, and are
        // renumbered on each rebuild.
        tile->setObjectName(m_config.tileName + QString::number(i));
        if (m_config.pathToolTips)
            tile->setToolTip(m_photos[i]);
        tile->setRemovable(true);
        if (!m_config.removeName.isEmpty())
            tile->removeBadge()->setObjectName(m_config.removeName + QString::number(i));
        connect(tile, &PhotoThumbnail::removeRequested, this, [this, i] { remove(i); });
        m_flow->addWidget(tile);
    }
    if (m_config.add == PhotoListConfig::Add::Tile) {
        auto* add = new QToolButton(m_strip);
        add->setObjectName(m_config.addName);
        add->setFixedSize(m_config.tileSize, m_config.tileSize);
        add->setStyleSheet(
            QStringLiteral("QToolButton { background: #E0E0E0; border-radius: 8px; }"));
        setMaterialIcon(add, QStringLiteral("add_a_photo"), QColor(material::kGrey600), 28);
        connect(add, &QToolButton::clicked, this, [this] { pickAndCopy(); });
        m_flow->addWidget(add);
        // m_add is repointed at the newly built add tile on each rebuild.
        m_add = add;
    }
    // With hideEmptyStrip, an empty list hides the strip and any add tile inside it, leaving only
    // a Button-form add visible.
    m_strip->setVisible(!m_config.hideEmptyStrip || !m_photos.isEmpty());
}

void PhotoListEditor::remove(int index) {
    // An out-of-range index is ignored and emits no signal.
    if (index < 0 || index >= m_photos.size())
        return;
    const QString removed = m_photos.takeAt(index);
    refresh();
    // A path can appear twice, and it is discarded only when its last entry goes: removing index 0
    // from [a, b, a] keeps a, so nothing is discarded.
    if (m_config.discard && !m_photos.contains(removed))
        m_config.discard(removed);
    emit photosChanged();
}

void PhotoListEditor::pickAndCopy() {
    const PickedPhotos picked = pickAndCopyPhotos(m_config.copy, true);
    const int copied = int(picked.copies.size());
    // A pick that copied nothing leaves the list and tiles as they are and emits nothing.
    if (copied > 0) {
        m_photos << picked.copies;
        refresh();
        emit photosChanged();
    }
    // A failure shown through failurePrefix is the only message; without a prefix the failure
    // shows nothing here and the branches below decide.
    if (picked.failure && m_config.failurePrefix) {
        showMessage(this, *m_config.failurePrefix + *picked.failure, QColor(material::kRed));
    } else if (!picked.refused.isEmpty()) {
        // Say why a picked file was not taken, after what was.
        const QString added =
            copied > 0 && m_config.addedMessage ? m_config.addedMessage(copied) : QString();
        const QString refused = refusedPhotosText(picked.refused);
        // The added text and the refused text are joined by ". " into one red message; with no
        // added text only the refusals are shown.
        showMessage(this, added.isEmpty() ? refused : added + QStringLiteral(". ") + refused,
                    QColor(material::kRed));
    } else if (!picked.failure && copied > 0 && m_config.addedMessage) {
        showMessage(this, m_config.addedMessage(copied));
    }
}

} // namespace selvano
