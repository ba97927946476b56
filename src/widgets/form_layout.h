#pragma once

#include <QMargins>
#include <QString>

class QColor;
class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace selvano {

// A frameless, vertically scrolling column as wide as its view (pages and edit dialogs).
struct ScrollColumn {
    QScrollArea* scroll = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* column = nullptr;
};
ScrollColumn makeScrollColumn(QWidget* parent, const QString& scrollName,
                              const QString& contentName, const QMargins& margins, int spacing);

// The whole of a page: its scroll column fills the page edge to edge.
ScrollColumn makePageColumn(QWidget* page, const QString& scrollName, const QString& contentName,
                            const QMargins& margins, int spacing);

// A field caption above its input, with an optional error label under it (hidden until a
// check fails); the slot takes the input and the label over.
QWidget* labelledSlot(QWidget* parent, const QString& label, QWidget* input,
                      QLabel* error = nullptr);
// The hidden error text under an input, in the error colour.
QLabel* makeErrorLabel(QWidget* parent, const QString& text, const QString& objectName);
// Scrolls every scroll area around input so that it shows, and gives it the focus: a refused
// save leads the user to the first field in error.
void revealAndFocus(QWidget* input);

// A label in pointSize (0: the application's size), bold when asked.
QLabel* makeTextLabel(QWidget* parent, const QString& text, const QString& objectName,
                      int pointSize, bool bold = false);

// The bold heading at the top of an edit dialog.
QLabel* makeDialogTitle(QWidget* parent, const QString& text, const QString& objectName,
                        int pointSize = 16);

// A dialog's header strip: the large title (in titleColor when valid) at the left and a thin
// line under it; the caller adds its icon buttons to `row`.
struct DialogHeader {
    QFrame* frame = nullptr;
    QHBoxLayout* row = nullptr;
    QLabel* title = nullptr;
};
DialogHeader makeDialogHeader(QWidget* parent, const QString& frameName, const QString& titleName,
                              const QString& title, const QColor& titleColor);
// A flat Material-icon button of a dialog header (edit, close).
QToolButton* makeHeaderButton(QWidget* parent, const QString& objectName, const QString& icon);

} // namespace selvano
