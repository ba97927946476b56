#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QPlainTextEdit;

namespace selvano {

class Pager;

// A long stored text shown whole but read-only, one part of kInputTextLimit characters at a
// time in a box of `lines` lines that scrolls, with "‹ 2 / 100 ›" under it when there are
// several parts: Qt lays out such a part in milliseconds, a megabyte at once in minutes.
class LongTextView : public QWidget {
    Q_OBJECT

public:
    explicit LongTextView(const QString& text, int lines = 8, QWidget* parent = nullptr);

    int partCount() const { return int(m_starts.size()); }
    int currentPart() const { return m_current; }
    // Shows part 1 to partCount().
    void showPart(int part);
    QPlainTextEdit* box() const { return m_box; }
    Pager* pager() const { return m_pager; } // null with one part

private:
    QString m_text;
    std::vector<qsizetype> m_starts; // where each part begins
    int m_current = 0;
    QPlainTextEdit* m_box;
    Pager* m_pager = nullptr;
};

} // namespace selvano
