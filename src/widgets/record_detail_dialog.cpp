/*
 * Builds and runs a record's detail dialog. The constructor lays out an optional header bar and an
 * empty scroll area. The body comes later from rebuild(), first called from showEvent: it calls
 * the build function for a DetailContent (rows, status chips, actions, photos, footer), makes a
 * fresh widget through buildBody and swaps it into the scroll area, keeping the scroll position
 * and focus. Chip presses, provider notifications and scheduleRebuild all merge into one queued
 * rebuild. With closeOnOutsideClick, the dialog filters application-wide mouse events while shown,
 * swallowing those for the windows it stands over and closing on a press there.
 */
#include "widgets/record_detail_dialog.h"

#include "providers/app_provider.h"
#include "widgets/flush_layout.h"
#include "widgets/record_detail_frame.h"

#include "utils/app_error.h"
#include "utils/log.h"
#include "widgets/chip.h"
#include "widgets/disabled_while_running.h"
#include "widgets/flow_layout.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/long_text.h"
#include "widgets/long_text_view.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace selvano {

// Linear search by label: a repeated label overwrites the earlier value at its first position, so
// set("Ad","x") then set("Ad","y") leaves one row "Ad" → "y".
void DetailRows::set(const QString& label, const QString& value) {
    for (auto& entry : m_entries) {
        if (entry.first == label) {
            entry.second = value;
            return;
        }
    }
    m_entries.append({label, value});
}

// A label is recorded as always shown only once, however often it is set; its value still goes
// through set, so the row keeps its place.
void DetailRows::setAlwaysShown(const QString& label, const QString& value) {
    set(label, value);
    if (!m_alwaysShown.contains(label))
        m_alwaysShown.append(label);
}

// Filters in entry order: ("Not","") is dropped unless setAlwaysShown was called for "Not".
QList<QPair<QString, QString>> DetailRows::shown() const {
    QList<QPair<QString, QString>> out;
    for (const auto& entry : m_entries)
        if (!entry.second.isEmpty() || m_alwaysShown.contains(entry.first))
            out.append(entry);
    return out;
}

namespace {

// The cut value of a row with a button under it that puts the whole text, in parts, in its
// place.
QWidget* wholeTextCell(QLabel* cut, const QString& value, int row, QWidget* parent) {
    // The cell takes over the cut label, so the grid's value column holds one widget for both the
    // cut and the revealed state.
    auto* cell = new QWidget(parent);
    auto* column = flushLayout<QVBoxLayout>(cell, 4);
    cut->setParent(cell);
    column->addWidget(cut);
    // The count is of the whole value's QChar units, not of what the cut label shows.
    auto* whole =
        new QPushButton(QStringLiteral("Tamamını göster (%1 karakter)").arg(value.size()), cell);
    // The row index keeps object names unique within one body (detailWhole_3), which rebuild()
    // relies on when it looks the focused widget up again by name.
    whole->setObjectName(QStringLiteral("detailWhole_%1").arg(row));
    // Not auto-default, so it does not become the dialog's default button when it has focus, and
    // Enter does not press it.
    whole->setAutoDefault(false);
    whole->setFlat(true);
    whole->setCursor(Qt::PointingHandCursor);
    whole->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: left; border: none; "
                                        "padding: 0; }")
                             .arg(cssColor(QColor(scheme::kPrimary))));
    column->addWidget(whole, 0, Qt::AlignLeft);
    // The lambda holds its own copy of value. The button hides itself on the first press, so the
    // LongTextView is created once and joins the cell's column under the hidden label.
    QObject::connect(whole, &QPushButton::clicked, cell, [cell, cut, whole, value, row] {
        auto* view = new LongTextView(value, 10, cell);
        view->setObjectName(QStringLiteral("detailWholeText_%1").arg(row));
        cell->layout()->addWidget(view);
        cut->hide();
        whole->hide();
        // Focus moves into the revealed text's box in place of the button that was just hidden.
        view->box()->setFocus(Qt::OtherFocusReason);
    });
    return cell;
}

QLabel* boxTitle(const QString& text, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPointSize(14);
    f.setBold(true);
    label->setFont(f);
    // An invalid colour sets no style sheet, so the title keeps the inherited text colour.
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(color)));
    return label;
}

QFrame* tintedBox(const QString& objectName, const QColor& tint, QWidget* parent,
                  const QColor& border = {}, int radius = 12) {
    auto* box = new QFrame(parent);
    box->setObjectName(objectName);
    // The sheet is scoped by object name, so it styles this frame only and not the QLabels inside
    // it, which are QFrames too. With neither tint nor border valid, no sheet is set and the
    // radius has no effect.
    if (tint.isValid() || border.isValid()) {
        const QString ground = tint.isValid() ? cssColor(tint) : QStringLiteral("transparent");
        const QString edge = border.isValid()
                                 ? QStringLiteral("border: 1px solid %1; ").arg(cssColor(border))
                                 : QString();
        // The three-string arg fills %1 to %3 and the next arg fills %4. For example,
        // "detailInfoBox" with an invalid tint, a valid border and radius 12 gives
        // "QFrame#detailInfoBox { background: transparent; border: 1px solid …; border-radius:
        // 12px; }".
        box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; %3border-radius: %4px; }")
                               .arg(objectName, ground, edge)
                               .arg(radius));
    }
    return box;
}

} // namespace

RecordDetailConfig RecordDetailConfig::record(const QString& title,
                                              const QList<RecordStatus>& statuses) {
    // Sets only the title, the colours and the statuses; sizes and flags keep the struct's
    // defaults. Each RecordStatus becomes a DetailStatus with its colour turned into a QColor.
    RecordDetailConfig c;
    c.title = title;
    c.titleColor = QColor(material::kPurple);
    c.infoTitleColor = QColor(material::kBlue);
    c.infoTint = withAlpha(material::kBlue, 0.08);
    c.statusTitleColor = QColor(material::kPurple);
    c.photoTitleColor = QColor(material::kBlue);
    for (const RecordStatus& s : statuses)
        c.statuses.append({s.key, s.label, QColor(s.color)});
    return c;
}

DetailAction chatAction() {
    // run is left empty; buildBody's press handler skips an empty run, so the button does nothing
    // until a caller sets one.
    return {QStringLiteral("WhatsApp Gönder"),
            QStringLiteral("chat"),
            QColor(material::kGreen),
            QStringLiteral("whatsappSendButton"),
            {}};
}

DetailAction receiptAction() {
    // run is left empty here too, as in chatAction.
    return {QStringLiteral("Fiş Yazdır"),
            QStringLiteral("print"),
            QColor(material::kBlue),
            QStringLiteral("printReceiptButton"),
            {}};
}

QFrame* makeDetailDivider(QWidget* parent) {
    auto* divider = new QFrame(parent);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(
        QStringLiteral("color: %1;").arg(cssColor(QColor(scheme::kOutlineVariant))));
    return divider;
}

RecordDetailDialog::RecordDetailDialog(RecordDetailConfig config,
                                       std::function<DetailContent()> build, QWidget* parent)
    : QDialog(parent), m_config(std::move(config)), m_build(std::move(build)) {
    setObjectName(QStringLiteral("recordDetailDialog"));
    setWindowTitle(m_config.title);
    setModal(!m_config.closeOnOutsideClick);
    const QWidget* window = parent ? parent->window() : nullptr;
    // Sized from the parent's window at construction. For example, a window 800 tall at 0.9 gives
    // 720; without a parent it is 700, and never less than 300.
    const int height = window ? int(window->height() * m_config.heightFraction) : 700;
    resize(m_config.width, std::max(300, height));

    auto* column = flushLayout<QVBoxLayout>(this, 0);
    if (m_config.headerBar) {
        const DialogHeader header =
            makeDialogHeader(this, QStringLiteral("detailHeader"), QStringLiteral("detailTitle"),
                             m_config.title, m_config.titleColor);
        if (m_config.editButton) {
            QToolButton* edit = makeHeaderButton(header.frame, QStringLiteral("detailEditButton"),
                                                 QStringLiteral("edit"));
            // The dialog only emits; opening an editor is left to whatever is connected.
            connect(edit, &QToolButton::clicked, this, [this] { emit editRequested(); });
            header.row->addWidget(edit);
        }
        QToolButton* close = makeHeaderButton(header.frame, QStringLiteral("detailCloseButton"),
                                              QStringLiteral("close"));
        // Closing through the header icon rejects, the same result as Escape.
        connect(close, &QToolButton::clicked, this, &QDialog::reject);
        header.row->addWidget(close);
        column->addWidget(header.frame);
    }
    // Empty until the first rebuild. widgetResizable lets each body follow the viewport's width,
    // so word-wrapped labels wrap to it.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("detailBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll, 1);
}

void RecordDetailDialog::showEvent(QShowEvent* event) {
    // The body is built on the first show, unless rebuild() already ran.
    if (!m_built)
        rebuild();
    // Installed once per showing and removed in hideEvent; m_watching keeps a repeated show from
    // installing it again.
    if (m_config.closeOnOutsideClick && !m_watching) {
        qApp->installEventFilter(this);
        m_watching = true;
    }
    QDialog::showEvent(event);
}

void RecordDetailDialog::hideEvent(QHideEvent* event) {
    // Removed on hide, so a hidden dialog swallows no clicks.
    if (m_watching) {
        qApp->removeEventFilter(this);
        m_watching = false;
    }
    QDialog::hideEvent(event);
}

bool RecordDetailDialog::isBelow(const QWidget* window) const {
    // Only the windows this dialog stands over: its parent's and the ones that stands over.
    // Any other window was opened from it or while it stood (an edit dialog, a photo viewer, a
    // print or save dialog, whatever its parent) and keeps its clicks.
    for (const QWidget* w = parentWidget(); w; w = w->window()->parentWidget())
        if (w->window() == window)
            return true;
    return false;
}

bool RecordDetailDialog::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    // Only presses, double clicks, releases and wheel events are handled; everything else passes
    // through.
    if (!press && type != QEvent::MouseButtonRelease && type != QEvent::Wheel)
        return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events for non-widgets, events while hidden, and events for windows this dialog does not
    // stand over pass through.
    if (!widget || !isVisible() || !isBelow(widget->window()))
        return QDialog::eventFilter(watched, event);
    // The window below gets neither the press nor what follows it; the press closes.
    if (press)
        QTimer::singleShot(0, this, [this] { reject(); });
    // Releases and wheel events are eaten too: the release of the press that closed the dialog
    // never reaches the window below, and scrolling there does nothing while the dialog stands.
    return true;
}

void RecordDetailDialog::scheduleRebuild() {
    // Three calls in one pass of the event loop make one rebuild.
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before rebuild runs, so a request made during that rebuild queues another.
        m_rebuildQueued = false;
        rebuild();
    });
}

void RecordDetailDialog::refreshIfChanged() {
    // With no shown-state function, or before the first build, every notification queues a
    // rebuild.
    if (m_shownState && m_built) {
        QString state;
        try {
            state = m_shownState();
        } catch (...) {
            logLine(QStringLiteral("Error building detail dialog: ") + currentErrorText());
            // A throwing state function is logged and leaves the body as it is.
            return;
        }
        if (state == m_builtState)
            return;
    }
    scheduleRebuild();
}

bool RecordDetailDialog::deleteAfterConfirm(const Deletion& deletion) {
    // Detects the dialog being destroyed while confirmedRemoval ran; the removal still counts, and
    // nothing of the dialog is touched after that.
    QPointer<RecordDetailDialog> alive(this);
    if (!confirmedRemoval(this, deletion))
        return false;
    if (!alive)
        return true;
    // Only after the removal stood: the page below shows the message, the dialog goes.
    if (!deletion.deletedMessage.isEmpty())
        showMessage(parentWidget() ? parentWidget() : this, deletion.deletedMessage,
                    deletion.deletedColor);
    accept();
    return true;
}

void RecordDetailDialog::rebuild() {
    const bool first = !m_built;
    // Set before building, so a failed first build still counts as built and showEvent does not
    // retry it; refreshIfChanged then compares against the empty state left by that failure.
    m_built = true;
    DetailContent content;
    QString state;
    try {
        if (m_shownState)
            state = m_shownState();
        if (m_build)
            content = m_build();
    } catch (...) {
        logLine(QStringLiteral("Error building detail dialog: ") + currentErrorText());
        delete content.footer;
        return; // the dialog keeps what it showed
    }
    // Only a successful build updates the state that refreshIfChanged compares against.
    m_builtState = state;
    QWidget* body = buildBody(content);
    // A save or a status choice rebuilds the body: the reader stays where they were.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // And so does the keyboard: a chip chosen with Space keeps the focus in its new body.
    QString focusedName;
    // Focus is carried over only from inside the old body, and only by object name, so it returns
    // just to widgets named the same in every build, such as statusChip_<key> or detailWhole_3.
    if (QWidget* focused = focusWidget();
        focused && m_scroll->widget() && m_scroll->widget()->isAncestorOf(focused))
        focusedName = focused->objectName();
    // The old body may be the sender of the signal that led here: delete it later.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(body);
    // A name that matches nothing, or a widget that takes no focus, leaves the focus to Qt.
    if (!focusedName.isEmpty())
        if (auto* again = body->findChild<QWidget*>(focusedName);
            again && again->focusPolicy() != Qt::NoFocus)
            again->setFocus(Qt::OtherFocusReason);
    // Skipped on the first build and when the body was scrolled to the top: there is nothing to
    // restore.
    if (!first && scrolled > 0) {
        m_scroll->verticalScrollBar()->setValue(scrolled);
        // Again once the new body is laid out: its full height is known only then.
        QPointer<QWidget> shown(body);
        QTimer::singleShot(0, this, [this, shown, scrolled] {
            // Skipped if the body was replaced or deleted in the meantime, for example by another
            // rebuild.
            if (shown && m_scroll->widget() == shown)
                m_scroll->verticalScrollBar()->setValue(scrolled);
        });
    }
    // Fitted only at the first build, so later rebuilds keep the dialog's current size.
    if (first && m_config.fitHeight)
        fitHeightTo(body);
}

void RecordDetailDialog::fitHeightTo(QWidget* body) {
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    // For example, body 400, header 56 and a window 1000 tall at 0.9 give clamp(458, 120, 900) =
    // 458. Without a parent the limit is 700.
    const int limit = std::max(120, window ? int(window->height() * m_config.heightFraction) : 700);
    const QLayout* content = body->layout();
    // Word-wrapped labels make the layout report height for width, so the configured width gives
    // the wrapped height; otherwise the plain size hint is used.
    int wanted = content->hasHeightForWidth() ? content->totalHeightForWidth(m_config.width)
                                              : content->totalSizeHint().height();
    // Looked up by object name, so nothing is added when headerBar is false.
    if (const auto* header = findChild<QFrame*>(QStringLiteral("detailHeader")))
        wanted += header->sizeHint().height();
    resize(m_config.width, std::clamp(wanted + 2, 120, limit));
}

QWidget* RecordDetailDialog::buildBody(const DetailContent& content) {
    // Parentless: setWidget in rebuild() hands it to the scroll area. The sections come in a fixed
    // order: the info box with rows and photos, the status box, the action row and the footer,
    // then a stretch that keeps them at the top.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);

    // "Bilgiler"
    QFrame* info = tintedBox(QStringLiteral("detailInfoBox"), m_config.infoTint, body,
                             m_config.infoBorder, m_config.infoRadius);
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(16, 16, 16, 16);
    infoColumn->setSpacing(12);
    if (!m_config.infoTitle.isEmpty())
        infoColumn->addWidget(boxTitle(m_config.infoTitle, m_config.infoTitleColor, info));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(8);
    // The label column is at least labelWidth wide and each name is fixed to that width; the value
    // column takes all the stretch, so every value starts at the same x.
    grid->setColumnMinimumWidth(0, m_config.labelWidth);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const auto& [label, value] : content.rows.shown()) {
        // Labels and values are record data (custom field names, customers' texts): plain
        // text, so "<b>x</b>" shows those characters. A stored text may be of any length, and
        // Qt lays out the whole of a label's: a long one is shown cut (a megabyte took the
        // dialog a minute), its whole a press away.
        const QString shownLabel = shownPart(label);
        auto* name =
            new QLabel(m_config.labelColon ? shownLabel + QStringLiteral(":") : shownLabel, info);
        name->setTextFormat(Qt::PlainText);
        name->setObjectName(QStringLiteral("detailLabel_%1").arg(row));
        name->setToolTip(cutTextTooltip(label));
        name->setFixedWidth(m_config.labelWidth);
        name->setWordWrap(true);
        QFont f = name->font();
        f.setWeight(QFont::DemiBold);
        name->setFont(f);
        auto* text = new QLabel(shownPart(value, kParagraphTextLimit), info);
        text->setTextFormat(Qt::PlainText);
        text->setObjectName(QStringLiteral("detailValue_%1").arg(row));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(name, row, 0, Qt::AlignTop);
        // A value exactly at the limit still counts as short; one more character adds the reveal
        // button.
        if (value.size() <= kParagraphTextLimit)
            grid->addWidget(text, row, 1, Qt::AlignTop);
        else
            grid->addWidget(wholeTextCell(text, value, row, info), row, 1, Qt::AlignTop);
        ++row;
    }
    infoColumn->addLayout(grid);
    if (!content.photos.isEmpty())
        infoColumn->addWidget(buildPhotos(content.photos, info));
    column->addWidget(info);

    // "Durum"
    if (!m_config.statuses.isEmpty()) {
        QFrame* status = tintedBox(QStringLiteral("detailStatusBox"), m_config.statusTint, body, {},
                                   m_config.infoRadius);
        auto* statusColumn = new QVBoxLayout(status);
        // Without a tint the box has no ground, so its content is flush with the other sections;
        // with one it gets the info box's 16px inset.
        const int inset = m_config.statusTint.isValid() ? 16 : 0;
        statusColumn->setContentsMargins(inset, inset, inset, inset);
        statusColumn->addWidget(boxTitle(m_config.statusTitle, m_config.statusTitleColor, status));
        auto* chips = new QWidget(status);
        auto* flow = new FlowLayout(chips, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const auto& s : m_config.statuses) {
            auto* chip =
                new Chip(s.label, Chip::Kind::Choice, chips, QStringLiteral("statusChip_") + s.key);
            QColor tint = s.color;
            // The same opacity applies to every status colour: at 0.2 the selected chip gets a
            // faint tint of its status colour.
            tint.setAlphaF(m_config.chipOpacity);
            chip->setSelectedColor(tint);
            // The selection comes from the build's content, not from the chip's own toggle state.
            chip->setChecked(s.key == content.status);
            const QString key = s.key;
            connect(chip, &QPushButton::clicked, this, [this, key] {
                emit statusChosen(key);
                // A chip toggles itself; the next body shows what was stored.
                scheduleRebuild();
            });
            flow->addWidget(chip);
        }
        statusColumn->addWidget(chips);
        column->addWidget(status);
    }

    // Actions
    if (!content.actions.isEmpty()) {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(12);
        for (const auto& a : content.actions) {
            auto* button = new QPushButton(a.text, body);
            button->setObjectName(a.objectName);
            button->setMinimumHeight(m_config.actionLook.minHeight);
            if (m_config.actionLook.minWidth > 0)
                button->setMinimumWidth(m_config.actionLook.minWidth);
            if (m_config.equalActionWidths)
                button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            button->setAutoDefault(false);
            // An action without a valid colour uses the primary colour.
            const QColor color = a.color.isValid() ? a.color : QColor(scheme::kPrimary);
            if (!a.iconName.isEmpty())
                setMaterialIcon(button, a.iconName, a.outlined ? color : QColor(Qt::white),
                                m_config.actionLook.iconSize);
            const QString css =
                a.outlined
                    ? QStringLiteral("QPushButton { background: transparent; color: %1; "
                                     "border: 1px solid %1; border-radius: 8px; "
                                     "font-size: %2pt; font-weight: bold; padding: 0 %3px; %4}")
                    : QStringLiteral("QPushButton { background: %1; color: white; border: "
                                     "none; border-radius: 8px; font-size: %2pt; "
                                     "font-weight: bold; padding: 0 %3px; %4}");
            // In the button's own sheet: the application's sheet would override the widget's
            // minimum size.
            QString minimum =
                QStringLiteral("min-height: %1px; ").arg(m_config.actionLook.minHeight);
            if (m_config.actionLook.minWidth > 0)
                minimum += QStringLiteral("min-width: %1px; ").arg(m_config.actionLook.minWidth);
            // The chained args fill %1 with the colour (twice in the outlined sheet), %2 with the
            // point size, %3 with the padding and %4 with the minimum-size text.
            button->setStyleSheet(css.arg(cssColor(color))
                                      .arg(m_config.actionLook.pointSize)
                                      .arg(m_config.actionLook.padding)
                                      .arg(minimum));
            // Copied, so the lambda does not refer to the DetailContent, which lives only during
            // this build.
            auto run = a.run;
            QPointer<QPushButton> pressed(button);
            const bool disable = m_config.disableActionsWhileRunning;
            // Connected with the dialog as context; the lambda captures no this and uses only its
            // copies.
            connect(button, &QPushButton::clicked, this, [run, pressed, disable] {
                // The action may close the dialog or rebuild its body meanwhile.
                const DisabledWhileRunning running(disable ? pressed.data() : nullptr);
                try {
                    if (run)
                        run();
                } catch (...) {
                    // Any exception from run is logged and stops here, so a failing action never
                    // reaches the event loop.
                    logLine(QStringLiteral("Error in detail action: ") + currentErrorText());
                }
            });
            actions->addWidget(button, 1);
        }
        column->addLayout(actions);
    }

    if (content.footer) {
        // The body takes ownership of the footer, so it is deleted with the body at the next
        // rebuild.
        content.footer->setParent(body);
        column->addWidget(content.footer);
    }
    // The stretch takes up spare height, so a short body stays at the top of the scroll area.
    column->addStretch();
    return body;
}

QWidget* RecordDetailDialog::buildPhotos(const QStringList& photos, QWidget* parent) {
    // Made of a divider, a demibold rather than bold title, and one thumbnail per path in a flow
    // with 12px gaps.
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("detailPhotos"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeDetailDivider(section));
    QLabel* title = boxTitle(m_config.photoTitle, m_config.photoTitleColor, section);
    title->setObjectName(QStringLiteral("detailPhotosTitle"));
    QFont f = title->font();
    f.setBold(false);
    f.setWeight(QFont::DemiBold);
    title->setFont(f);
    column->addWidget(title);
    auto* tiles = new QWidget(section);
    auto* flow = new FlowLayout(tiles, 12, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < photos.size(); ++i) {
        auto* tile = new PhotoThumbnail(photos[i], m_config.photoSize, tiles);
        tile->setObjectName(QStringLiteral("detailPhoto_%1").arg(i));
        tile->setBrokenCaption(m_config.brokenPhotoCaption);
        // Each tile's handler keeps its own copy of its path.
        const QString source = photos[i];
        connect(tile, &PhotoThumbnail::clicked, this,
                [this, source] { PhotoViewerDialog::showFor(this, source); });
        flow->addWidget(tile);
    }
    column->addWidget(tiles);
    return section;
}

void refreshOnProviderChange(RecordDetailDialog* dialog, AppProvider& provider) {
    // Uses the dialog as context, so the connection ends when the dialog is destroyed. Every
    // change goes through the shown-state check instead of rebuilding directly.
    QObject::connect(&provider, &AppProvider::changed, dialog,
                     [dialog] { dialog->refreshIfChanged(); });
}

} // namespace selvano
