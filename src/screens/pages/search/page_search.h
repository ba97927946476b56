#pragma once

#include "models/form_field_definition.h"
#include "services/record_search.h"
#include "widgets/record_detail_dialog.h"

#include <QAbstractListModel>
#include <QColor>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;

namespace selvano {

class AppProvider;

// The hits of the current query, one row each; only the rows in view are ever drawn, so a
// query that finds every record costs no more to show than one that finds a few.
class SearchResultModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        TypeRole = Qt::UserRole + 1, // int of SearchType
        IdRole,
        SubtitleRole,
        DateTextRole, // "dd.MM.yyyy"
        KindNameRole, // the pill's text
    };

    using QAbstractListModel::QAbstractListModel;

    void setResults(SearchResults results);
    const SearchResults& results() const { return m_results; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    SearchResults m_results;
};

// Draws a hit as a card: the kind's pill, title over subtitle, the date and "Detay".
class SearchResultDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the "Detay" button of a row sits, for a row drawn in rowRect with the view's font.
    static QRect detailButtonRect(const QRect& rowRect, const QFont& font);

signals:
    void detailRequested(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QPersistentModelIndex m_pressed;
};

// The search page over service jobs, appointments, quotes and device trades.
// The main screen builds a new instance each time its rail item is chosen.
class SearchPage : public QWidget {
    Q_OBJECT

public:
    SearchPage(AppProvider& provider, QWidget* parent = nullptr);

    // The pill text, colour and detail title of a kind.
    static QString kindName(SearchType type);
    static QColor kindColor(SearchType type);
    static QString detailTitle(SearchType type);

    // The rows of the four detail dialogs: the fixed rows, then the custom-field rows of the
    // kind's form (a custom field named like a fixed row takes that row's place).
    static DetailRows serviceRows(const Device& device, const QList<FormFieldDefinition>& fields);
    static DetailRows appointmentRows(const Appointment& appointment,
                                      const QList<FormFieldDefinition>& fields);
    static DetailRows quoteRows(const Quote& quote, const QList<FormFieldDefinition>& fields);
    static DetailRows deviceTransactionRows(const DeviceTransaction& transaction,
                                            const QList<FormFieldDefinition>& fields);
    // Every field of the form, active or not, in stored order, whose value is not empty.
    static DetailRows customFieldRows(const QList<FormFieldDefinition>& fields,
                                      const JsonMap& extraFields);

    // The hits of the current query over the provider's lists as they are now.
    SearchResults buildResults();
    // Opens the read-only detail of a hit; it closes on Esc or a click outside it and
    // deletes itself then.
    RecordDetailDialog* openDetail(const SearchResultItem& item);

    const SearchResultModel& resultModel() const { return *m_model; }

protected:
    // The field takes the keyboard as the page opens: the user types at once.
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void openRow(int row);
    RecordDetailDialog* showServiceDetail(const Device& device);
    RecordDetailDialog* showAppointmentDetail(const Appointment& appointment);
    RecordDetailDialog* showQuoteDetail(const Quote& quote);
    RecordDetailDialog* showDeviceTransactionDetail(const DeviceTransaction& transaction);
    RecordDetailDialog* showDetail(SearchType type, const DetailRows& rows);

    AppProvider& m_provider;
    RecordSearchIndex m_index;
    QString m_query;
    QLineEdit* m_searchField = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_emptyText = nullptr;
    QListView* m_list = nullptr;
    SearchResultModel* m_model = nullptr;
};

} // namespace selvano
