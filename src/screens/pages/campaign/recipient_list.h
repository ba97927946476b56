#pragma once

#include "services/campaign_recipients.h"

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QSet>

namespace selvano {

// The shown recipients as checkable rows: "name (phone)", ticked while the recipient's id is
// selected, a ticked row tinted and in bold. The model only shows; a tick asks the page
// (tickRequested), which applies its selection rules and hands the result back.
class RecipientListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // A drop of more runs of rows than this resets the model instead of removing each run.
    static constexpr qsizetype kMaxRemovedRuns = 8;

    // The rows shown. A list that only drops rows of the one before in at most
    // kMaxRemovedRuns runs (a row unticked while only the selected show) removes them, so the
    // view keeps its place; the same rows only repaint; anything else resets the model.
    void setRecipients(QList<CampaignRecipient> rows);
    // The ids ticked; every row repaints.
    void setSelected(QSet<QString> selected);

    const QList<CampaignRecipient>& recipients() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void tickRequested(const QString& id, bool ticked);

private:
    bool removeDroppedRows(const QList<CampaignRecipient>& rows);

    QList<CampaignRecipient> m_rows;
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
