#pragma once

#include "constants/palette.h"

#include <QAbstractButton>
#include <QColor>

namespace selvano {

// The look of a LayoutButton, painted: no style sheet reaches it.
struct LayoutButtonStyle {
    QColor background = Qt::transparent; // at rest
    QColor hover = QColor(material::kGrey100);
    QColor pressed = QColor(material::kGrey200);
    // The ground while it has the keyboard's focus (over the hover one); invalid: no change.
    QColor focusBackground;
    // A one-pixel frame; invalid: none.
    QColor border;
    // A two-pixel frame while it has the focus; invalid: the border's, if any.
    QColor focusBorder;
    int radius = 8;
};

// A button whose face is its own layout of texts (a day tile, a record line), as tall as that
// layout needs: a push button would take the application's button height from its style sheet
// and draw its lines over each other. Pressed by a click, Space or Enter. Its height is its
// layout's and its width what the row gives it; a grid whose rows share a height sets another
// size policy.
class LayoutButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit LayoutButton(const LayoutButtonStyle& style = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LayoutButtonStyle m_style;
};

} // namespace selvano
