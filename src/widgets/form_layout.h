#pragma once

#include <QList>

#include <functional>

class QLineEdit;
#include <QMargins>
#include <QString>

class QColor;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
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
// check fails, and again as soon as the input is edited: hideErrorOnEdit); the slot takes the
// input and the label over.
QWidget* labelledSlot(QWidget* parent, const QString& label, QWidget* input,
                      QLabel* error = nullptr);
// "Zorunlu alan" goes once the user changes the input under it: typing into a one-line or
// plain text input, a choice in a dropdown, a picked day or time. The check runs again at the
// next save.
void hideErrorOnEdit(QWidget* input, QLabel* error);
// The hidden error text under an input, in the error colour, wrapped to the input's width so
// a long reason shows whole. Its line stays reserved while it is hidden, so an error that
// shows or goes moves none of the inputs below it.
QLabel* makeErrorLabel(QWidget* parent, const QString& text, const QString& objectName);
// The widget keeps its place in its layout while hidden (a text that comes and goes).
void keepPlaceWhenHidden(QWidget* widget);
// Scrolls every scroll area around widget so that it shows.
void reveal(QWidget* widget);
// reveal, and gives input the focus: a refused save leads the user to the first field in
// error.
void revealAndFocus(QWidget* input);

// Tab runs through the parts in the order given: the widgets inside a part that take Tab (the
// part itself too), in the order they already had among themselves, then the next part's. A
// part's inputs made later (custom fields built when the settings arrive) would otherwise come
// last in the window, after the list and its pager. The parts lie in one window.
void chainTabOrder(const QList<QWidget*>& parts);
// The widgets chainTabOrder would visit inside part, in that order.
QList<QWidget*> tabStopsIn(QWidget* part);

// Enter in `input` runs act and goes no further, so the dialog's default button ("Kaydet") is
// not pressed as well (an option input adds its option and the dialog stays open).
void onEnterOnly(QLineEdit* input, std::function<void()> act);

// A multi-line input as tall as `lines` lines of its font; Tab leaves it (no tab characters).
void setTextLines(QPlainTextEdit* edit, int lines);
// What a form's one-line input takes (widgets/input_filters): any text, an amount with a
// decimal comma, a whole number, or a phone number (the phone rule runs as it is typed).
enum class LineKind { Text, Amount, Quantity, Phone };
// A one-line input named objectName, for a slot of an entry form.
QLineEdit* makeFormLine(const QString& objectName, LineKind kind = LineKind::Text);
// A multi-line input of an entry form: `lines` lines of its font and 16 of room, Tab leaves it.
QPlainTextEdit* makeFormText(const QString& objectName, int lines = 2);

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
