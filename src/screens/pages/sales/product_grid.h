#pragma once

#include "models/product.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QList>
#include <QListView>
#include <QSet>
#include <QStyledItemDelegate>

namespace selvano {

class SaleCart;

// The badge colour of a stock count: red up to 20, yellow from 21 to 50, green from 51.
QColor stockBadgeColor(int stock);
// "TL" and the price rounded to a whole number, as a tile shows it ("TL13").
QString tilePriceText(double price);
// The name as a tile shows it on lines of that width: broken between words (a word longer than
// the line anywhere). A name that goes on keeps its end on the last line ("Kestrel Hızlı" /
// "Şarj…ü 1234"): names of one maker differ most at their end.
QStringList tileNameLines(const QString& name, const QFont& font, int width, int lines);
// The bold face the names are painted in.
QFont tileNameFont(const QFont& base);

// The products the grid shows, in the given order, and their photos at tile size. A photo is
// decoded (or fetched, through the web-image seam) only when its tile is first painted.
class ProductGridModel : public QAbstractListModel {
    Q_OBJECT

public:
    ProductGridModel(const SaleCart& cart, QObject* parent = nullptr);

    void setProducts(QList<Product> products);
    const Product& productAt(int row) const { return m_products[row]; }
    int rowOfProduct(const QString& productId) const; // -1 when not shown
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The cart changed: every tile repaints its border and buttons.
    void cartChanged();

    enum class Photo { None, Loading, Shown, Broken };
    struct TilePhoto {
        Photo state = Photo::None;
        QImage image; // cropped to the size asked for
    };
    // The photo of a product at the given size (a tile asks as it is painted).
    TilePhoto photo(const Product& product, QSize size) const;

private:
    void webPhotoArrived(const QString& source, const std::optional<QImage>& image);

    const SaleCart& m_cart;
    QList<Product> m_products;
    // By source; all at m_photoSize, dropped when the tiles change size.
    mutable QHash<QString, TilePhoto> m_photos;
    mutable QHash<QString, QImage> m_webOriginals; // fetched once, cropped again on resize
    mutable QSize m_photoSize;
};

// Paints one tile and turns a click into a tap, a plus or a minus.
class ProductTileDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    ProductTileDelegate(const SaleCart& cart, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The parts of a tile drawn in rect.
    struct TileParts {
        QRect frame, photo, name, price, badge, minus, quantity, plus;
        int nameLines = 2; // one on the smallest tiles of the cart
    };
    static TileParts parts(const QRect& rect, bool inCart);
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return m_tileSize;
    }
    void setTileSize(QSize size) { m_tileSize = size; }

signals:
    void tapped(const QString& productId);
    void plusClicked(const QString& productId);
    void minusClicked(const QString& productId);

private:
    const SaleCart& m_cart;
    QSize m_tileSize{140, 165};
};

// The product grid: six tiles a row, each 0.85 as wide as it is high, in a view that scrolls
// by itself; only the visible tiles are painted.
class ProductGrid : public QListView {
    Q_OBJECT

public:
    static constexpr int kColumns = 6;
    static constexpr double kAspect = 0.85; // width / height
    static constexpr int kSpacing = 12;

    ProductGrid(const SaleCart& cart, QWidget* parent = nullptr);

    ProductGridModel* productModel() const { return m_model; }
    ProductTileDelegate* tileDelegate() const { return m_delegate; }
    void setProducts(QList<Product> products) { m_model->setProducts(std::move(products)); }
    int productCount() const { return m_model->rowCount(); }
    const Product& productAt(int row) const { return m_model->productAt(row); }
    int rowOfProduct(const QString& productId) const { return m_model->rowOfProduct(productId); }
    // The tile of a row and its parts, in viewport coordinates.
    QRect tileRect(int row) const;
    ProductTileDelegate::TileParts tileParts(int row) const;
    // The name lines the tile of a row shows.
    QStringList shownNameLines(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A second press within the double-click time is a press like any other: each press of
    // a tile's plus or minus counts.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateGrid();

    const SaleCart& m_cart;
    ProductGridModel* m_model;
    ProductTileDelegate* m_delegate;
};

} // namespace selvano
