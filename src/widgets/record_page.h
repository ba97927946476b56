#pragma once

#include "models/form_field_definition.h"
#include "models/record_status.h"
#include "providers/record_change.h"
#include "widgets/count_card_row.h"
#include "widgets/filter_bar.h"
#include "widgets/page_templates.h"
#include "widgets/paged_record_table.h"
#include "widgets/record_detail_frame.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace selvano {

class AppProvider;

// What a record page is made of; the page fills it in and adds only its own parts (its entry
// form, a panel of its own, a row in the list card).
struct RecordPageConfig {
    QString objectName;  // the page's
    QString scrollName;  // the page column's scroll area ("quoteScroll")
    QString contentName; // the column's content ("quoteContent")
    QMargins margins = QMargins(16, 16, 16, 16);
    int spacing = 24; // between the column's parts
    // The status count cards at the top, counted over every record whatever the list's
    // filters (by the record's status); empty: no cards.
    QList<CountCardDef> cards;
    QString cardsName; // "quoteSummary"; empty: the row's own name
    int cardSpacing = 16;
    // The white card of the list: the filter bar, the page's own rows, then the table.
    QString listCardName; // "quoteListCard"
    // No card: the list's title row, filters and table stand in the page column itself
    // (listMargins and listSpacing then do not apply).
    bool listInCard = true;
    QMargins listMargins = QMargins(16, 16, 16, 16);
    int listSpacing = 16;
    // A title row over the filters with its grey count label (listCount()); empty: none.
    QString listTitle;
    QColor listTitleColor; // the title's; invalid: the label's own
    // The filter bar in the title's row instead, right of the bold title (named
    // listTitleName, no count label), listTitleSpacing between them.
    bool filtersBesideTitle = false;
    QString listTitleName;
    int listTitleSpacing = 24;
    int listTitlePointSize = 18;
    bool listTitleBold = true;
    // Beside the title: the filter bar at the row's end at its own width, not stretched.
    bool filtersAtEnd = false;
    // Beside the title: the row as a widget of this name; empty: a layout only.
    QString listHeaderName;
    // The filter bar in a row the page adds its own controls to, right of the bar
    // (filterRow()), filterRowSpacing between them; false: the bar on its own line.
    bool filtersInRow = false;
    int filterRowSpacing = 16;
    FilterBarConfig filters;
    // The table; "Detay" in a row asks for the record's detail dialog (detailRequested).
    PagedTableConfig table;
    // The page's copy of its stored texts per status (templates()), read after the first
    // frame; no texts: no copy.
    QList<PageTemplateText> templateTexts;
    QStringList templateStatuses;
    // What a failed read of them logs before the error; empty: the copy's own line.
    QString templateLoadLog;

    // The names of a page whose parts are named from one stem: stem + "Scroll", "Content",
    // "Summary" (the cards), "ListCard" and "Table" ("quote": "quoteScroll", ...).
    static RecordPageConfig named(const QString& objectName, const QString& stem);
};

// The look of the office lists (appointments, quotes): bold headers 56 high, 13-point cells
// in rows 64 high, a 64-pixel allowance, "Henüz kayıt yok." when no record passes.
void setOfficeListLook(PagedTableConfig& table);

// The status dropdown of a record list ("status": "statusFilter", the flag icon, "Tüm
// Durumlar" first), one entry per status in the order given.
FilterChoiceDef statusChoiceFilter(const QList<RecordStatus>& statuses, int width);

// A count card per status in the order given (key, caption, colour, icon).
QList<CountCardDef> statusCountCards(const QList<RecordStatus>& statuses);

// The parts every record page has, built from its config: the page column, the count cards,
// the list card with its filter bar and table, the template copy, and the wiring (a provider
// change redraws, a filter change filters, "Detay" asks for the detail dialog). A page is a
// RecordPageOf<Record>, which knows the page's list.
class RecordPage : public QWidget {
    Q_OBJECT

public:
    PagedRecordTable* table() const { return m_table; }
    FilterBar* filters() const { return m_filters; }
    CountCardRow* cards() const { return m_cards; }
    // The page's copy of the stored texts of every status; null without templateTexts.
    PageTemplateMap* templates() const { return m_templates; }
    // The list title's count label; null without listTitle.
    QLabel* listCount() const { return m_count; }
    // Opens the detail dialog of the record with that id over the page; nothing for an id the
    // provider no longer holds.
    virtual void showDetail(const QString& id) = 0;

signals:
    // "Detay" in a row.
    void detailRequested(const QString& id);

protected:
    // Builds the column and the count cards; the page then adds its parts (addPart), its list
    // rows (after addList) and ends with finish().
    RecordPage(AppProvider& provider, RecordPageConfig config, QWidget* parent);

    const RecordPageConfig& pageConfig() const { return m_config; }
    // The column's content: the parent of the page's own parts.
    QWidget* content() const { return m_content; }
    // A part of the page's own, below the cards and the parts before it.
    void addPart(QWidget* part);
    // The list card with its title and filter bar; the page may add rows to listColumn()
    // before finish() puts the table under them. Null without listInCard (the title row and
    // filters are then added to the column at once).
    QFrame* addList();
    QVBoxLayout* listColumn() const { return m_listColumn; }
    // The row of the filter bar; null without filtersInRow.
    QHBoxLayout* filterRow() const { return m_filterRow; }
    // The table, the template copy, the wiring and the first redraw.
    void finish();

    // A row's delete: confirmedRemoval (a failed removal shows failurePrefix + error and asks
    // again), then the deleted message on the page. "İptal" changes nothing. True once removed.
    bool deleteAfterConfirm(const Deletion& deletion);

    // The provider's list read again and everything shown made from it.
    virtual void redraw() = 0;
    // One record of the provider's lists changed (recordChanged): true when the page now shows
    // what a redraw would, so the changed() that follows draws nothing again.
    virtual bool followChange(const RecordChange& change) = 0;
    // The filter bar's settings applied to the table (a filter bar's change).
    virtual void applyFilters() = 0;
    // The record of a table row asked for its detail dialog.
    virtual void requestDetail(int record) = 0;

    AppProvider& m_provider;

private:
    RecordPageConfig m_config;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    CountCardRow* m_cards = nullptr;
    QFrame* m_listCard = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
    QHBoxLayout* m_filterRow = nullptr;
    QLabel* m_count = nullptr;
    FilterBar* m_filters = nullptr;
    PagedRecordTable* m_table = nullptr;
    PageTemplateMap* m_templates = nullptr;
    bool m_changeShown = false; // the last recordChanged was followed: skip its changed()
};

// A value a page keeps per record of its list (a date as a number), kept in step with one
// change of the list: the value at `from` goes, the value of the record now at `to` comes.
template <class T, class Record, class Make>
void followRecords(std::vector<T>& values, const QList<Record>& records, int from, int to,
                   Make&& make) {
    if (from >= 0 && from < int(values.size()))
        values.erase(values.begin() + from);
    if (to >= 0 && to <= int(values.size()) && to < records.size())
        values.insert(values.begin() + to, make(records[to]));
}

// A record page over the provider's list of Records (each with a QString id). The page says
// which list (a member of AppProvider), its columns, the fields they follow and, where it has
// them, its own parts. The page reads the provider's list itself, addressed by the table's
// record indexes: a change of one record moves the table's indexes with it (followChange), any
// other change draws the page again.
template <class Record> class RecordPageOf : public RecordPage {
public:
    using List = const QList<Record>& (AppProvider::*)() const;

    // The record of a table record (its index into the page's list).
    const Record& recordAt(int record) const { return m_records[record]; }
    const QList<Record>& records() const { return m_records; }

    void showDetail(const QString& id) override {
        for (const Record& r : m_records) {
            if (r.id == id) {
                openDetail(r);
                return;
            }
        }
    }

protected:
    RecordPageOf(AppProvider& provider, List list, RecordPageConfig config, QWidget* parent)
        : RecordPage(provider, std::move(config), parent), m_records((provider.*list)()) {}

    // The detail dialog of a record the provider holds.
    virtual void openDetail(const Record& record) = 0;
    // The custom fields the columns follow: new columns when their signature changes.
    virtual QList<FormFieldDefinition> columnFields() const = 0;
    // The table's columns for those fields.
    virtual std::vector<ColumnDef> columns(const QList<FormFieldDefinition>& fields) = 0;
    // Run once the list was read, before anything is drawn from it (the page's own keys).
    virtual void listRead() {}
    // Run when one record changed, before anything is drawn (the record that was at `from`
    // left, the one at `to` came; -1: none): the page's own keys follow. By default the list
    // is read again whole.
    virtual void recordMoved(int from, int to) {
        Q_UNUSED(from);
        Q_UNUSED(to);
        listRead();
    }
    // Run before the table is drawn again (the page's form and panels follow the settings).
    virtual void refreshParts() {}
    // Run after the table was drawn again.
    virtual void redrawn() {}
    // What the filter bar's choice and dates test: by default the status and no date.
    virtual QString filterKey(const Record& r) const {
        if constexpr (requires { r.status; })
            return r.status;
        else
            return QString();
    }
    virtual QDateTime filterDate(const Record&) const { return {}; }
    // What the filter bar's toggle keeps while it is ticked: by default every record.
    virtual bool toggleKeeps(const Record&) const { return true; }

    // The detail dialog's actions, each doing nothing once the page is gone: the dialog may
    // outlive a page switch.
    DetailActions<Record> whilePageLives(DetailActions<Record> actions) {
        QPointer<RecordPage> page(this);
        auto guard = [page](auto action) {
            return action ? decltype(action)([page, action](const Record& r) {
                if (page)
                    action(r);
            })
                          : decltype(action)();
        };
        actions.message = guard(std::move(actions.message));
        actions.print = guard(std::move(actions.print));
        actions.pdf = guard(std::move(actions.pdf));
        if (auto editor = std::move(actions.templateEditor))
            actions.templateEditor = [page, editor](const Record& r) -> QWidget* {
                return page ? editor(r) : nullptr;
            };
        if (auto edit = std::move(actions.editTemplates))
            actions.editTemplates = [page, edit](QWidget* over, const Record& r) {
                if (page)
                    edit(over, r);
            };
        return actions;
    }

    void redraw() override {
        listRead();
        recount();
        refreshParts();
        const QList<FormFieldDefinition> fields = columnFields();
        const QString signature = fieldListSignature(fields);
        if (signature != m_fieldsSignature || table()->model()->columnCount() <= 1) {
            m_fieldsSignature = signature;
            table()->setColumns(columns(fields));
        }
        table()->reload(int(m_records.size()));
        redrawn();
    }

    bool followChange(const RecordChange& change) override {
        using Kind = RecordChange::Kind;
        if (change.kind == Kind::Unchanged)
            return true;
        if (change.kind == Kind::Reloaded || !change.concerns(m_records))
            return false;
        const int from = change.kind == Kind::Added ? -1 : int(change.from);
        const int to = change.kind == Kind::Removed ? -1 : int(change.to);
        const int count = table()->recordCount() - (from >= 0 ? 1 : 0) + (to >= 0 ? 1 : 0);
        if (count != m_records.size())
            return false; // the table did not show the list before it: draw it whole
        recordMoved(from, to);
        recount(from, to);
        refreshParts();
        table()->changeRecord(from, to);
        redrawn();
        return true;
    }

    void applyFilters() override {
        std::function<bool(int)> keep =
            filters()->recordFilter([this](int r) { return filterKey(m_records[r]); },
                                    [this](int r) { return filterDate(m_records[r]); });
        if (filters()->toggleOn())
            keep = [this, byBar = std::move(keep)](int r) {
                return byBar(r) && toggleKeeps(m_records[r]);
            };
        table()->setSearchAndFilter(filters()->query(), std::move(keep), filters()->filtersSet());
    }

    void requestDetail(int record) override {
        if (record >= 0 && record < m_records.size())
            emit detailRequested(m_records[record].id);
    }

protected:
    // The provider's own list, never copied (50,000 jobs, each with its custom values): the
    // provider changes it in place and tells the page which row moved.
    const QList<Record>& m_records;

private:
    // The count cards, and the card of every record (its first card of the same key).
    void recount() {
        CountCardRow* row = cards();
        if (!row)
            return;
        m_cardOf.resize(size_t(m_records.size()));
        QList<int> counts(pageConfig().cards.size(), 0);
        for (qsizetype r = 0; r < m_records.size(); ++r) {
            m_cardOf[size_t(r)] = cardOf(m_records[r]);
            countCard(counts, m_cardOf[size_t(r)], 1);
        }
        row->setCounts(counts);
    }
    // One record changed: its old card counts one less, its new one one more.
    void recount(int from, int to) {
        CountCardRow* row = cards();
        if (!row)
            return;
        const int before = int(m_records.size()) + (from >= 0 ? 1 : 0) - (to >= 0 ? 1 : 0);
        QList<int> counts = row->counts();
        if (int(m_cardOf.size()) != before || counts.size() != pageConfig().cards.size()) {
            recount();
            return;
        }
        if (from >= 0) {
            countCard(counts, m_cardOf[size_t(from)], -1);
            m_cardOf.erase(m_cardOf.begin() + from);
        }
        if (to >= 0) {
            m_cardOf.insert(m_cardOf.begin() + to, cardOf(m_records[to]));
            countCard(counts, m_cardOf[size_t(to)], 1);
        }
        row->setCounts(counts);
    }
    qint8 cardOf(const Record& r) const {
        const QString key = cardKey(r);
        const QList<CountCardDef>& defs = pageConfig().cards;
        for (qsizetype c = 0; c < defs.size(); ++c)
            if (defs[c].key == key)
                return qint8(c);
        return -1;
    }
    void countCard(QList<int>& counts, qint8 card, int by) const {
        const QList<CountCardDef>& defs = pageConfig().cards;
        if (card < 0)
            return;
        for (qsizetype c = 0; c < defs.size(); ++c)
            if (defs[c].key == defs[card].key)
                counts[c] += by;
    }
    // The count cards count by status.
    static QString cardKey(const Record& r) {
        if constexpr (requires { r.status; })
            return r.status;
        else
            return QString();
    }

    QString m_fieldsSignature;
    std::vector<qint8> m_cardOf; // per record, its count card (-1: none)
};

} // namespace selvano
