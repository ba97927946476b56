#include "screens/pages/sales/product_grid.h"

#include "database/app_database.h"
#include "models/stock_level.h"
#include "platform/web_image_loader.h"
#include "services/sale_totals.h"
#include "utils/app_utils.h"
#include "widgets/icons.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>

#include <cmath>

namespace selvano {

namespace {

constexpr int kPadding = 8;
constexpr int kNameLineHeight = 17;
constexpr int kPriceHeight = 18;
constexpr int kBadgeHeight = 20;
constexpr int kCompactBadgeHeight = 16; // on the photo
constexpr int kControlsHeight = 28;
constexpr int kGap = 4;
constexpr int kRadius = 10;

} // namespace

QColor stockBadgeColor(int stock) {
    if (stock < 21)
        return QColor(material::kRed);
    if (stock <= 50)
        return QColor(material::kAmber);
    return QColor(material::kGreen);
}

QString tilePriceText(double price) {
    // Halves away from zero, as the money texts round; 1e308 is no price.
    if (!isReadableAmount(price))
        return unreadableValueText();
    return QStringLiteral("TL") + QString::number(std::round(price), 'f', 0);
}

QFont tileNameFont(const QFont& base) {
    QFont font = base;
    font.setBold(true);
    return font;
}

QStringList tileNameLines(const QString& name, const QFont& font, int width, int lines) {
    const QString text = name.simplified();
    if (text.isEmpty() || width <= 0 || lines < 1)
        return {};
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList shown;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown.size() == lines - 1) {
            shown << metrics.elidedText(text.mid(line.textStart()), Qt::ElideMiddle, width);
            break;
        }
        shown << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return shown;
}

// --- ProductGridModel --------------------------------------------------------------------------

ProductGridModel::ProductGridModel(const SaleCart& cart, QObject* parent)
    : QAbstractListModel(parent), m_cart(cart) {}

void ProductGridModel::setProducts(QList<Product> products) {
    beginResetModel();
    m_products = std::move(products);
    // A stored photo may have been replaced under the same path.
    m_photos.clear();
    endResetModel();
}

int ProductGridModel::rowOfProduct(const QString& productId) const {
    for (int row = 0; row < m_products.size(); ++row)
        if (m_products[row].id == productId)
            return row;
    return -1;
}

int ProductGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_products.size());
}

QVariant ProductGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_products.size())
        return {};
    const Product& p = m_products[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return p.name;
    case Qt::UserRole:
        return p.id;
    default:
        return {};
    }
}

void ProductGridModel::cartChanged() {
    if (!m_products.isEmpty())
        emit dataChanged(index(0), index(int(m_products.size()) - 1));
}

ProductGridModel::TilePhoto ProductGridModel::photo(const Product& product, QSize size) const {
    const QString source = product.imagePath.value_or(QString());
    if (source.isEmpty() || size.isEmpty())
        return {};
    if (size != m_photoSize) {
        m_photos.clear();
        m_photoSize = size;
    }
    auto found = m_photos.constFind(source);
    if (found != m_photos.constEnd())
        return *found;

    TilePhoto photo;
    if (isWebPhoto(source)) {
        auto original = m_webOriginals.constFind(source);
        if (original != m_webOriginals.constEnd()) {
            photo = original->isNull() ? TilePhoto{Photo::Broken, {}}
                                       : TilePhoto{Photo::Shown, croppedToFill(*original, size)};
        } else {
            photo.state = Photo::Loading;
            auto* self = const_cast<ProductGridModel*>(this);
            webImageLoader().load(QUrl(source), self,
                                  [self, source](const std::optional<QImage>& image) {
                                      self->webPhotoArrived(source, image);
                                  });
        }
    } else if (QFileInfo(AppDatabase::instance().locateStoredFile(source)).isFile()) {
        const QImage image = storedPictureFilling(source, size);
        photo = image.isNull() ? TilePhoto{Photo::Broken, {}} : TilePhoto{Photo::Shown, image};
    }
    m_photos.insert(source, photo);
    return photo;
}

void ProductGridModel::webPhotoArrived(const QString& source, const std::optional<QImage>& image) {
    m_webOriginals.insert(source, image && !image->isNull() ? *image : QImage());
    m_photos.remove(source);
    for (int row = 0; row < m_products.size(); ++row)
        if (m_products[row].imagePath.value_or(QString()) == source)
            emit dataChanged(index(row), index(row));
}

// --- ProductTileDelegate -----------------------------------------------------------------------

ProductTileDelegate::ProductTileDelegate(const SaleCart& cart, QObject* parent)
    : QStyledItemDelegate(parent), m_cart(cart) {}

ProductTileDelegate::TileParts ProductTileDelegate::parts(const QRect& rect, bool inCart) {
    TileParts t;
    t.frame = rect.adjusted(2, 2, -2, -2);
    // Small tiles (a narrow window) put the price and the badge on one line, so the buttons of
    // a product in the cart never cover its name.
    const bool compact = t.frame.height() < 170;
    const int padding = compact ? 5 : kPadding;
    const QRect inner = t.frame.adjusted(padding, padding, -padding, -padding);
    int bottom = inner.bottom() + 1;
    if (inCart) {
        const int size = compact ? 24 : kControlsHeight;
        const QRect row(inner.left(), bottom - size, inner.width(), size);
        t.minus = QRect(row.left(), row.top(), size, size);
        t.plus = QRect(row.right() + 1 - size, row.top(), size, size);
        t.quantity =
            QRect(t.minus.right() + 1, row.top(), t.plus.left() - t.minus.right() - 1, size);
        bottom = row.top() - kGap;
    }
    if (compact) {
        // The badge sits on the photo's lower right corner.
        t.price = QRect(inner.left(), bottom - kPriceHeight, inner.width(), kPriceHeight);
        // Two name lines while the photo keeps room for the badge (not on the smallest tile
        // in the cart, whose buttons take that room).
        const int twoLinesLeft = t.price.top() - 2 * kNameLineHeight - kGap - inner.top();
        t.nameLines = twoLinesLeft >= kCompactBadgeHeight + 2 ? 2 : 1;
        t.name = QRect(inner.left(), t.price.top() - t.nameLines * kNameLineHeight, inner.width(),
                       t.nameLines * kNameLineHeight);
        t.photo = QRect(inner.left(), inner.top(), inner.width(),
                        std::max(0, t.name.top() - kGap - inner.top()));
        t.badge = QRect(inner.left(),
                        std::max(inner.top(), t.photo.bottom() + 1 - kCompactBadgeHeight - 2),
                        inner.width() - 2, kCompactBadgeHeight);
    } else {
        t.badge = QRect(inner.left(), bottom - kBadgeHeight, inner.width(), kBadgeHeight);
        t.price =
            QRect(inner.left(), t.badge.top() - kGap - kPriceHeight, inner.width(), kPriceHeight);
        t.name = QRect(inner.left(), t.price.top() - 2 * kNameLineHeight, inner.width(),
                       2 * kNameLineHeight);
        t.photo = QRect(inner.left(), inner.top(), inner.width(),
                        std::max(0, t.name.top() - kGap - inner.top()));
    }
    return t;
}

void ProductTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const auto* model = qobject_cast<const ProductGridModel*>(index.model());
    if (!model)
        return;
    const Product& product = model->productAt(index.row());
    const int quantity = m_cart.quantity(product.id);
    const bool inCart = quantity > 0;
    const TileParts t = parts(option.rect, inCart);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The frame: an orange border and glow for a product in the cart.
    if (inCart) {
        for (int i = 3; i >= 1; --i) {
            painter->setPen(QPen(withAlpha(QColor(material::kOrange), 0.12 * (4 - i)), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(t.frame.adjusted(-i, -i, i, i), kRadius + i, kRadius + i);
        }
    }
    painter->setPen(inCart ? QPen(QColor(material::kOrange), 2)
                           : QPen(QColor(material::kGrey300), 1));
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(t.frame, kRadius, kRadius);

    // The photo area (left out when a very small tile has no room for it).
    if (t.photo.height() >= 12) {
        QPainterPath clip;
        clip.addRoundedRect(t.photo, 6, 6);
        painter->fillPath(clip, QColor(material::kGrey100));
        const ProductGridModel::TilePhoto photo = model->photo(product, t.photo.size());
        if (photo.state == ProductGridModel::Photo::Shown) {
            painter->save();
            painter->setClipPath(clip);
            painter->drawImage(t.photo.topLeft(), photo.image);
            painter->restore();
        } else if (photo.state != ProductGridModel::Photo::Loading) {
            const int iconSize =
                std::clamp(std::min(t.photo.width(), t.photo.height()) / 2, 12, 48);
            const QString icon = photo.state == ProductGridModel::Photo::Broken
                                     ? QStringLiteral("broken_image")
                                     : QStringLiteral("image");
            const QPixmap pixmap = materialPixmap(icon, QColor(material::kGrey), iconSize,
                                                  painter->device()->devicePixelRatioF());
            const QRect iconRect(0, 0, iconSize, iconSize);
            painter->drawPixmap(iconRect.translated(t.photo.center() - iconRect.center()), pixmap);
        }
    }

    // Name, price, stock badge.
    const QFont nameFont = tileNameFont(option.font);
    painter->setFont(nameFont);
    painter->setPen(QColor(scheme::kOnSurface));
    const int lineHeight = t.name.height() / t.nameLines;
    QRect nameLine(t.name.left(), t.name.top(), t.name.width(), lineHeight);
    for (const QString& line : tileNameLines(product.name, nameFont, t.name.width(), t.nameLines)) {
        painter->drawText(nameLine, Qt::AlignLeft | Qt::AlignVCenter, line);
        nameLine.translate(0, lineHeight);
    }
    QFont priceFont = option.font;
    priceFont.setBold(true);
    painter->setFont(priceFont);
    painter->setPen(QColor(material::kGreen).darker(130));

    const bool onPhoto = t.badge.bottom() < t.name.top();
    QFont badgeFont = option.font;
    badgeFont.setPointSizeF(std::max(6.5, option.font.pointSizeF() - (onPhoto ? 2 : 1)));
    const QString badgeText = QStringLiteral("Stok: ") + stockNumberText(product.stock);
    const QFontMetrics badgeMetrics(badgeFont);
    const QColor badgeColor = stockBadgeColor(product.stock);
    QRect badge = t.badge;
    badge.setWidth(std::min(t.badge.width(), badgeMetrics.horizontalAdvance(badgeText) + 12));
    if (onPhoto)
        badge.moveRight(t.badge.right());
    painter->drawText(t.price, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(priceFont).elidedText(tilePriceText(product.sellPrice),
                                                         Qt::ElideRight, t.price.width()));
    painter->setPen(Qt::NoPen);
    if (onPhoto) { // on a white ground, so the count stays readable on any picture
        painter->setBrush(Qt::white);
        painter->drawRoundedRect(badge, 6, 6);
    }
    painter->setBrush(withAlpha(badgeColor, onPhoto ? 0.25 : 0.18));
    painter->drawRoundedRect(badge, 6, 6);
    painter->setFont(badgeFont);
    painter->setPen(badgeColor.darker(140));
    painter->drawText(badge, Qt::AlignCenter,
                      badgeMetrics.elidedText(badgeText, Qt::ElideRight, badge.width() - 4));

    // − quantity + while in the cart.
    if (inCart) {
        auto roundButton = [&](const QRect& r, const QColor& color, const QString& icon) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(color);
            painter->drawEllipse(r.adjusted(2, 2, -2, -2));
            const int size = r.height() - 10;
            const QPixmap glyph = materialPixmap(icon, Qt::white, size);
            const QRect g(0, 0, size, size);
            painter->drawPixmap(g.translated(r.center() - g.center()), glyph);
        };
        roundButton(t.minus, QColor(material::kRed), QStringLiteral("remove"));
        roundButton(t.plus, QColor(material::kGreen), QStringLiteral("add"));
        QFont quantityFont = option.font;
        quantityFont.setBold(true);
        painter->setFont(quantityFont);
        painter->setPen(QColor(scheme::kOnSurface));
        painter->drawText(t.quantity, Qt::AlignCenter, QString::number(quantity));
    }
    painter->restore();
}

bool ProductTileDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                      const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const auto* grid = qobject_cast<const ProductGridModel*>(model);
    if (!grid || !index.isValid())
        return false;
    const QString id = grid->productAt(index.row()).id;
    const bool inCart = m_cart.contains(id);
    const TileParts t = parts(option.rect, inCart);
    const QPoint at = mouse->position().toPoint();
    if (!t.frame.contains(at))
        return false;
    if (inCart && t.minus.contains(at))
        emit minusClicked(id);
    else if (inCart && t.plus.contains(at))
        emit plusClicked(id);
    else
        emit tapped(id);
    return true;
}

// --- ProductGrid -------------------------------------------------------------------------------

ProductGrid::ProductGrid(const SaleCart& cart, QWidget* parent)
    : QListView(parent), m_cart(cart), m_model(new ProductGridModel(cart, this)),
      m_delegate(new ProductTileDelegate(cart, this)) {
    setObjectName(QStringLiteral("productGrid"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); // a steady width for six tiles
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QListView#productGrid { background: transparent; }"));
    updateGrid();
}

QRect ProductGrid::tileRect(int row) const {
    return visualRect(m_model->index(row));
}

ProductTileDelegate::TileParts ProductGrid::tileParts(int row) const {
    return ProductTileDelegate::parts(tileRect(row), m_cart.contains(productAt(row).id));
}

QStringList ProductGrid::shownNameLines(int row) const {
    const ProductTileDelegate::TileParts t = tileParts(row);
    return tileNameLines(productAt(row).name, tileNameFont(font()), t.name.width(), t.nameLines);
}

void ProductGrid::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    updateGrid();
}

void ProductGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void ProductGrid::updateGrid() {
    const int width = std::max(kColumns * 40, viewport()->width() - 1);
    const int cell = width / kColumns;
    const QSize grid(cell, int(std::lround((cell - kSpacing) / kAspect)) + kSpacing);
    if (gridSize() != grid) {
        m_delegate->setTileSize(grid - QSize(kSpacing, kSpacing));
        setGridSize(grid);
    }
}

} // namespace selvano
