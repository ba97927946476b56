/*
 * Runs a point-of-sale page in a two-page stack. The selling view holds an info panel (count,
 * subtotal, discount, KDV, total, payment type, checkout button), a selection panel (barcode
 * field, filter bar, product grid) and the sales history. The other page is a completion overlay.
 * Cart edits, scans and choice changes all end in refreshPanel, which recomputes the totals from
 * the provider's products, the cart and m_choices. A provider change runs redraw, which prunes
 * deleted products from the cart and refreshes the categories, grid, panel and overlay.
 * completeSale stores the sale, snapshots it into m_completed and sets m_saleCompleted, which
 * refreshOverlay maps to the stack page; closeOverlay empties the cart and returns to selling.
 */
#include "screens/pages/sales/page2_sales.h"

#include "platform/clock.h"
#include "providers/app_provider.h"
#include "screens/pages/sales/product_grid.h"
#include "screens/pages/sales/sales_history_section.h"
#include "services/ean13.h"
#include "services/record_search.h"
#include "services/sales_documents.h"
#include "widgets/card.h"
#include "widgets/filter_bar.h"
#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/input_filters.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/print_then_share.h"
#include "widgets/scan_capture.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace selvano {

namespace {

// These are the offered payment types. The chosen item's text, not its index, is stored in
// m_choices.paymentType.
const QStringList kPaymentTypes{QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı"),
                                QStringLiteral("Havale/EFT")};
const QString kAllCategories = QStringLiteral("Tüm Kategoriler");
// KDV rates offered in the menu are every whole percent from 1 to 30 inclusive, 30 items in all.
constexpr int kFirstKdvRate = 1;
constexpr int kLastKdvRate = 30;

// Wraps makeTextLabel and adds a text colour only when a valid one is given; the default invalid
// QColor leaves the label's style untouched.
QLabel* textLabel(QWidget* parent, const QString& text, const QString& objectName = {},
                  int pointSize = 0, bool bold = false, const QColor& color = {}) {
    QLabel* label = makeTextLabel(parent, text, objectName, pointSize, bold);
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}

// A thin light-grey horizontal rule, used to separate amount rows from what is above them.
QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    return line;
}

// A caption on the left and an amount on the right.
QWidget* amountRow(QWidget* parent, const QString& objectName, QLabel* caption, QLabel* amount) {
    auto* row = new QWidget(parent);
    row->setObjectName(objectName);
    auto* layout = flushLayout<QHBoxLayout>(row);
    layout->addWidget(caption);
    layout->addStretch(1);
    layout->addWidget(amount);
    return row;
}

// The half-transparent black ground of the completion overlay; its box is never taller than
// 80 % of the ground.
class OverlayBackdrop : public QWidget {
public:
    OverlayBackdrop(QScrollArea* box, QWidget* parent) : QWidget(parent), m_box(box) {}

    // As tall as its content, up to 80 % of the ground; taller content scrolls.
    void fitBox() {
        // A box without a widget counts as zero height.
        const int content = m_box->widget() ? m_box->widget()->sizeHint().height() : 0;
        // The cap is 80 % of the ground but never below 120. For example, content of 900 on a
        // 600-high ground gives min(900, max(120, 480)) = 480, and the rest scrolls. Content of
        // 200 gives 200. On a 100-high ground the cap becomes 120.
        m_box->setFixedHeight(std::min(content, std::max(120, int(height() * 0.8))));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Alpha 138 of 255 dims the page underneath to a bit over half.
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, 138));
    }
    // Refitting on every resize makes the 80 % cap follow the window size.
    void resizeEvent(QResizeEvent*) override { fitBox(); }

private:
    QScrollArea* m_box;
};

// The completion overlay takes no key press that comes within this time of its opening: a
// second Enter meant for "Satışı Tamamla" (a double press, a bouncing key) would close it on
// its focused "Kapat" before the total is seen or the receipt printed.
constexpr qint64 kOverlayKeyGuardMs = 500;

// Drops those key presses before the program's Enter rule presses the focused button. Made
// before the page's scan capture, whose filter therefore runs first: a scan still begins the
// next sale.
class OverlayKeyGuard : public QObject {
public:
    // openedMs is held by reference, so each key press reads the page's current opening time, not
    // the value at construction.
    OverlayKeyGuard(QWidget* overlay, const qint64& openedMs, QObject* parent)
        : QObject(parent), m_overlay(overlay), m_openedMs(openedMs) {
        // An application-wide filter sees key presses before any widget receives them; the
        // destructor removes it again.
        qApp->installEventFilter(this);
    }
    ~OverlayKeyGuard() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only key presses are examined, and only while the overlay is showing.
        if (event->type() != QEvent::KeyPress || !m_overlay->isVisible())
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only presses aimed at the focused widget inside the overlay, such as "Kapat" or "Fiş
        // Yazdır", are candidates; keys sent elsewhere pass through.
        if (!widget || widget != QApplication::focusWidget() || !m_overlay->isAncestorOf(widget))
            return false;
        // The time since opening is measured on the app clock, the same clock completeSale uses to
        // stamp m_overlayOpenedMs.
        const qint64 since = appClock().now().toMSecsSinceEpoch() - m_openedMs;
        // Returning true swallows the press. For example, with the overlay opened at 10 000 ms, a
        // press at 10 300 (since 300) is dropped and a press at 10 600 passes. A negative
        // difference lets the press through.
        return since >= 0 && since < kOverlayKeyGuardMs;
    }

private:
    QWidget* m_overlay;
    const qint64& m_openedMs;
};

} // namespace

SalesPage::SalesPage(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("SalesPage"));
    // The chosen rate starts as the default pending rate; afterFirstFrame later replaces both with
    // the company's stored rate.
    m_choices.kdvRate = m_pendingKdvRate;
    auto* layout = flushLayout<QVBoxLayout>(this);
    // Stack page 0 is the selling view and page 1 the overlay, in this order; refreshOverlay
    // selects between them by index.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(buildSelling());
    m_stack->addWidget(buildOverlay());
    layout->addWidget(m_stack);

    // Parented to the page, so the guard and its application filter go away with the page.
    new OverlayKeyGuard(m_overlay, m_overlayOpenedMs, this); // before the scan capture
    ScanCaptureConfig scans;
    scans.scanner = m_scanner;
    // A code captured outside the scanner field goes through handleScanElsewhere, which first
    // closes an open overlay.
    scans.scanned = [this](const QString& code) { handleScanElsewhere(code); };
    new ScanCapture(this, scans); // a child of the page

    // Any provider change redraws the whole page, including cart pruning and the category list.
    connect(&m_provider, &AppProvider::changed, this, &SalesPage::redraw);
    redraw();
    m_scanner->setFocus();
    // Deferred until the event loop runs, so focus is set again after showing and the company KDV
    // rate is loaded then.
    QTimer::singleShot(0, this, &SalesPage::afterFirstFrame);
}

// Nothing is cached: each call recomputes from the current products, cart lines and choices.
SaleTotals SalesPage::totals() const {
    return calculateSaleTotals(m_provider.products(), m_cart.lines(), m_choices);
}

// --- Layout -------------------------------------------------------------------------------------

QWidget* SalesPage::buildSelling() {
    auto* scroll = new QScrollArea(this);
    // Kept so revealTile can scroll the page to a tile.
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("salesScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    // The info panel keeps its fixed width with stretch 0; the selection panel takes the remaining
    // width with stretch 1.
    row->addWidget(buildInfoPanel(content), 0, Qt::AlignTop);
    row->addWidget(buildSelectionPanel(content), 1, Qt::AlignTop);
    column->addLayout(row);
    m_history = new SalesHistorySection(m_provider, content);
    column->addWidget(m_history);
    // The trailing stretch keeps the content at the top when it is shorter than the viewport.
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

QWidget* SalesPage::buildInfoPanel(QWidget* parent) {
    QFrame* panel = makeCard(parent, QStringLiteral("saleInfoPanel"));
    panel->setFixedWidth(kPanelWidth);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addWidget(textLabel(panel, QStringLiteral("Satış Bilgileri"), {}, 15, true));

    layout->addWidget(textLabel(panel, QStringLiteral("Seçili Ürünler"), {}, 0, false,
                                QColor(scheme::kOnSurfaceVariant)));
    m_count = textLabel(panel, QStringLiteral("0"), QStringLiteral("selectedCount"), 20, true);
    layout->addWidget(m_count);
    m_subtotalCaption = textLabel(panel, {}, QStringLiteral("subtotalCaption"), 0, false,
                                  QColor(scheme::kOnSurfaceVariant));
    layout->addWidget(m_subtotalCaption);
    m_subtotal = textLabel(panel, {}, QStringLiteral("subtotalValue"), 20, true);
    layout->addWidget(m_subtotal);

    // Discount.
    QFrame* discountBox = makeCard(panel, QStringLiteral("discountBox"),
                                   {.background = QColor(0xFFFFF8E1), .radius = 8});
    auto* discount = new QVBoxLayout(discountBox);
    discount->setContentsMargins(10, 10, 10, 10);
    discount->setSpacing(6);
    discount->addWidget(textLabel(discountBox, QStringLiteral("İskonto"), {}, 0, true));
    // The type and the amount side by side: one line less, so that "Satışı Tamamla" stays in
    // a 768-pixel-high window with every part of the panel open.
    auto* typeAndAmount = new QGridLayout;
    typeAndAmount->setContentsMargins(0, 0, 0, 0);
    typeAndAmount->setHorizontalSpacing(8);
    typeAndAmount->setVerticalSpacing(6);
    typeAndAmount->addWidget(textLabel(discountBox, QStringLiteral("İskonto Tipi")), 0, 0);
    m_discountType = new QComboBox(discountBox);
    m_discountType->setObjectName(QStringLiteral("discountType"));
    // The item order (Percent, then Amount) is what the activated handler below relies on.
    m_discountType->addItem(discountTypeText(DiscountType::Percent));
    m_discountType->addItem(discountTypeText(DiscountType::Amount));
    typeAndAmount->addWidget(m_discountType, 1, 0);
    typeAndAmount->addWidget(textLabel(discountBox, QStringLiteral("İskonto Miktarı")), 0, 1);
    auto* amountLine = new QHBoxLayout;
    m_discount = new QLineEdit(discountBox);
    m_discount->setObjectName(QStringLiteral("discountField"));
    installAmountInput(m_discount);
    amountLine->addWidget(m_discount, 1);
    auto* suffix = textLabel(discountBox, {}, QStringLiteral("discountSuffix"), 0, true);
    amountLine->addWidget(suffix);
    typeAndAmount->addLayout(amountLine, 1, 1);
    typeAndAmount->setColumnStretch(0, 1);
    typeAndAmount->setColumnStretch(1, 1);
    discount->addLayout(typeAndAmount);
    // A typed discount that is left out says why, so the full price is not charged unnoticed.
    m_discountRefused =
        textLabel(discountBox, {}, QStringLiteral("discountRefused"), 0, false, material::kRed);
    m_discountRefused->setWordWrap(true);
    discount->addWidget(m_discountRefused);
    m_discountAmount =
        textLabel(discountBox, {}, QStringLiteral("discountAmount"), 0, true, material::kRed);
    auto* discountRowBox = new QWidget(discountBox);
    auto* discountRowLayout = flushLayout<QVBoxLayout>(discountRowBox);
    discountRowLayout->addWidget(divider(discountRowBox));
    discountRowLayout->addWidget(amountRow(discountRowBox, {},
                                           textLabel(discountRowBox, QStringLiteral("İndirim:")),
                                           m_discountAmount));
    m_discountRow = discountRowBox;
    m_discountRow->setObjectName(QStringLiteral("discountRow"));
    discount->addWidget(m_discountRow);
    layout->addWidget(discountBox);

    // Shows the field's hint and unit for the current type: Percent gives "Örn: 10" and "%",
    // Amount gives "Örn: 50" and "TL".
    auto showDiscountType = [this, suffix] {
        const bool percent = m_choices.discountType == DiscountType::Percent;
        m_discount->setPlaceholderText(percent ? QStringLiteral("Örn: 10")
                                               : QStringLiteral("Örn: 50"));
        suffix->setText(percent ? QStringLiteral("%") : QStringLiteral("TL"));
    };
    showDiscountType();
    connect(m_discountType, &QComboBox::activated, this, [this, showDiscountType](int index) {
        // Index 1 is Amount; any other index counts as Percent.
        m_choices.discountType = index == 1 ? DiscountType::Amount : DiscountType::Percent;
        showDiscountType();
        m_discount->clear(); // redraws through textChanged
        // clear emits textChanged only when the field had text, so this call covers the case of an
        // empty field where only the type changed.
        refreshPanel();
    });
    connect(m_discount, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The raw text is kept. Parsing, limits and refusal are decided by calculateSaleTotals,
        // whose result refreshPanel shows.
        m_choices.discountText = text;
        refreshPanel();
    });

    // KDV.
    QFrame* kdvBox =
        makeCard(panel, QStringLiteral("kdvBox"), {.background = QColor(0xFFE3F2FD), .radius = 8});
    auto* kdv = new QVBoxLayout(kdvBox);
    kdv->setContentsMargins(10, 10, 10, 10);
    kdv->setSpacing(6);
    m_kdvCheck = new QCheckBox(QStringLiteral("KDV Uygula"), kdvBox);
    m_kdvCheck->setObjectName(QStringLiteral("kdvCheck"));
    kdv->addWidget(m_kdvCheck);
    m_kdvChoice = new QWidget(kdvBox);
    auto* choice = flushLayout<QVBoxLayout>(m_kdvChoice);
    choice->addWidget(textLabel(m_kdvChoice, QStringLiteral("KDV Oranı (%)")));
    auto* rateLine = new QHBoxLayout;
    m_kdvRateBox = new QComboBox(m_kdvChoice);
    m_kdvRateBox->setObjectName(QStringLiteral("kdvRate"));
    for (int rate = kFirstKdvRate; rate <= kLastKdvRate; ++rate)
        m_kdvRateBox->addItem(QStringLiteral("%") + QString::number(rate), double(rate));
    rateLine->addWidget(m_kdvRateBox, 1);
    m_kdvConfirm = new QPushButton(QStringLiteral("Onayla"), m_kdvChoice);
    m_kdvConfirm->setObjectName(QStringLiteral("kdvConfirm"));
    styleFilledButton(m_kdvConfirm, QColor(material::kGreen));
    rateLine->addWidget(m_kdvConfirm);
    choice->addLayout(rateLine);
    kdv->addWidget(m_kdvChoice);
    m_kdvCaption = textLabel(kdvBox, {}, QStringLiteral("kdvCaption"));
    m_kdvAmount = textLabel(kdvBox, {}, QStringLiteral("kdvAmount"), 0, true, material::kBlue);
    m_kdvRow = new QWidget(kdvBox);
    m_kdvRow->setObjectName(QStringLiteral("kdvRow"));
    auto* kdvRowLayout = flushLayout<QVBoxLayout>(m_kdvRow);
    kdvRowLayout->addWidget(divider(m_kdvRow));
    kdvRowLayout->addWidget(amountRow(m_kdvRow, {}, m_kdvCaption, m_kdvAmount));
    kdv->addWidget(m_kdvRow);
    layout->addWidget(kdvBox);
    // refreshPanel sets this box under a QSignalBlocker, so only a user toggle reaches
    // setKdvEnabled.
    connect(m_kdvCheck, &QCheckBox::toggled, this, &SalesPage::setKdvEnabled);
    connect(m_kdvRateBox, &QComboBox::activated, this,
            [this](int index) { m_pendingKdvRate = m_kdvRateBox->itemData(index).toDouble(); });
    connect(m_kdvConfirm, &QPushButton::clicked, this, &SalesPage::confirmKdvRate);

    // Total, payment, checkout.
    layout->addWidget(textLabel(panel, QStringLiteral("Toplam Tutar"), {}, 0, false,
                                QColor(scheme::kOnSurfaceVariant)));
    m_total = textLabel(panel, {}, QStringLiteral("totalValue"), 22, true,
                        QColor(material::kGreen).darker(120));
    layout->addWidget(m_total);
    layout->addWidget(textLabel(panel, QStringLiteral("Ödeme Tipi *")));
    m_paymentType = new QComboBox(panel);
    m_paymentType->setObjectName(QStringLiteral("paymentType"));
    m_paymentType->addItems(kPaymentTypes);
    layout->addWidget(m_paymentType);
    connect(m_paymentType, &QComboBox::activated, this,
            [this](int index) { m_choices.paymentType = m_paymentType->itemText(index); });

    m_complete = new QPushButton(QStringLiteral("Satışı Tamamla"), panel);
    m_complete->setObjectName(QStringLiteral("completeSale"));
    m_complete->setMinimumHeight(44);
    setMaterialIcon(m_complete, QStringLiteral("check_circle"), Qt::white, 20);
    styleFilledButton(m_complete, QColor(material::kGreen), Qt::white, true);
    layout->addSpacing(8);
    layout->addWidget(m_complete);
    connect(m_complete, &QPushButton::clicked, this, &SalesPage::completeSale);
    return panel;
}

QWidget* SalesPage::buildSelectionPanel(QWidget* parent) {
    QFrame* panel = makeCard(parent, QStringLiteral("productSelection"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(textLabel(panel, QStringLiteral("Ürün Seçimi"), {}, 15, true));

    QFrame* scanBox =
        makeCard(panel, QStringLiteral("scannerBox"),
                 {.background = QColor(0xFFE1F5FE), .border = QColor(0xFF81D4FA), .radius = 8});
    auto* scan = new QVBoxLayout(scanBox);
    scan->setContentsMargins(10, 6, 10, 8);
    scan->setSpacing(2);
    scan->addWidget(textLabel(scanBox, QStringLiteral("Barkod Oku"), {}, 0, false,
                              QColor(material::kBlue).darker(130)));
    auto* scanLine = new QHBoxLayout;
    scanLine->addWidget(makeIconLabel(QStringLiteral("qr_code_scanner"),
                                      QColor(material::kBlue).darker(120), 22, scanBox));
    m_scanner = new QLineEdit(scanBox);
    m_scanner->setObjectName(QStringLiteral("barcodeScanner"));
    m_scanner->setPlaceholderText(QStringLiteral("Barkod okutun..."));
    m_scanner->setFrame(false);
    m_scanner->setStyleSheet(QStringLiteral("background: transparent;"));
    scanLine->addWidget(m_scanner, 1);
    scan->addLayout(scanLine);
    layout->addWidget(scanBox);
    connect(m_scanner, &QLineEdit::returnPressed, this,
            [this] { handleBarcodeScan(m_scanner->text()); });

    FilterBarConfig filters;
    filters.searchPlaceholder = QStringLiteral("Ürün ara...");
    // The categories themselves come with the first redraw.
    filters.choice = FilterChoiceDef::categories({}, kAllCategories);
    filters.choice->width = kCategoryWidth;
    m_filters = new FilterBar(filters, panel);
    layout->addWidget(m_filters);
    connect(m_filters, &FilterBar::filtersChanged, this, &SalesPage::refreshGrid);

    m_grid = new ProductGrid(m_cart, panel);
    m_grid->setFixedHeight(kGridHeight);
    layout->addWidget(m_grid);
    auto* tiles = m_grid->tileDelegate();
    connect(tiles, &ProductTileDelegate::tapped, this, [this](const QString& id) {
        m_cart.add(id);
        cartChanged();
    });
    connect(tiles, &ProductTileDelegate::plusClicked, this, [this](const QString& id) {
        m_cart.increment(id);
        cartChanged();
    });
    connect(tiles, &ProductTileDelegate::minusClicked, this, [this](const QString& id) {
        m_cart.decrement(id);
        cartChanged();
    });
    return panel;
}

QWidget* SalesPage::buildOverlay() {
    // Created without a parent; adding it to the backdrop's layout below reparents it into the
    // backdrop.
    auto* box = new QScrollArea;
    box->setObjectName(QStringLiteral("saleCompletedBox"));
    box->setStyleSheet(QStringLiteral("QScrollArea#saleCompletedBox { background: white; "
                                      "border: none; border-radius: 16px; }"));
    // The width is fixed and horizontal scrolling is off, so when fitBox caps the height only
    // vertical scrolling remains.
    box->setFixedWidth(500);
    box->setWidgetResizable(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* backdrop = new OverlayBackdrop(box, this);
    backdrop->setObjectName(QStringLiteral("saleCompletedOverlay"));
    m_overlay = backdrop;
    auto* centre = new QVBoxLayout(backdrop);
    centre->addStretch(1);
    centre->addWidget(box, 0, Qt::AlignHCenter);
    centre->addStretch(1);

    auto* content = new QWidget(box);
    content->setObjectName(QStringLiteral("saleCompletedContent"));
    content->setStyleSheet(QStringLiteral("QWidget#saleCompletedContent { background: white; }"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(16);
    column->addWidget(
        makeIconLabel(QStringLiteral("check_circle"), QColor(material::kGreen), 64, content), 0,
        Qt::AlignHCenter);
    column->addWidget(textLabel(content, QStringLiteral("Satış Tamamlandı!"),
                                QStringLiteral("saleCompletedTitle"), 18, true),
                      0, Qt::AlignHCenter);
    auto* rows = new QWidget(content);
    // This layout's rows are deleted and rebuilt on every refreshOverlay while a sale is shown.
    m_overlayRows = new QVBoxLayout(rows);
    m_overlayRows->setContentsMargins(0, 0, 0, 0);
    m_overlayRows->setSpacing(8);
    column->addWidget(rows);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_printReceipt = new QPushButton(QStringLiteral("Fiş Yazdır"), content);
    m_printReceipt->setObjectName(QStringLiteral("printReceipt"));
    m_printReceipt->setMinimumSize(140, 40);
    setMaterialIcon(m_printReceipt, QStringLiteral("print"), Qt::white, 20);
    styleFilledButton(m_printReceipt, QColor(material::kBlue));
    buttons->addWidget(m_printReceipt);
    buttons->addSpacing(12);
    m_close = new QPushButton(QStringLiteral("Kapat"), content);
    m_close->setObjectName(QStringLiteral("closeCompleted"));
    m_close->setMinimumSize(140, 40);
    buttons->addWidget(m_close);
    buttons->addStretch(1);
    column->addLayout(buttons);
    box->setWidget(content);
    connect(m_printReceipt, &QPushButton::clicked, this, &SalesPage::printSalesReceipt);
    connect(m_close, &QPushButton::clicked, this, &SalesPage::closeOverlay);
    return backdrop;
}

void SalesPage::afterFirstFrame() {
    m_scanner->setFocus();
    // Both the chosen rate and the pending rate take the company rate, so the menu and the sums
    // agree from the start.
    m_choices.kdvRate = m_provider.companyInfo().kdvRate;
    m_pendingKdvRate = m_choices.kdvRate;
    refreshPanel();
}

// --- Drawing ------------------------------------------------------------------------------------

void SalesPage::redraw() {
    // A product deleted meanwhile leaves the cart.
    QList<CartLine> gone;
    // Missing products are collected first and removed afterwards, so the cart is not changed
    // while its own lines are being iterated.
    for (const CartLine& line : m_cart.lines())
        if (!findProductById(m_provider.products(), line.productId))
            gone << line;
    for (const CartLine& line : gone)
        for (int i = 0; i < line.quantity; ++i)
            m_cart.decrement(line.productId);

    QStringList offered;
    // These are the category keys the filter currently offers, in their order.
    for (const FilterChoice& c : m_filters->config().choice->choices)
        offered << c.key;
    // setChoices is called only when the list differs from the provider's categories in content or
    // order.
    if (offered != m_provider.productCategories()) {
        QList<FilterChoice> categories;
        for (const QString& name : m_provider.productCategories())
            categories << FilterChoice{name, name};
        m_filters->setChoices(categories);
    }
    // The grid and panel are refreshed after the pruning above, so neither shows a deleted
    // product.
    refreshGrid();
    refreshPanel();
    refreshOverlay();
}

void SalesPage::refreshGrid() {
    const QString typed = m_filters->searchField()->text();
    // The name and the search text are both normalised with RecordSearch::normalize before
    // comparing.
    const QString folded = RecordSearch::normalize(typed);
    // For example, typing "ABC1" matches a stored barcode "abc1" through the lowered text and
    // "ABC1" as typed.
    const QString lower = typed.toLower();
    // With no category chosen, products of every category are shown.
    const std::optional<QString> category = m_filters->choiceKey();
    QList<Product> shown;
    for (const Product& p : m_provider.products()) {
        if (category && p.category != *category)
            continue;
        // The barcode is compared as stored, so a code with letters is found as typed too.
        if (typed.isEmpty() || RecordSearch::normalize(p.name).contains(folded) ||
            p.barcode.contains(lower) || p.barcode.contains(typed))
            shown << p;
    }
    m_grid->setProducts(std::move(shown));
}

// Writes every panel widget from a fresh totals() and the current choices; repeated calls give the
// same result.
void SalesPage::refreshPanel() {
    const SaleTotals t = totals();
    m_count->setText(QString::number(t.productCount));
    m_subtotalCaption->setText(subtotalCaption(t.productCount));
    m_subtotal->setText(saleMoneyText(t.subtotal));
    m_discountRow->setVisible(t.discountShown);
    m_discountAmount->setText(saleDiscountMoneyText(t.discount));
    m_discountRefused->setText(discountRefusalText(t.discountRefusal, t.subtotal));
    m_discountRefused->setVisible(t.discountRefusal != DiscountRefusal::None);
    {
        // The blocker keeps this setChecked from emitting toggled and re-entering setKdvEnabled,
        // which would reset the rate.
        const QSignalBlocker blocker(m_kdvCheck);
        m_kdvCheck->setChecked(m_choices.kdvEnabled);
    }
    m_kdvChoice->setVisible(m_choices.kdvEnabled);
    // findData returns -1 for a rate outside 1 to 30 or a fractional one, which leaves the menu
    // without a selection.
    m_kdvRateBox->setCurrentIndex(m_kdvRateBox->findData(m_pendingKdvRate));
    m_kdvRow->setVisible(t.kdvShown);
    m_kdvCaption->setText(kdvCaption(m_choices.kdvRate));
    m_kdvAmount->setText(saleMoneyText(t.kdv));
    m_total->setText(saleMoneyText(t.grandTotal));
    m_paymentType->setCurrentText(m_choices.paymentType);
    // completeSale checks for an empty cart itself as well.
    m_complete->setEnabled(!m_cart.isEmpty());
}

void SalesPage::refreshOverlay() {
    // m_saleCompleted alone decides which stack page shows.
    m_stack->setCurrentIndex(m_saleCompleted ? 1 : 0);
    if (!m_saleCompleted)
        return;
    fillOverlayRows();
    // Shown now, so that the box measures them before it fits itself to its content.
    for (int i = 0; i < m_overlayRows->count(); ++i)
        if (QWidget* row = m_overlayRows->itemAt(i)->widget())
            row->show();
    // The cast holds because m_overlay is always the OverlayBackdrop made in buildOverlay.
    static_cast<OverlayBackdrop*>(m_overlay)->fitBox();
    // Focus on "Kapat" lets Enter close the overlay; OverlayKeyGuard drops key presses for the
    // first kOverlayKeyGuardMs.
    m_close->setFocus();
}

void SalesPage::fillOverlayRows() {
    // Each old row widget and its layout item are deleted before the rows are rebuilt.
    while (QLayoutItem* item = m_overlayRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* rows = m_overlayRows->parentWidget();
    // The rows come from the snapshot in m_completed, not the live cart or products, so later
    // product edits or deletions do not change what is shown.
    const SaleTotals t =
        calculateSaleTotals(m_completed.products, m_completed.cart, m_completed.choices);
    const SaleChoices& choices = m_completed.choices;
    // With neither a discount nor KDV shown, a single centred total line is enough. Otherwise the
    // breakdown rows, a divider and a total row follow.
    if (!t.discountShown && !t.kdvShown) {
        m_overlayRows->addWidget(
            textLabel(rows, QStringLiteral("Toplam: ") + saleMoneyText(m_lastSaleTotal),
                      QStringLiteral("overlayTotal"), 16, true),
            0, Qt::AlignHCenter);
        return;
    }
    for (const SaleAmountRow& row : saleAmountRows(t, choices)) {
        // Discount amounts are red and KDV amounts blue. Other rows get an invalid QColor, which
        // textLabel leaves unstyled.
        const QColor color = row.kind == SaleAmountRow::Kind::Discount ? QColor(material::kRed)
                             : row.kind == SaleAmountRow::Kind::Kdv    ? QColor(material::kBlue)
                                                                       : QColor();
        m_overlayRows->addWidget(amountRow(rows, QStringLiteral("overlayRow"),
                                           textLabel(rows, row.caption),
                                           textLabel(rows, row.amount, {}, 0, false, color)));
    }
    m_overlayRows->addWidget(divider(rows));
    const QString caption =
        choices.kdvEnabled ? QStringLiteral("Toplam (KDV Dahil):") : QStringLiteral("Toplam:");
    m_overlayRows->addWidget(amountRow(
        rows, QStringLiteral("overlayTotalRow"), textLabel(rows, caption, {}, 14, true),
        textLabel(rows, saleMoneyText(m_lastSaleTotal), QStringLiteral("overlayTotal"), 14, true)));
}

void SalesPage::cartChanged() {
    // The grid model is told first so the tile quantities update, then the panel totals follow.
    m_grid->productModel()->cartChanged();
    refreshPanel();
}

// --- Actions ------------------------------------------------------------------------------------

void SalesPage::handleBarcodeScan(const QString& text) {
    guarded(this, QString(), [&] {
        // Blank or whitespace-only input adds nothing, but the field is still cleared and
        // refocused below.
        if (text.trimmed().isEmpty())
            return;
        if (const std::optional<Product> found = findProductByScan(m_provider.products(), text)) {
            m_cart.increment(found->id);
            cartChanged();
            // Scrolls so the tile of the scanned product can be seen, when the current filter
            // shows it.
            revealTile(found->id);
            // Twins from a file made before a code was refused to a second product.
            if (const qsizetype sharing = productsWithCode(m_provider.products(), text);
                sharing > 1)
                showMessage(this,
                            found->name + QStringLiteral(" eklendi; bu barkod ") +
                                QString::number(sharing) + QStringLiteral(" üründe kayıtlı"),
                            QColor(material::kOrange), 3000);
            else
                showMessage(this, found->name + QStringLiteral(" eklendi"), {}, 1000);
        } else {
            showMessage(this, QStringLiteral("Ürün bulunamadı"), QColor(material::kRed), 2000);
        }
    });
    // Runs after the guarded block whatever it did, so the next scan starts in an empty, focused
    // field.
    m_scanner->clear();
    m_scanner->setFocus();
}

void SalesPage::handleScanElsewhere(const QString& code) {
    // closeOverlay empties the cart, so a scan after a completed sale starts a new cart holding
    // only that product.
    if (m_saleCompleted)
        closeOverlay();
    handleBarcodeScan(code);
}

void SalesPage::revealTile(const QString& productId) {
    // A negative row means the product is not in the grid's current product list.
    const int row = m_grid->rowOfProduct(productId);
    if (row < 0)
        return; // not under the search or category chosen
    // The part of the grid the page shows: on a low screen the page hides the grid's lower rows.
    const QRect shown = m_grid->viewport()->visibleRegion().boundingRect();
    // First the grid itself scrolls, but only when the tile is not wholly inside the grid's
    // visible part.
    if (!shown.contains(m_grid->tileRect(row)))
        m_grid->scrollTo(m_grid->productModel()->index(row), QAbstractItemView::PositionAtTop);
    // The tile rectangle is read again because scrollTo may have moved it.
    const QRect tile = m_grid->tileRect(row);
    const QPoint centre = m_grid->viewport()->mapTo(m_scroll->widget(), tile.center());
    // The margins are half the tile plus 4 px around its centre. For example, a 120×80 tile gives
    // margins 64 and 44, so the whole tile plus 4 px shows in the page.
    m_scroll->ensureVisible(centre.x(), centre.y(), tile.width() / 2 + 4, tile.height() / 2 + 4);
}

void SalesPage::setKdvEnabled(bool enabled) {
    // Turning KDV off keeps the rate values; only turning it on resets them.
    m_choices.kdvEnabled = enabled;
    if (enabled) {
        // A rate chosen in the menu and not confirmed is dropped.
        m_choices.kdvRate = m_provider.companyInfo().kdvRate;
        m_pendingKdvRate = m_choices.kdvRate;
    }
    refreshPanel();
}

void SalesPage::confirmKdvRate() {
    const double rate = m_pendingKdvRate;
    // The sale takes the rate only once it is stored, so the page never counts with a rate
    // that the next sales page would not start with.
    if (guardedSave(this, m_kdvConfirm, QStringLiteral("KDV oranı kaydedilemedi: "),
                    [&] { m_provider.updateKdvRate(rate); })) {
        m_choices.kdvRate = rate;
        // The message shows the rate truncated to a whole number; the menu offers only whole
        // rates.
        showMessage(this,
                    QStringLiteral("KDV oranı %") + QString::number(qint64(rate)) +
                        QStringLiteral(" olarak kaydedildi"),
                    {}, 2000);
    } else {
        // On failure the menu returns to the rate the sale is counting with.
        m_pendingKdvRate = m_choices.kdvRate;
    }
    refreshPanel();
}

void SalesPage::completeSale() {
    if (m_cart.isEmpty())
        return;
    double grandTotal = 0;
    CompletedSale sold;
    // A snapshot of the cart lines, the choices and a copy of each product still found is taken
    // before saving, so the overlay and receipt describe the sale as sold. Lines whose product is
    // missing get no product copy.
    sold.cart = m_cart.lines();
    sold.choices = m_choices;
    for (const CartLine& line : sold.cart)
        if (const Product* p = findProductById(m_provider.products(), line.productId))
            sold.products << *p;
    const bool stored =
        guardedSave(this, m_complete, QStringLiteral("Satış tamamlanırken hata oluştu: "), [&] {
            // The checkout is built from the live cart and choices, stamped with the current
            // app-clock time.
            const SaleCheckout checkout =
                buildSaleCheckout(m_provider.products(), m_cart.lines(), m_choices,
                                  appClock().now().toMSecsSinceEpoch());
            m_provider.recordSale(checkout.stockUpdates, checkout.lines);
            // grandTotal is set only if recordSale returns without failing; otherwise it stays 0
            // and stored is false.
            grandTotal = checkout.totals.grandTotal;
        });
    // On failure nothing in the cart or the overlay changes, so the same sale can be tried again;
    // the panel and overlay are refreshed either way.
    if (stored) {
        m_lastSaleTotal = grandTotal;
        sold.total = grandTotal;
        m_completed = std::move(sold);
        m_saleCompleted = true;
        // OverlayKeyGuard reads this value through its reference to time its key guard.
        m_overlayOpenedMs = appClock().now().toMSecsSinceEpoch();
        // The overlay replaces the whole page: the history comes back with its tabs closed.
        m_history->reset();
    }
    refreshPanel();
    refreshOverlay();
}

void SalesPage::printSalesReceipt() {
    // Without a completed sale there is no snapshot to print.
    if (!m_saleCompleted)
        return;
    outputDocument(
        this,
        {QStringLiteral("Yazdırma hatası: "), QStringLiteral("Error printing sales receipt: "),
         DocumentOutput::PrintThenShare},
        [&] {
            // The receipt uses the snapshot and the stored total, but its time is when it is
            // printed, not when the sale was made.
            return buildSalesReceipt(m_provider.companyInfo(), m_completed.products,
                                     m_completed.cart, m_completed.choices, m_completed.total,
                                     appClock().now().toMSecsSinceEpoch());
        });
}

void SalesPage::closeOverlay() {
    // The flag is cleared and the cart emptied before the redraws, so the stack returns to the
    // selling view with an empty panel.
    m_saleCompleted = false;
    m_cart.clear();
    // The grid model is told so tile quantities drop back to zero; cartChanged is not used because
    // refreshPanel follows anyway.
    m_grid->productModel()->cartChanged();
    refreshPanel();
    refreshOverlay();
    // Focus goes back to the scanner field so the next scan starts a new sale.
    m_scanner->setFocus();
}

} // namespace selvano
