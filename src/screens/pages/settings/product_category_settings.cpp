#include "screens/pages/settings/product_category_settings.h"

#include "providers/app_provider.h"
#include "widgets/card.h"
#include "widgets/confirm_dialog.h"
#include "widgets/flow_layout.h"
#include "widgets/icons.h"
#include "widgets/long_text.h"
#include "widgets/page_action.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvano {

ProductCategorySettings::ProductCategorySettings(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("productCategorySettings"));
    const QColor orange(material::kOrange);
    QVBoxLayout* body = buildSectionCard(this, QStringLiteral("Ürün Kategorileri"),
                                         QStringLiteral("shopping_bag"), orange);

    auto* heading = new QLabel(QStringLiteral("Ürün Kategorileri"), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    body->addWidget(heading);
    m_readFailure = addReadFailureNote(body, this);

    auto* row = new QHBoxLayout;
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("categoryInput"));
    m_input->setPlaceholderText(QStringLiteral("Yeni kategori ekle"));
    auto* addButton = new QPushButton(QStringLiteral("Ekle"), this);
    addButton->setObjectName(QStringLiteral("categoryAddButton"));
    addButton->setMinimumSize(120, 45);
    styleFilledButton(addButton, orange, Qt::white, true);
    QFont addFont = addButton->font();
    addFont.setPixelSize(14);
    addButton->setFont(addFont);
    row->addWidget(m_input, 1);
    row->addWidget(addButton);
    body->addLayout(row);

    auto* chipHost = new QWidget(this);
    chipHost->setObjectName(QStringLiteral("categoryChips"));
    m_chips = new FlowLayout(chipHost, 12, 12);
    m_chips->setContentsMargins(0, 0, 0, 0);
    body->addWidget(chipHost);

    connect(m_input, &QLineEdit::returnPressed, this, [this] { addCategory(); });
    connect(addButton, &QPushButton::clicked, this, [this] { addCategory(); });
    connect(&m_provider, &AppProvider::changed, this, [this] { redrawChips(); });
    redrawChips();
}

void ProductCategorySettings::redrawChips() {
    showReadFailureNote(m_readFailure, m_provider.settingsReadFailure(
                                           AppProvider::SettingsList::ProductCategories));
    m_chips->clear();
    QWidget* host = m_chips->parentWidget();
    const QColor orange(material::kOrange);
    QColor ground = orange;
    ground.setAlpha(40);
    for (const QString& name : m_provider.productCategories()) {
        auto* chip = new QFrame(host);
        chip->setObjectName(QStringLiteral("categoryChip"));
        chip->setProperty("category", name);
        chip->setStyleSheet(QStringLiteral("QFrame#categoryChip { background: %1; border: 1px "
                                           "solid %2; border-radius: 14px; }")
                                .arg(cssColor(ground), cssColor(orange)));
        auto* layout = new QHBoxLayout(chip);
        layout->setContentsMargins(10, 2, 4, 2);
        layout->setSpacing(4);
        // A stored name may be of any length: a label of a megabyte takes seconds to lay out.
        auto* label = new QLabel(shownPart(name), chip);
        label->setTextFormat(Qt::PlainText);
        label->setToolTip(cutTextTooltip(name));
        label->setStyleSheet(QStringLiteral("background: transparent;"));
        auto* remove = new QToolButton(chip);
        remove->setObjectName(QStringLiteral("categoryDeleteButton"));
        remove->setToolTip(QStringLiteral("Sil"));
        remove->setAutoRaise(true);
        setMaterialIcon(remove, QStringLiteral("close"), orange, 16);
        layout->addWidget(label);
        layout->addWidget(remove);
        // Queued: the chip is rebuilt by the removal its own button starts.
        connect(
            remove, &QToolButton::clicked, this, [this, name] { removeCategory(name); },
            Qt::QueuedConnection);
        m_chips->addWidget(chip);
    }
}

void ProductCategorySettings::addCategory() {
    const QString name = m_input->text().trimmed();
    if (name.isEmpty())
        return;
    // A name stored already is left alone by the storage: the input still empties.
    if (guardedOk(this, QStringLiteral("Kategori eklenirken hata oluştu: "),
                  [&] { m_provider.addProductCategory(name); }))
        m_input->clear();
}

void ProductCategorySettings::removeCategory(const QString& name) {
    ConfirmOptions question;
    question.title = QStringLiteral("Kategori Sil");
    question.message = QStringLiteral("\"") + shownPart(name) +
                       QStringLiteral("\" kategorisini silmek istiyor musunuz?");
    question.confirmColor = QColor(material::kRed);
    // A failed removal is logged by the provider and not shown here.
    guardedSilent([&] {
        if (confirm(this, question))
            m_provider.removeProductCategory(name);
    });
}

} // namespace selvano
