/*
 * Builds the white entry-form card of a record page and keeps its slots sized, ordered for Tab and
 * checked on save. The constructor lays out the title line, a flow area for the slots and the
 * button row; addHalf and addFull pass each slot to adopt, which reparents it into the area and
 * watches it, and relayout then fixes the slot widths. The event filter reruns relayout when the
 * area is resized and queues one updateTabOrder when a slot gains a child widget. RequiredChecks
 * gathers the inputs that failed during a save, and done() hands them to revealFirst, which
 * scrolls to and focuses the first one in the slots' order.
 */
#include "widgets/record_form.h"

#include "widgets/custom_form_fields.h"

#include "widgets/card.h"
#include "widgets/flow_layout.h"
#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace selvano {

RecordFormConfig RecordFormConfig::entry(const QString& record, const QString& title) {
    // Only the names, the title and the submit button are set; every other field keeps
    // RecordFormConfig's defaults, such as two columns and the purple accent.
    RecordFormConfig c;
    c.cardName = record + QStringLiteral("FormCard");
    c.formName = record + QStringLiteral("Form");
    c.title = title;
    c.titleName = record + QStringLiteral("FormTitle");
    c.submitText = QStringLiteral("Kaydet");
    c.submitName = record + QStringLiteral("SaveButton");
    c.submitIcon = QStringLiteral("save");
    return c;
}

RecordFormConfig RecordFormConfig::largeEntry(const QString& record, const QString& title,
                                              QColor color) {
    // Built on entry so the object names match; the one colour goes to the title, and as accent to
    // the divider, the submit fill and the cancel outline.
    RecordFormConfig c = entry(record, title);
    c.titlePointSize = 20;
    c.titleColor = color;
    c.accent = color;
    c.submitMinSize = QSize(160, 50);
    return c;
}

// The label is made with no parent, so whoever places it gives it one; errors keeps the labels in
// the order they were made.
QLabel* requiredError(QList<QLabel*>& errors, const QString& objectName, const QString& text) {
    QLabel* error = makeErrorLabel(nullptr, text, objectName);
    errors << error;
    return error;
}

RecordForm::RecordForm(RecordFormConfig config, QWidget* parent)
    : QWidget(parent), m_config(std::move(config)) {
    setObjectName(m_config.cardName + QStringLiteral("Row"));
    // The card keeps a thin margin on either side and never grows past its maximum width.
    auto* row = flushLayout<QHBoxLayout>(this);
    row->addStretch(1);
    CardStyle style;
    style.border = QColor(material::kGrey200);
    style.radius = 16;
    m_card = makeCard(this, m_config.cardName, style);
    m_card->setMaximumWidth(m_config.maxWidth);
    // With stretch factors 1:100:1 nearly all spare width goes to the card until it reaches
    // maxWidth; beyond that the two stretches share the rest equally, which centres the card.
    row->addWidget(m_card, 100);
    row->addStretch(1);

    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(m_config.padding);
    column->setSpacing(m_config.spacing);

    // Made without a parent and added to the column below; headerRow hands it out so a page can
    // add controls after the stretch, and updateTabOrder reads its widgets.
    m_header = new QHBoxLayout;
    QLabel* title =
        makeTextLabel(m_card, m_config.title, m_config.titleName, m_config.titlePointSize, true);
    // An invalid titleColor leaves the label with no colour style of its own.
    if (m_config.titleColor.isValid())
        title->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(m_config.titleColor)));
    m_header->addWidget(title);
    m_header->addStretch(1);
    column->addLayout(m_header);
    if (m_config.divider) {
        auto* divider = new QFrame(m_card);
        divider->setObjectName(m_config.titleName + QStringLiteral("Divider"));
        divider->setFixedSize(60, 3);
        divider->setStyleSheet(
            QStringLiteral("background: %1; border: none;").arg(cssColor(m_config.accent)));
        column->addWidget(divider);
    }

    m_area = new QWidget(m_card);
    m_area->setObjectName(m_config.formName);
    auto* flow = new FlowLayout(m_area, m_config.slotSpacing, m_config.slotSpacing);
    // Zero margins let relayout count the area's whole width as room for slots.
    flow->setContentsMargins(0, 0, 0, 0);
    m_area->installEventFilter(this);
    column->addWidget(m_area);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (!m_config.cancelText.isEmpty()) {
        m_cancel = new QPushButton(m_config.cancelText, m_card);
        m_cancel->setObjectName(m_config.cancelName);
        // Not auto-default, so it does not become a dialog's default button when it gets the
        // focus.
        m_cancel->setAutoDefault(false);
        if (m_config.submitMinSize.isValid())
            m_cancel->setMinimumSize(m_config.submitMinSize);
        m_cancel->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; "
                                               "border: 1px solid %1; border-radius: 8px; "
                                               "padding: 6px 16px; }")
                                    .arg(cssColor(m_config.accent)));
        buttons->addWidget(m_cancel);
    }
    m_submit = new QPushButton(m_config.submitText, m_card);
    m_submit->setObjectName(m_config.submitName);
    if (m_config.submitMinSize.isValid())
        m_submit->setMinimumSize(m_config.submitMinSize);
    if (!m_config.submitIcon.isEmpty())
        setMaterialIcon(m_submit, m_config.submitIcon, Qt::white, 20);
    styleFilledButton(m_submit, m_config.accent, Qt::white, true);
    buttons->addWidget(m_submit);
    column->addLayout(buttons);
}

void RecordForm::adopt(QWidget* slot) {
    // m_slots keeps the order of adoption, which updateTabOrder, focusFirstInput and revealFirst
    // all treat as the form's reading order; the event filter on the slot catches the children
    // added to it later.
    slot->setParent(m_area);
    m_area->layout()->addWidget(slot);
    m_slots << slot;
    slot->installEventFilter(this);
    updateTabOrder();
}

void RecordForm::addHalf(QWidget* slot) {
    // relayout runs at once so the new slot gets its width now rather than at the area's next
    // resize.
    m_halfSlots << slot;
    adopt(slot);
    relayout();
}

void RecordForm::addFull(QWidget* slot) {
    m_fullSlots << slot;
    adopt(slot);
    relayout();
}

QWidget* RecordForm::addHalf(const QString& label, QWidget* input, QLabel* error) {
    QWidget* slot = labelledSlot(m_area, label, input, error);
    addHalf(slot);
    return slot;
}

QWidget* RecordForm::addFull(const QString& label, QWidget* input, QLabel* error) {
    QWidget* slot = labelledSlot(m_area, label, input, error);
    addFull(slot);
    return slot;
}

void RecordForm::relayout() {
    const int width = m_area->width();
    const int columns = std::max(1, m_config.columns);
    // Example: width 700 with two columns and spacing 16 gives (700 - 16) / 2 = 342 per half slot;
    // three columns give (700 - 32) / 3 = 222. A 200-wide area gives 92, raised to 120, while full
    // slots get 240. A columns value of zero or less counts as one.
    const int part = (width - m_config.slotSpacing * (columns - 1)) / columns;
    for (QWidget* slot : std::as_const(m_halfSlots))
        slot->setFixedWidth(std::max(120, part));
    for (QWidget* slot : std::as_const(m_fullSlots))
        slot->setFixedWidth(std::max(240, width));
}

void RecordForm::updateTabOrder() {
    QList<QWidget*> parts;
    // Only widget items count, so the header's stretch is skipped.
    for (int i = 0; i < m_header->count(); ++i)
        if (QWidget* w = m_header->itemAt(i)->widget())
            parts << w;
    parts << m_slots << m_cancel << m_submit;
    chainTabOrder(parts);
}

namespace {

bool takesText(const QWidget* w) {
    // An editable combo box takes typed text, a plain dropdown does not; spin boxes count as text
    // inputs.
    if (const auto* box = qobject_cast<const QComboBox*>(w))
        return box->isEditable();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

} // namespace

void RecordForm::focusFirstInput() {
    // The next keystroke is typed: a button (the appointment form's mode chips, a date
    // button) takes none of it, and a dropdown (the series' count before the name) would
    // lose it.
    struct Found {
        QWidget* input = nullptr;
        QWidget* slot = nullptr;
    };
    // The first visible, enabled tab stop of each kind is kept, and the scan ends after the first
    // slot that yields a typed input. Example: chips in the first slot and a line edit in the
    // second give the line edit; with no typed input anywhere, the first other input wins, else
    // the first button.
    Found typed, other, button;
    for (QWidget* slot : std::as_const(m_slots)) {
        for (QWidget* w : tabStopsIn(slot)) {
            if (!w->isVisibleTo(this) || !w->isEnabled())
                continue;
            Found& found = takesText(w)                        ? typed
                           : qobject_cast<QAbstractButton*>(w) ? button
                                                               : other;
            if (!found.input)
                found = {w, slot};
        }
        if (typed.input)
            break;
    }
    const Found chosen = typed.input ? typed : other.input ? other : button;
    if (!chosen.input)
        return;
    // Shown as well, wherever the page was scrolled (the save button is at the form's foot),
    // with its caption: laid out first, as the store has just changed what lies above it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The caption's height is the input's offset inside its slot, clamped to 0..60 and added to
    // the top margin: an input 22 px below its slot's top is scrolled into view with 46 px above
    // it.
    const int caption = std::clamp(chosen.input->mapTo(chosen.slot, QPoint(0, 0)).y(), 0, 60);
    // Every scroll area between the input and its window scrolls, so nested ones each bring it
    // into view.
    for (QWidget* w = chosen.input->parentWidget(); w;
         w = w->isWindow() ? nullptr : w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w))
            scroll->ensureWidgetVisible(chosen.input, 24, 24 + caption);
    chosen.input->setFocus(Qt::OtherFocusReason);
}

void RecordForm::revealFirst(const QList<QWidget*>& failed) {
    // A failed entry matches itself or any widget inside it, so a container counts through its
    // first tab stop; null entries are skipped.
    const auto isFailed = [&failed](const QWidget* w) {
        for (const QWidget* f : failed)
            if (f && (f == w || f->isAncestorOf(w)))
                return true;
        return false;
    };
    // The first visible, enabled match in slot order and then tab-stop order is the one revealed,
    // whatever order failed comes in.
    for (QWidget* slot : std::as_const(m_slots)) {
        if (!slot->isVisibleTo(this))
            continue;
        for (QWidget* w : tabStopsIn(slot)) {
            if (w->isVisibleTo(this) && w->isEnabled() && isFailed(w)) {
                revealAndFocus(w);
                return;
            }
        }
    }
}

void RequiredChecks::check(QLabel* error, QWidget* input, bool ok) {
    // Visibility is set on every call, so a check that now passes hides the error it showed
    // before.
    error->setVisible(!ok);
    if (!ok)
        m_failed << input;
}

void RequiredChecks::check(CustomFormFields& custom) {
    if (!custom.validate())
        m_failed << custom.firstErrorInput();
}

TypedNumber RequiredChecks::number(QLabel* error, QLineEdit* input, const QString& what,
                                   const NumberRule& rule, const QString& emptyText) {
    const TypedNumber typed = readTypedNumber(input->text(), rule);
    const bool empty = typed.problem == NumberProblem::Empty;
    // An empty text passes when emptyText is empty, which makes the number optional; the returned
    // TypedNumber still reports Empty, so the caller has to check it. The error text is only
    // replaced on failure.
    const bool ok = typed.ok() || (empty && emptyText.isEmpty());
    if (!ok)
        error->setText(empty ? emptyText : numberProblemText(what, rule, typed.problem));
    check(error, input, ok);
    return typed;
}

bool RequiredChecks::done() {
    // Runs even when nothing failed; with an empty list revealFirst matches nothing and moves no
    // focus.
    m_form.revealFirst(m_failed);
    return m_failed.isEmpty();
}

void RecordForm::showEvent(QShowEvent* event) {
    // Slots and header controls added before the form was shown are put in order before it
    // appears.
    updateTabOrder();
    QWidget::showEvent(event);
}

bool RecordForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area && event->type() == QEvent::Resize)
        relayout();
    // A child made inside a slot joins the window's Tab chain at its end: once it is built,
    // the chain is put in order again.
    if (event->type() == QEvent::ChildAdded && watched != m_area &&
        static_cast<QChildEvent*>(event)->child()->isWidgetType() && !m_tabOrderQueued) {
        m_tabOrderQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_tabOrderQueued = false;
            updateTabOrder();
        });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace selvano
