/*
 * Builds the add-stock dialog on EditDialogFrame. The constructor lays out the current stock, a
 * quantity input and a problem label with its space reserved, and sends scans to that label.
 * check() parses the typed quantity against the stock captured at opening, shows any reason, and
 * records the new total and the added amount. store() writes the product with that total and
 * reports the added amount, so it relies on the values the latest check() left.
 */
#include "screens/pages/stock/add_stock_dialog.h"

#include "models/stock_level.h"
#include "providers/app_provider.h"
#include "services/stock_entry.h"
#include "widgets/form_layout.h"
#include "widgets/input_filters.h"
#include "widgets/message_bar.h"
#include "widgets/scan_capture.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace selvano {

namespace {

// A 400-wide record dialog whose save button reads "Ekle" in green; a failed store shows its
// reason after the given prefix.
EditDialogConfig addStockConfig() {
    EditDialogConfig c =
        EditDialogConfig::record(QStringLiteral("addStockDialog"), QStringLiteral("Stok Ekle"));
    c.width = 400;
    c.saveText = QStringLiteral("Ekle");
    c.saveColor = QColor(material::kGreen);
    c.failurePrefix = QStringLiteral("Stok eklenirken hata oluştu: ");
    return c;
}

} // namespace

AddStockDialog::AddStockDialog(AppProvider& provider, const Product& product, QWidget* parent)
    : EditDialogFrame(addStockConfig(), parent), m_provider(provider), m_product(product) {
    column()->addWidget(
        makeTextLabel(body(), QStringLiteral("Mevcut Stok: ") + stockNumberText(product.stock),
                      QStringLiteral("currentStockLabel"), 0));
    m_quantity = addLine(QStringLiteral("Eklenecek Stok Miktarı"), QStringLiteral("addStockInput"),
                         QString());
    installQuantityInput(m_quantity);
    m_problem = makeErrorLabel(body(), QString(), QStringLiteral("addStockProblem"));
    // The reason takes its room from the start, so showing it moves nothing.
    QSizePolicy keep = m_problem->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_problem->setSizePolicy(keep);
    column()->addWidget(m_problem);
    // Typing hides the last reason, and the next check decides whether it shows again.
    connect(m_quantity, &QLineEdit::textEdited, m_problem, &QLabel::hide);
    // A scanned label is no quantity: the input keeps what was typed and the reason shows.
    setScanTarget(this,
                  {.note = m_problem,
                   .noteText = QStringLiteral("Okutulan barkod stok miktarı olarak alınmadı")});
    finishInputs();
    m_quantity->setFocus();
}

bool AddStockDialog::check() {
    // Added to the stock shown at opening, not to one read again now.
    const StockAddition addition = readStockAddition(m_quantity->text(), m_product.stock);
    const QString problem = addition.problemText();
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    // Copied whatever the kind, so both fields always hold the latest parse, even a refused one.
    m_newStock = addition.newStock;
    m_added = addition.quantity;
    return addition.kind == StockAddition::Kind::Add;
}

void AddStockDialog::store() {
    m_provider.updateProduct(m_product.copyWith({.stock = m_newStock}));
    showMessage(parentWidget() ? parentWidget() : this,
                QStringLiteral("Stok eklendi: +") + QString::number(m_added));
}

} // namespace selvano
