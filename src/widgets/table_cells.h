#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace selvano {

// Makers for PagedRecordTable's widget cells (ColumnDef::cellWidget). Each cell is named by
// the maker's objectName; the table adds "_" + the row on the page ("rowActions_0").

// A square photo tile of the record's stored file or web address (the broken-image tile when
// it cannot be read, nothing at all for an empty source), centred in the cell.
struct PhotoCellDef {
    std::function<QString(int record)> source;
    int size = 60;
    QString objectName = QStringLiteral("photoCell");
    // For an empty source a light grey tile with this icon instead of nothing.
    QString emptyIcon{};
};
std::function<QWidget*(int record)> photoCell(PhotoCellDef def);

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
std::function<QWidget*(int record)> pillCell(PillCellDef def);

// Icon buttons side by side ("edit", "delete"), each acting on the row's record.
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
std::function<QWidget*(int record)> actionsCell(ActionsCellDef def);

} // namespace selvano
