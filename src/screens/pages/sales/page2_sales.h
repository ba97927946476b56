#pragma once

#include "services/sale_totals.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace selvano {

class AppProvider;
class FilterBar;
class ProductGrid;
class SalesHistorySection;

// The sales page: the sale information panel (totals, discount, KDV, payment, checkout) on the
// left, the product selection (scanner, search, category, grid) on the right, the sales
// history under them, and the completion overlay in place of all of it after a sale. Nothing of a
// cart is stored: the main screen builds a new instance each time its rail item is chosen.
class SalesPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPanelWidth = 280;
    static constexpr int kGridHeight = 600;
    static constexpr int kCategoryWidth = 180;

    SalesPage(AppProvider& provider, QWidget* parent = nullptr);

    const SaleCart& cart() const { return m_cart; }
    const SaleChoices& choices() const { return m_choices; }
    double pendingKdvRate() const { return m_pendingKdvRate; }
    bool saleCompleted() const { return m_saleCompleted; }
    double lastSaleTotal() const { return m_lastSaleTotal; }
    // What the panel shows now.
    SaleTotals totals() const;

    QLineEdit* scannerField() const { return m_scanner; }
    FilterBar* filters() const { return m_filters; }
    ProductGrid* grid() const { return m_grid; }
    QComboBox* discountTypeBox() const { return m_discountType; }
    QLineEdit* discountField() const { return m_discount; }
    QCheckBox* kdvCheck() const { return m_kdvCheck; }
    QComboBox* kdvRateBox() const { return m_kdvRateBox; }
    QPushButton* kdvConfirmButton() const { return m_kdvConfirm; }
    QComboBox* paymentTypeBox() const { return m_paymentType; }
    QPushButton* completeButton() const { return m_complete; }
    QWidget* overlay() const { return m_overlay; }
    QPushButton* printReceiptButton() const { return m_printReceipt; }
    QPushButton* closeButton() const { return m_close; }
    SalesHistorySection* history() const { return m_history; }

    // The scanner's Enter, with the field's text.
    void handleBarcodeScan(const QString& text);
    // A code the scanner typed into another input of the page, or onto the completion overlay
    // (which it closes: the scan begins the next sale).
    void handleScanElsewhere(const QString& code);
    // "Fiş Yazdır": the receipt of the sale just completed, printed and then offered as
    // "satis_fis_<ms>.pdf" ("Yazdırma hatası: " + the error on a failure).
    void printSalesReceipt();

private:
    // What the overlay and its receipt show: the sale as it was completed (the sold products
    // with the names and prices it was sold at, the cart, the choices and the recorded total),
    // whatever the lists do until "Kapat".
    struct CompletedSale {
        QList<Product> products;
        QList<CartLine> cart;
        SaleChoices choices;
        double total = 0;
    };

    QWidget* buildSelling();
    QWidget* buildInfoPanel(QWidget* parent);
    QWidget* buildSelectionPanel(QWidget* parent);
    QWidget* buildOverlay();
    // The first frame: the scanner takes the focus and the rates take the company's.
    void afterFirstFrame();

    void redraw();
    void refreshGrid();
    void refreshPanel();
    void refreshOverlay();
    void fillOverlayRows();
    void cartChanged();
    // The product's tile scrolled into sight, in the grid and on the page.
    void revealTile(const QString& productId);
    void setKdvEnabled(bool enabled);
    void confirmKdvRate();
    void completeSale();
    void closeOverlay();

    AppProvider& m_provider;
    SaleCart m_cart;
    SaleChoices m_choices;
    double m_pendingKdvRate = 20;
    bool m_saleCompleted = false;
    qint64 m_overlayOpenedMs = 0; // by the program's clock
    double m_lastSaleTotal = 0;
    CompletedSale m_completed;

    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLineEdit* m_scanner = nullptr;
    FilterBar* m_filters = nullptr;
    ProductGrid* m_grid = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_subtotalCaption = nullptr;
    QLabel* m_subtotal = nullptr;
    QComboBox* m_discountType = nullptr;
    QLineEdit* m_discount = nullptr;
    QWidget* m_discountRow = nullptr;
    QLabel* m_discountAmount = nullptr;
    QLabel* m_discountRefused = nullptr;
    QCheckBox* m_kdvCheck = nullptr;
    QWidget* m_kdvChoice = nullptr;
    QComboBox* m_kdvRateBox = nullptr;
    QPushButton* m_kdvConfirm = nullptr;
    QWidget* m_kdvRow = nullptr;
    QLabel* m_kdvCaption = nullptr;
    QLabel* m_kdvAmount = nullptr;
    QLabel* m_total = nullptr;
    QComboBox* m_paymentType = nullptr;
    QPushButton* m_complete = nullptr;
    QWidget* m_overlay = nullptr;
    QVBoxLayout* m_overlayRows = nullptr;
    QPushButton* m_printReceipt = nullptr;
    QPushButton* m_close = nullptr;
    SalesHistorySection* m_history = nullptr;
};

} // namespace selvano
