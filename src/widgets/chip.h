#pragma once

#include <QColor>
#include <QPushButton>

namespace selvano {

// A Material-like chip: a choice chip (checkable, tinted while selected) or an action chip
// (a plain press, e.g. inserting a token).
class Chip : public QPushButton {
    Q_OBJECT

public:
    enum class Kind { Choice, Action };

    Chip(const QString& text, Kind kind, QWidget* parent = nullptr, const QString& objectName = {});

    Kind kind() const { return m_kind; }
    // The ground of a selected choice chip (e.g. a status colour at 20 % opacity).
    void setSelectedColor(const QColor& color);
    QColor selectedColor() const { return m_selectedColor; }
    // A leading Material icon by name; empty removes it.
    void setIconName(const QString& name, const QColor& color = {});

private:
    void restyle();
    void updateIcon();

    Kind m_kind;
    QColor m_selectedColor;
    QString m_iconName;
    QColor m_iconColor;
};

} // namespace selvano
