#pragma once

#include "services/campaign_recipients.h"

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QSet>

#include <vector>

namespace selvano {

// The shown recipients as checkable rows: "name (phone)", ticked while the recipient's id is
// selected, a ticked row tinted and in bold. The model only shows; a tick asks the page
// (tickRequested), which applies its selection rules and hands the result back. A row is the
// position of its recipient in the category's list, which the model shares with the page:
// tens of thousands of rows are never copied.
class RecipientListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // A drop of more runs of rows than this resets the model instead of removing each run.
    static constexpr qsizetype kMaxRemovedRuns = 8;

    // The rows shown: positions in `all` (the category's recipients), in order. Rows that only
    // drop rows of the ones before in at most kMaxRemovedRuns runs (a row unticked while only
    // the selected show) remove them, so the view keeps its place; the same recipients only
    // repaint; anything else resets the model. Rows of another list compare by what they show
    // when `redrawn` (the same category drawn again from changed records); otherwise another
    // list (another category) resets the model.
    void setRecipients(const QList<CampaignRecipient>& all, std::vector<int> rows,
                       bool redrawn = false);
    // The ids ticked; every row repaints.
    void setSelected(QSet<QString> selected);

    // The recipient of a row.
    const CampaignRecipient& recipientAt(int row) const { return m_all[m_rows[size_t(row)]]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void tickRequested(const QString& id, bool ticked);

private:
    template <class Same> bool removeDroppedRows(const std::vector<int>& rows, Same same);

    QList<CampaignRecipient> m_all; // shared with the page's list
    std::vector<int> m_rows;
    QSet<QString> m_selected;
};

// The list of the targeting section: uniform rows (thousands scroll smoothly), no item
// selection of its own; a click anywhere on a row, or Space on the current row, toggles it.
class RecipientListView : public QListView {
    Q_OBJECT

public:
    explicit RecipientListView(QWidget* parent = nullptr);
};

} // namespace selvano
