#include "screens/pages/campaign/recipient_list.h"

#include "widgets/theme.h"

#include <QBrush>
#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace selvano {

namespace {

bool sameRow(const CampaignRecipient& a, const CampaignRecipient& b) {
    return a.id == b.id && a.name == b.name && a.phone == b.phone;
}

// Toggles a row on a left click anywhere in it, not only on its box; keys as the base does.
class RowToggleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A little taller than the text: the dots of a capital Ö or Ü are not clipped, and a row
    // is easier to hit.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 8);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton ||
                !option.rect.contains(mouse->position().toPoint()))
                return false;
            const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The release toggles; the base would swallow a press on the box alone.
            return false;
        default:
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
    }
};

} // namespace

void RecipientListModel::setRecipients(const QList<CampaignRecipient>& all, std::vector<int> rows,
                                       bool redrawn) {
    // Rows of the same list compare by position; of a list drawn anew, by what they show.
    const bool sameList = all.isSharedWith(m_all);
    if (!sameList && !redrawn) {
        beginResetModel();
        m_all = all;
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    const auto same = [&](int oldRow, int newRow) {
        return sameList ? oldRow == newRow : sameRow(m_all[oldRow], all[newRow]);
    };
    if (rows.size() == m_rows.size() &&
        std::equal(m_rows.begin(), m_rows.end(), rows.begin(), same)) {
        m_all = all;
        m_rows = std::move(rows);
        return;
    }
    if (removeDroppedRows(rows, same)) {
        m_all = all;
        m_rows = std::move(rows);
        return;
    }
    beginResetModel();
    m_all = all;
    m_rows = std::move(rows);
    endResetModel();
}

template <class Same>
bool RecipientListModel::removeDroppedRows(const std::vector<int>& rows, Same same) {
    if (rows.size() >= m_rows.size())
        return false;
    // The positions of the old rows that stay, if the new rows are the old ones less some.
    // Each run removed moves the rows after it and relays the view: a few runs (a row unticked
    // while only the ticked show) keep the view's place cheaply, many (a search over thousands
    // of rows) cost far more than a reset, which is known as soon as the runs are too many.
    std::vector<bool> stays(m_rows.size(), false);
    size_t next = 0;
    qsizetype runs = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (next < rows.size() && same(m_rows[i], rows[next])) {
            stays[i] = true;
            ++next;
        } else if (i == 0 || stays[i - 1]) {
            if (++runs > kMaxRemovedRuns)
                return false;
        }
    }
    if (next != rows.size())
        return false;
    // From the back, one run at a time, so the earlier positions stay valid.
    for (qsizetype last = qsizetype(m_rows.size()) - 1; last >= 0; --last) {
        if (stays[size_t(last)])
            continue;
        qsizetype first = last;
        while (first > 0 && !stays[size_t(first - 1)])
            --first;
        beginRemoveRows({}, int(first), int(last));
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
        last = first;
    }
    return true;
}

void RecipientListModel::setSelected(QSet<QString> selected) {
    m_selected = std::move(selected);
    if (!m_rows.empty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1),
                         {Qt::CheckStateRole, Qt::FontRole, Qt::BackgroundRole});
}

int RecipientListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RecipientListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const CampaignRecipient& r = recipientAt(index.row());
    const bool ticked = m_selected.contains(r.id);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return r.rowText();
    case Qt::CheckStateRole:
        return ticked ? Qt::Checked : Qt::Unchecked;
    case Qt::FontRole:
        if (ticked) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        if (ticked)
            return QBrush(withAlpha(QColor(scheme::kPrimaryContainer), 0.7));
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags RecipientListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

bool RecipientListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || size_t(index.row()) >= m_rows.size())
        return false;
    // The page may change the rows in its answer: read the id first.
    const QString id = recipientAt(index.row()).id;
    emit tickRequested(id, value.toInt() == Qt::Checked);
    return true;
}

RecipientListView::RecipientListView(QWidget* parent) : QListView(parent) {
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setSpacing(1);
    setItemDelegate(new RowToggleDelegate(this));
}

} // namespace selvano
