#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace selvano {

// A widget cell of PagedRecordTable (ColumnDef::cellWidget). The table makes one per row of
// the page and keeps it while the search, the filter or the page number change: showRecord
// then shows the row's new record in the same widgets, so a keystroke makes and styles no
// widget. A reload of the list makes the cells anew.
class RecordCell : public QWidget {
public:
    using QWidget::QWidget;
    // The record shown; -1 before the first showRecord.
    int record() const { return m_record; }
    void showRecord(int record) {
        m_record = record;
        display(record);
    }

protected:
    virtual void display(int record) = 0;

private:
    int m_record = -1;
};

// Makes an empty cell; the table names it and shows a record in it.
using CellMaker = std::function<RecordCell*()>;

// Makers for the widget cells. Each cell is named by the maker's objectName; the table adds
// "_" + the row on the page ("rowActions_0").

// A square photo tile of the record's stored file or web address (the broken-image tile when
// it cannot be read, nothing at all for an empty source), centred in the cell. A row that
// shows the same source again keeps its tile.
struct PhotoCellDef {
    std::function<QString(int record)> source;
    int size = 60;
    QString objectName = QStringLiteral("photoCell");
    // For an empty source a light grey tile with this icon instead of nothing.
    QString emptyIcon{};
};
CellMaker photoCell(PhotoCellDef def);

// A rounded label: the record's text on a tint of its colour, in the colour, bold.
struct Pill {
    QString text;
    QColor color;
    QColor ground{}; // invalid: the colour at the cell's tintPercent
};
struct PillCellDef {
    std::function<Pill(int record)> pill;
    int tintPercent = 15; // the ground: the pill's colour at this opacity
    int pointSize = 0;    // 0: the table's
    QString objectName = QStringLiteral("pillCell");
};
CellMaker pillCell(PillCellDef def);

// Icon buttons side by side ("edit", "delete"), each acting on the row's record of the moment.
struct RowAction {
    QString iconName;
    QColor color;
    QString toolTip;
    QString objectName; // of the button
    std::function<void(int record)> run;
    QString text{}; // beside the icon, in the colour; empty: an icon alone
};
struct ActionsCellDef {
    std::vector<RowAction> actions;
    int iconSize = 20;
    QString objectName = QStringLiteral("rowActions");
};
CellMaker actionsCell(ActionsCellDef def);

} // namespace selvano
