/*
 * Implements the search page: a query field, a list model of hits, a delegate that paints each hit
 * as a card with a clickable "Detay" button, and read-only detail popups. Each keystroke and each
 * provider change calls rebuild, which updates the RecordSearchIndex from the provider's four
 * record lists, fills the model, and switches the stacked widget between the list and a grey
 * message line. A click on a card's button, or activation of a row, goes through openRow to
 * openDetail. openDetail picks the record kind and builds label/value rows: the fixed fields
 * first, then the form's custom fields. showDetail then opens a self-deleting popup sized to its
 * content. sizeHint, paint and editorEvent share the same constants and font helpers, so the
 * button that is hit-tested is exactly where it is drawn.
 */
#include "screens/pages/search/page_search.h"

#include "providers/app_provider.h"
#include "services/message_templates.h"
#include "utils/app_error.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "utils/log.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace selvano {

namespace {

// Each row rect includes kCardGap at its bottom. sizeHint adds the gap to the row height, and
// cardGeometry and detailButtonRect both trim it off again, so the painted card and the clickable
// area stay in step.
constexpr int kCardGap = 8;   // between two cards
constexpr int kCardPadH = 16; // inside a card, left and right
constexpr int kCardPadV = 12; // inside a card, top and bottom
constexpr int kIconSize = 18; // the eye of "Detay"
// This is also a floor on the content height in sizeHint, so a row is never shorter than the
// button.
constexpr int kButtonHeight = 36;

const QString kDetailText = QStringLiteral("Detay");
const QString kPromptText = QStringLiteral("Aramak için yukarıdan yazın.");
const QString kNoHitsText = QStringLiteral("Sonuç bulunamadı.");

// The pill font is always 12 pt bold, whatever the view's font size. The same helper measures the
// pill in cardGeometry and sizeHint and draws its text in paint, so the text fits the pill.
QFont pillFont(const QFont& base) {
    QFont f = base;
    f.setBold(true);
    f.setPointSizeF(12);
    return f;
}

QFont titleFont(const QFont& base) {
    QFont f = base;
    f.setBold(true);
    return f;
}

QFont buttonFont(const QFont& base) {
    QFont f = base;
    f.setWeight(QFont::Medium);
    return f;
}

// The rectangles of one painted row, in the view's coordinates.
struct CardGeometry {
    QRect card, pill, text, date, button;
};

// Lays out from the right: the button comes first from detailButtonRect, the date goes left of it,
// and the pill is pinned at the inner left. The text gets whatever lies between the pill and the
// date. Only the inner rect's left, top, height and vertical centre are used, not its right edge.
CardGeometry cardGeometry(const QRect& row, const QFont& font, const QString& kind,
                          const QString& dateText) {
    CardGeometry g;
    g.card = row.adjusted(0, 0, -1, -kCardGap);
    const QRect inner = g.card.adjusted(kCardPadH, kCardPadV, -8, -kCardPadV);
    const int middle = inner.center().y();

    g.button = SearchResultDelegate::detailButtonRect(row, font);

    const QFontMetrics plain(font);
    const int dateWidth = plain.horizontalAdvance(dateText);
    // The date rect is exactly as wide as its text, and its right edge ends 12 px left of the
    // button.
    g.date = QRect(g.button.left() - 12 - dateWidth, inner.top(), dateWidth, inner.height());

    const QFontMetrics pill(pillFont(font));
    const int pillHeight = pill.height() + 8;
    // The pill is 20 px wider and 8 px taller than its text, and is centred vertically on the
    // card's inner area.
    g.pill =
        QRect(inner.left(), middle - pillHeight / 2, pill.horizontalAdvance(kind) + 20, pillHeight);

    const int textLeft = g.pill.right() + 13;
    // The width is clamped at 0. With a long kind name or date on a narrow row, the text rect
    // becomes empty rather than negative, and elision then draws nothing.
    g.text =
        QRect(textLeft, inner.top(), std::max(0, g.date.left() - 12 - textLeft), inner.height());
    return g;
}

// std::get throws std::bad_variant_access if the item's record holds another alternative. openRow
// catches and logs that.
template <class T> const T& recordOf(const SearchResultItem& item) {
    return std::get<T>(item.record);
}

} // namespace

// ---- SearchResultModel

void SearchResultModel::setResults(SearchResults results) {
    // A reset rather than row inserts. Views drop all their indexes, and every
    // QPersistentModelIndex, including the delegate's pressed row, becomes invalid, so a rebuild
    // during a press cancels that click.
    beginResetModel();
    m_results = std::move(results);
    endResetModel();
}

int SearchResultModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : m_results.size();
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
    // A bad or out-of-range index yields an empty QVariant for every role.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_results.size())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip carries the full title, since paint may elide it.
    case Qt::ToolTipRole:
        return m_results.title(row);
    case TypeRole:
        // Stored as an int; paint converts it back with SearchType(...).
        return int(m_results.type(row));
    case IdRole:
        return m_results.id(row);
    case SubtitleRole:
        return m_results.subtitle(row);
    case DateTextRole:
        // Formatted here once, so cardGeometry measures the same string that paint draws.
        return formatRecordDate(m_results.date(row));
    case KindNameRole:
        return SearchPage::kindName(m_results.type(row));
    default:
        return {};
    }
}

// ---- SearchResultDelegate

QRect SearchResultDelegate::detailButtonRect(const QRect& rowRect, const QFont& font) {
    // This must match cardGeometry's card rect, because editorEvent hit-tests with it. The width
    // is 8 left padding + 18 icon + 6 gap + the text advance + 12 right padding; paint puts the
    // icon at left + 8 and the text at left + 32. The button is 36 px tall, centred on the card,
    // and its right edge sits 9 px inside card.right().
    const QRect card = rowRect.adjusted(0, 0, -1, -kCardGap);
    const QFontMetrics metrics(buttonFont(font));
    const int width = 8 + kIconSize + 6 + metrics.horizontalAdvance(kDetailText) + 12;
    return QRect(card.right() - 8 - width, card.center().y() - kButtonHeight / 2, width,
                 kButtonHeight);
}

// The index is ignored, so every row has the same height; this is what lets the view use uniform
// item sizes. For example, with a pill font of 20 px height, a title of 18 px and plain text of 17
// px: max(28, 37, 36) = 37, and 37 + 24 + 8 = 69 px. The 400 width is only a nominal value.
QSize SearchResultDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& /*index*/) const {
    const QFontMetrics pill(pillFont(option.font));
    const QFontMetrics title(titleFont(option.font));
    const QFontMetrics plain(option.font);
    const int content =
        std::max({pill.height() + 8, title.height() + 2 + plain.height(), kButtonHeight});
    return QSize(400, content + 2 * kCardPadV + kCardGap);
}

void SearchResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const auto type = SearchType(index.data(SearchResultModel::TypeRole).toInt());
    const QColor color = SearchPage::kindColor(type);
    const QString kind = index.data(SearchResultModel::KindNameRole).toString();
    const QString dateText = index.data(SearchResultModel::DateTextRole).toString();
    const CardGeometry g = cardGeometry(option.rect, option.font, kind, dateText);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The card; the current row (keyboard) shows its border in full colour.
    const bool focused = option.state & QStyle::State_HasFocus;
    // An unfocused card gets a faint border at 25 % alpha of its kind's colour.
    painter->setPen(QPen(focused ? color : withAlpha(color, 0.25), 1));
    painter->setBrush(Qt::white);
    // The half-pixel inset puts the 1 px antialiased line on pixel centres inside the card rect.
    painter->drawRoundedRect(QRectF(g.card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    // The kind's pill.
    painter->setPen(QPen(withAlpha(color, 0.3), 1));
    painter->setBrush(withAlpha(color, 0.12));
    // A radius of half the height gives the pill fully round ends.
    painter->drawRoundedRect(QRectF(g.pill).adjusted(0.5, 0.5, -0.5, -0.5), g.pill.height() / 2.0,
                             g.pill.height() / 2.0);
    painter->setFont(pillFont(option.font));
    painter->setPen(color);
    painter->drawText(g.pill, Qt::AlignCenter, kind);

    // Title over subtitle.
    const QFont bold = titleFont(option.font);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics plainMetrics(option.font);
    // Title and subtitle are centred as one block on the text rect. This block height is the same
    // middle term that sizeHint uses.
    const int block = boldMetrics.height() + 2 + plainMetrics.height();
    const int top = g.text.center().y() - block / 2;
    painter->setFont(bold);
    painter->setPen(QColor(scheme::kOnSurface));
    painter->drawText(QRect(g.text.left(), top, g.text.width(), boldMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      boldMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                             g.text.width()));
    painter->setFont(option.font);
    // This grey pen and the plain font stay in effect for the date drawn next.
    painter->setPen(QColor(material::kGrey600));
    painter->drawText(
        QRect(g.text.left(), top + boldMetrics.height() + 2, g.text.width(), plainMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        plainMetrics.elidedText(index.data(SearchResultModel::SubtitleRole).toString(),
                                Qt::ElideRight, g.text.width()));

    // Date and "Detay".
    painter->drawText(g.date, Qt::AlignRight | Qt::AlignVCenter, dateText);
    const QColor primary(scheme::kPrimary);
    // The tinted button background shows only while the left button is held after a press inside
    // this row's button; editorEvent sets and clears m_pressed.
    const bool pressed = m_pressed.isValid() && m_pressed == index;
    if (pressed) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(primary, 0.12));
        painter->drawRoundedRect(QRectF(g.button), kButtonHeight / 2.0, kButtonHeight / 2.0);
    }
    const QPixmap eye =
        materialPixmap(QStringLiteral("visibility"), primary, kIconSize,
                       painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
    painter->drawPixmap(
        QRect(g.button.left() + 8, g.button.center().y() - kIconSize / 2, kIconSize, kIconSize),
        eye);
    painter->setFont(buttonFont(option.font));
    painter->setPen(primary);
    painter->drawText(g.button.adjusted(8 + kIconSize + 6, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter, kDetailText);
    // Pairs with save() so the fonts, pens and brushes set here don't leak into the next row's
    // painting.
    painter->restore();
}

// A click counts only if both the left press and the release land inside the same row's button.
// Anything else, including other mouse buttons, goes to the base class.
bool SearchResultDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const bool inside =
            detailButtonRect(option.rect, option.font).contains(mouse->position().toPoint());
        if (event->type() == QEvent::MouseButtonPress) {
            // A press outside the button clears any earlier press. Returning true on a press
            // inside consumes it, so the view does not treat it as an ordinary press on the row.
            m_pressed = inside ? QPersistentModelIndex(index) : QPersistentModelIndex();
            return inside;
        }
        // Releasing outside the button, or on another row, cancels. m_pressed is cleared on every
        // left release, so a stale press never carries into the next click.
        const bool clicked = inside && m_pressed.isValid() && m_pressed == index;
        m_pressed = QPersistentModelIndex();
        if (clicked)
            emit detailRequested(index);
        return clicked;
    }
    default:
        break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- SearchPage

QString SearchPage::kindName(SearchType type) {
    // deviceTransaction, and any value outside the listed enumerators, falls through to the final
    // return. kindColor, detailTitle and openDetail follow the same pattern.
    switch (type) {
    case SearchType::service:
        return QStringLiteral("Hizmet Kaydı");
    case SearchType::appointment:
        return QStringLiteral("Randevu");
    case SearchType::quote:
        return QStringLiteral("Teklif");
    case SearchType::deviceTransaction:
        break;
    }
    return QStringLiteral("Alım Satım");
}

// This one colour tints the card border, the pill, and the detail popup's titles, box border and
// background.
QColor SearchPage::kindColor(SearchType type) {
    switch (type) {
    case SearchType::service:
        return QColor(material::kBlue);
    case SearchType::appointment:
        return QColor(material::kAmber);
    case SearchType::quote:
        return QColor(material::kDeepPurple);
    case SearchType::deviceTransaction:
        break;
    }
    return QColor(material::kTeal);
}

QString SearchPage::detailTitle(SearchType type) {
    switch (type) {
    case SearchType::service:
        return QStringLiteral("Hizmet Kaydı Detayı");
    case SearchType::appointment:
        return QStringLiteral("Randevu Detayı");
    case SearchType::quote:
        return QStringLiteral("Teklif Detayı");
    case SearchType::deviceTransaction:
        break;
    }
    return QStringLiteral("Alım Satım Detayı");
}

// Walks the fields in the given order and uses each one's fieldName as the label. A field is
// skipped if its id is absent from extraFields or its text is empty.
DetailRows SearchPage::customFieldRows(const QList<FormFieldDefinition>& fields,
                                       const JsonMap& extraFields) {
    DetailRows rows;
    for (const FormFieldDefinition& field : fields) {
        if (!extraFields.contains(field.id))
            continue;
        const QString value = extraFields.text(field.id);
        if (!value.isEmpty())
            rows.set(field.fieldName, value);
    }
    return rows;
}

namespace {

using FixedRows = std::initializer_list<std::pair<QString, QString>>;

// The fixed rows in order, then the custom-field rows of the kind's form over them.
DetailRows rowsOf(FixedRows fixed, const QList<FormFieldDefinition>& fields,
                  const JsonMap& extraFields) {
    // Fixed rows are passed to set whatever their value. Custom rows were already filtered for
    // emptiness by customFieldRows and are set afterwards, so they come later in order.
    DetailRows rows;
    for (const auto& [label, value] : fixed)
        rows.set(label, value);
    const DetailRows custom = SearchPage::customFieldRows(fields, extraFields);
    for (const auto& [label, value] : custom.entries())
        rows.set(label, value);
    return rows;
}

// The amount is read as text from extraFields under the given key and passed through
// shownAmountText; these prices are not typed fields of the records.
QString amountOf(const JsonMap& extraFields, const QString& key) {
    return shownAmountText(extraFields.text(key));
}

} // namespace

// The fees come from the "repairPrice" and "partPrice" keys of the device's extraFields.
DetailRows SearchPage::serviceRows(const Device& d, const QList<FormFieldDefinition>& fields) {
    return rowsOf(
        {{QStringLiteral("Müşteri Adı"), d.customerName},
         {QStringLiteral("Telefon"), d.phone},
         {QStringLiteral("Cihaz Türü"), d.deviceType},
         {QStringLiteral("Marka"), d.brand},
         {QStringLiteral("Model"), d.model},
         {QStringLiteral("Seri No"), d.serialNo},
         {QStringLiteral("Arıza"), d.issue},
         {QStringLiteral("Tarih"), formatRecordDate(d.date)},
         {QStringLiteral("Durum"), d.status},
         {QStringLiteral("Ücret"), amountOf(d.extraFields, QStringLiteral("repairPrice"))},
         {QStringLiteral("Parça Ücreti"), amountOf(d.extraFields, QStringLiteral("partPrice"))}},
        fields, d.extraFields);
}

DetailRows SearchPage::appointmentRows(const Appointment& a,
                                       const QList<FormFieldDefinition>& fields) {
    // The duration is shown in minutes: an estimatedDuration of 45 becomes "45 dk".
    return rowsOf(
        {{QStringLiteral("Müşteri Adı"), a.customerName},
         {QStringLiteral("Telefon"), a.phone},
         {QStringLiteral("Arıza"), a.issueDescription},
         {QStringLiteral("İşlem Açıklaması"), a.notes},
         {QStringLiteral("Randevu Tarihi"), formatRecordDate(a.appointmentDate)},
         {QStringLiteral("Randevu Saati"), a.appointmentTime},
         {QStringLiteral("Tahmini Süre"),
          QString::number(a.estimatedDuration) + QStringLiteral(" dk")},
         {QStringLiteral("Ücret"), amountOf(a.extraFields, QStringLiteral("fee"))},
         {QStringLiteral("Parça Fiyatı"), amountOf(a.extraFields, QStringLiteral("partPrice"))}},
        fields, a.extraFields);
}

DetailRows SearchPage::quoteRows(const Quote& q, const QList<FormFieldDefinition>& fields) {
    // A quote without validUntil gets an empty validity row instead of a formatted date.
    return rowsOf(
        {{QStringLiteral("Müşteri Adı"), q.customerName},
         {QStringLiteral("Telefon"), q.phone},
         {QStringLiteral("Teklif Tarihi"), formatRecordDate(q.quoteDate)},
         {QStringLiteral("Geçerlilik Tarihi"),
          q.validUntil ? formatRecordDate(*q.validUntil) : QString()},
         {QStringLiteral("Hizmet"), q.service},
         {QStringLiteral("İşlem Açıklaması"), q.notes},
         {QStringLiteral("Ücret"), amountOf(q.extraFields, QStringLiteral("fee"))},
         {QStringLiteral("Parça Ücreti"), amountOf(q.extraFields, QStringLiteral("partPrice"))},
         {QStringLiteral("Durum"), q.status}},
        fields, q.extraFields);
}

DetailRows SearchPage::deviceTransactionRows(const DeviceTransaction& t,
                                             const QList<FormFieldDefinition>& fields) {
    // Unlike the other kinds, the price here is a typed field, shown with two decimals: 1500
    // becomes "1500.00". Missing notes become an empty string.
    return rowsOf({{QStringLiteral("Müşteri Adı"), t.customerName},
                   {QStringLiteral("Telefon"), t.customerPhone},
                   {QStringLiteral("T.C."), t.customerTc},
                   {QStringLiteral("Adres"), t.customerAddress},
                   {QStringLiteral("İşlem Türü"), t.type},
                   {QStringLiteral("Cihaz Türü"), t.deviceType},
                   {QStringLiteral("Marka"), t.brand},
                   {QStringLiteral("Model"), t.model},
                   {QStringLiteral("Seri No"), t.serialNo},
                   {QStringLiteral("Fiziksel Durum"), t.physicalCondition},
                   {QStringLiteral("Fiyat"), QString::number(t.price, 'f', 2)},
                   {QStringLiteral("Tarih"), formatRecordDate(t.date)},
                   {QStringLiteral("Notlar"), t.notes.value_or(QString())}},
                  fields, t.extraFields);
}

// Builds the title, the search card and the stack. The stack shows the prompt label first, because
// it is added before the list. Then it wires typing, provider changes and both ways of opening a
// hit.
SearchPage::SearchPage(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("SearchPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(
        makeTextLabel(this, QStringLiteral("Arama"), QStringLiteral("pageTitle"), 18, true));

    // The search field in a white card.
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("searchCard"));
    card->setStyleSheet(QStringLiteral("QFrame#searchCard { background: white; border: 1px solid "
                                       "%1; border-radius: 12px; }")
                            .arg(cssColor(QColor(scheme::kOutlineVariant))));
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(16, 10, 16, 10);
    cardRow->setSpacing(12);
    cardRow->addWidget(
        makeIconLabel(QStringLiteral("search"), QColor(scheme::kOnSurfaceVariant), 24, card));
    m_searchField = new QLineEdit(card);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(
        QStringLiteral("Genel Arama (isim, telefon, arıza, TC, adres, vb.)"));
    m_searchField->setAccessibleName(m_searchField->placeholderText());
    m_searchField->setFrame(false);
    m_searchField->setMinimumHeight(36);
    cardRow->addWidget(m_searchField, 1);
    layout->addWidget(card);

    // The hits, or a centred grey line.
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("searchResultsStack"));
    m_emptyText = new QLabel(kPromptText, m_stack);
    m_emptyText->setObjectName(QStringLiteral("searchEmptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setStyleSheet(
        QStringLiteral("color: %1;").arg(cssColor(QColor(material::kGrey600))));
    QFont emptyFont = m_emptyText->font();
    emptyFont.setPointSize(12);
    m_emptyText->setFont(emptyFont);
    m_stack->addWidget(m_emptyText);

    m_model = new SearchResultModel(this);
    m_list = new QListView(m_stack);
    m_list->setObjectName(QStringLiteral("searchResults"));
    m_list->setModel(m_model);
    // The delegate is parented to the list and is deleted with it. Its detailRequested signal is
    // connected further down.
    auto* delegate = new SearchResultDelegate(m_list);
    m_list->setItemDelegate(delegate);
    // This is valid because sizeHint gives every row the same height.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // No selection and no editing: the only interactions are the button and row activation.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_stack->addWidget(m_list);
    layout->addWidget(m_stack, 1);

    // Both routes go through openRow, which checks the row against the model's current results.
    connect(delegate, &SearchResultDelegate::detailRequested, this,
            [this](const QModelIndex& index) { openRow(index.row()); });
    // Enter on the current card opens it as well.
    connect(m_list, &QListView::activated, this,
            [this](const QModelIndex& index) { openRow(index.row()); });
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The query is stored before rebuild because buildResults reads m_query, not the field.
        m_query = text;
        rebuild();
        // A new query starts at its first hit; a reload elsewhere keeps the place.
        m_list->scrollToTop();
    });
    // A provider change re-runs the current query on fresh data and keeps the scroll position.
    connect(&m_provider, &AppProvider::changed, this, [this] { rebuild(); });
}

void SearchPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_searchField->setFocus(Qt::OtherFocusReason);
}

// A blank or whitespace-only query returns no hits without touching the index. Otherwise the index
// is refreshed with the provider's current lists, then searched with the untrimmed query.
SearchResults SearchPage::buildResults() {
    if (m_query.trimmed().isEmpty())
        return {};
    m_index.update(m_provider.devices(), m_provider.appointments(), m_provider.quotes(),
                   m_provider.deviceTransactions());
    return m_index.search(m_query);
}

void SearchPage::rebuild() {
    try {
        SearchResults results = buildResults();
        const bool none = results.isEmpty();
        // The model is reset first, then the stack shows either the list or the message.
        m_model->setResults(std::move(results));
        if (none) {
            // The prompt appears only for a completely empty field. A query of "  " gives no hits
            // from buildResults but is not empty, so it shows kNoHitsText.
            m_emptyText->setText(m_query.isEmpty() ? kPromptText : kNoHitsText);
            m_stack->setCurrentWidget(m_emptyText);
        } else {
            m_stack->setCurrentWidget(m_list);
        }
    } catch (...) {
        // The page keeps what it showed.
        logLine(QStringLiteral("Error building search results: ") + currentErrorText());
    }
}

// Reads the row from the results currently in the model. An out-of-range row does nothing.
// Exceptions, such as a record variant not matching its type, are logged. The dialog pointer is
// discarded.
void SearchPage::openRow(int row) {
    try {
        const SearchResults& results = m_model->results();
        if (row >= 0 && row < results.size())
            openDetail(results.at(row));
    } catch (...) {
        logLine(QStringLiteral("Error opening search detail: ") + currentErrorText());
    }
}

// The item's record must hold the alternative that matches item.type, or recordOf throws.
RecordDetailDialog* SearchPage::openDetail(const SearchResultItem& item) {
    switch (item.type) {
    case SearchType::service:
        return showServiceDetail(recordOf<Device>(item));
    case SearchType::appointment:
        return showAppointmentDetail(recordOf<Appointment>(item));
    case SearchType::quote:
        return showQuoteDetail(recordOf<Quote>(item));
    case SearchType::deviceTransaction:
        break;
    }
    return showDeviceTransactionDetail(recordOf<DeviceTransaction>(item));
}

// Each show method uses the provider's current form settings for its kind, so the custom rows
// follow the form as it is now.
RecordDetailDialog* SearchPage::showServiceDetail(const Device& device) {
    return showDetail(SearchType::service,
                      serviceRows(device, m_provider.serviceFormSettings().fields));
}

RecordDetailDialog* SearchPage::showAppointmentDetail(const Appointment& appointment) {
    return showDetail(SearchType::appointment,
                      appointmentRows(appointment, m_provider.appointmentFormSettings().fields));
}

RecordDetailDialog* SearchPage::showQuoteDetail(const Quote& quote) {
    return showDetail(SearchType::quote, quoteRows(quote, m_provider.quoteFormSettings().fields));
}

RecordDetailDialog* SearchPage::showDeviceTransactionDetail(const DeviceTransaction& transaction) {
    return showDetail(
        SearchType::deviceTransaction,
        deviceTransactionRows(transaction, m_provider.deviceTransactionFormSettings().fields));
}

RecordDetailDialog* SearchPage::showDetail(SearchType type, const DetailRows& rows) {
    const QColor color = kindColor(type);
    RecordDetailConfig config;
    config.title = detailTitle(type);
    config.titleColor = color;
    // The width is also used by resize below.
    config.width = 820;
    config.headerBar = false;
    config.editButton = false;
    config.infoTitle = config.title;
    config.infoTitleColor = color;
    config.infoTint = withAlpha(color, 0.05);
    config.labelWidth = 180;
    // A popup: it closes itself on a click outside.
    config.closeOnOutsideClick = false;

    // The rows are taken now: the dialog shows the record as it was when opened.
    auto* dialog = new RecordDetailDialog(
        config,
        [rows] {
            DetailContent content;
            content.rows = rows;
            return content;
        },
        this);
    dialog->setObjectName(QStringLiteral("searchDetailDialog"));
    // The dialog deletes itself on close, so the returned pointer is valid only while it is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A popup closes on a click outside it (and on Esc, as any dialog), and that click does
    // not reach the page behind it.
    dialog->setWindowModality(Qt::NonModal);
    dialog->setWindowFlags(Qt::Popup);
    // rebuild runs before the lookups below, which search the dialog's children by object name. If
    // no child has that name, the styling is skipped and the height stays at 600.
    dialog->rebuild();

    // The box is bordered in the kind's colour, with the smaller corners of this dialog.
    if (auto* box = dialog->findChild<QFrame*>(QStringLiteral("detailInfoBox")))
        box->setStyleSheet(
            QStringLiteral("QFrame#detailInfoBox { background: %1; border: 1px "
                           "solid %2; border-radius: 8px; }")
                .arg(cssColor(withAlpha(color, 0.05)), cssColor(withAlpha(color, 0.2))));

    // As tall as its content, up to 90 % of the window; the body scrolls beyond that.
    const QWidget* host = window();
    // The area is the geometry of the page's top-level window, or the screen's available geometry
    // if that is empty.
    QRect area = host->isWindow() ? host->geometry() : QRect();
    if (area.isEmpty() && screen())
        area = screen()->availableGeometry();
    int height = 600;
    if (auto* scroll = dialog->findChild<QScrollArea*>(QStringLiteral("detailBody"));
        scroll && scroll->widget())
        height = scroll->widget()->sizeHint().height() + 2;
    if (!area.isEmpty())
        height = std::min(height, int(area.height() * 0.9));
    // Never shorter than 120 px, even for a tiny body or a tiny window.
    dialog->resize(config.width, std::max(120, height));
    if (!area.isEmpty())
        dialog->move(area.center() - dialog->rect().center());
    // Closed, the next query is typed at once.
    connect(dialog, &QDialog::finished, this,
            [this] { m_searchField->setFocus(Qt::OtherFocusReason); });
    dialog->show();
    return dialog;
}

} // namespace selvano
