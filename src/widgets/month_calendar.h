#pragma once

#include "widgets/theme.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;

namespace selvano {

// The day a cell of a six-week, Monday-first grid of the month of `first` (its 1st) holds,
// row and column from 0; 0 for an empty cell.
int monthGridDay(const QDate& first, int row, int column);

struct MonthCalendarConfig {
    QString title = QStringLiteral("Tarih Seç");
    int width = 400;
    int cellHeight = 50;
    QColor accent = QColor(material::kPurple);
    QString cancelText = QStringLiteral("İptal");
    QString chooseText = QStringLiteral("Seç");
    // The dot under a day's number; none: no dot on that day.
    std::function<std::optional<QColor>(const QDate& day)> dotColor;
    // The line under the grid for the chosen day; empty: no line.
    std::function<QString(const QDate& day)> infoText;
};

// A month calendar in a dialog: arrows to the month before and after (each chooses the 1st of
// that month), a Monday-first grid of six weeks with a dot on the days that hold something,
// and "İptal"/"Seç". The chosen day starts as given (its time of day kept until a day is
// pressed, which chooses that day's midnight). "Seç" emits chosen and closes; every other way
// of closing changes nothing.
class MonthCalendarDialog : public QDialog {
    Q_OBJECT

public:
    MonthCalendarDialog(MonthCalendarConfig config, const QDateTime& start,
                        QWidget* parent = nullptr);

    QDateTime selected() const { return m_selected; }
    // As a press on the day cell, the arrow or the month shown.
    void choose(const QDateTime& day);

signals:
    void chosen(const QDateTime& day);

private:
    void redraw();

    MonthCalendarConfig m_config;
    QDateTime m_selected;
    QLabel* m_monthTitle = nullptr;
    QGridLayout* m_grid = nullptr;
    QLabel* m_info = nullptr;
};

} // namespace selvano
