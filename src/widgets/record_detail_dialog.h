#pragma once

#include "models/record_status.h"
#include "widgets/confirm_dialog.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QFrame;
class QScrollArea;
class QLabel;
class QToolButton;

namespace selvano {

// The "Bilgiler" rows: label → value in the order first given. Setting a label again
// replaces its value in place (a custom field labelled like a fixed row takes that row).
class DetailRows {
public:
    void set(const QString& label, const QString& value);
    // A row shown even when its value is empty.
    void setAlwaysShown(const QString& label, const QString& value);
    const QList<QPair<QString, QString>>& entries() const { return m_entries; }
    // The rows that are shown: every entry whose value is not empty, and the always-shown ones.
    QList<QPair<QString, QString>> shown() const;

private:
    QList<QPair<QString, QString>> m_entries;
    QStringList m_alwaysShown;
};

struct DetailStatus {
    QString key;
    QString label;
    QColor color;
};

struct DetailAction {
    QString text;
    QString iconName; // Material icon; empty: none
    QColor color;
    QString objectName;
    std::function<void()> run; // must not throw
    bool outlined = false;
};

// The click-to-chat button every detail dialog shows ("whatsappSendButton"): "WhatsApp
// Gönder", green, a speech bubble. A dialog changes only what its page draws otherwise.
DetailAction chatAction();
// The roll-receipt button likewise ("printReceiptButton"): "Fiş Yazdır", blue, a printer.
DetailAction receiptAction();

// The buttons of a detail dialog's action row.
struct DetailActionLook {
    int minHeight = 48;
    int minWidth = 0; // 0: none
    int pointSize = 18;
    int iconSize = 22;
    int padding = 12; // left and right of the icon and text
};

struct RecordDetailConfig {
    // A record page's detail dialog: the title in purple, "Bilgiler" in blue on a light blue
    // box, "Durum" in purple with a chip per status in its colour.
    static RecordDetailConfig record(const QString& title,
                                     const QList<RecordStatus>& statuses = {});

    QString title;
    QColor titleColor;
    int width = 860;
    double heightFraction = 0.9; // of the parent window's height
    // As tall as the body at its first build, up to heightFraction of the window (a short
    // dialog of a few rows); false: always heightFraction of the window.
    bool fitHeight = false;
    bool headerBar = true; // title, edit and close icons
    bool editButton = true;
    QString infoTitle = QStringLiteral("Bilgiler"); // empty: the rows without a title
    QColor infoTitleColor;
    QColor infoTint;
    QColor infoBorder; // invalid: none
    int infoRadius = 12;
    int labelWidth = 170;
    bool labelColon = false;
    QString statusTitle = QStringLiteral("Durum");
    QColor statusTitleColor;
    QColor statusTint; // the "Durum" box's ground (with the info box's radius); invalid: none
    QList<DetailStatus> statuses; // empty: no "Durum" box
    double chipOpacity = 0.2;
    // The action row's look: the defaults are the one preset of the record detail dialogs
    // (three buttons of one width in 860 with 18-pt bold text); a dialog sets only what its
    // own row needs otherwise (four buttons, the trade's 14-pt labels).
    DetailActionLook actionLook;
    // Every action button as wide as the others, whatever its text.
    bool equalActionWidths = true;
    // An action button is disabled while its action runs (a print or save dialog, a question),
    // so a second press cannot start it again meanwhile.
    bool disableActionsWhileRunning = true;
    // The record's photos at the foot of the "Bilgiler" box, under a divider and this heading.
    QString photoTitle = QStringLiteral("Fotoğraflar");
    QColor photoTitleColor;
    int photoSize = 120;
    QStringList brokenPhotoCaption = {QStringLiteral("Fotoğraf"), QStringLiteral("bulunamadı")};
    // A press on the window below (the parent's window and those it stands over) closes the
    // dialog and reaches nothing there; a press in any other window, such as a print or save
    // dialog opened from it, is that window's. The dialog then blocks the window below itself,
    // so it is not a Qt-modal window. False: a Qt-modal dialog (or the caller's own popup).
    bool closeOnOutsideClick = true;
};

// What one build of the dialog shows.
struct DetailContent {
    DetailRows rows;
    QString status; // the selected chip's key
    QList<DetailAction> actions;
    QStringList photos;        // shown only when there are any; a click opens the photo viewer
    QWidget* footer = nullptr; // e.g. a TemplateEditor; the dialog takes it over
};

// The thin grey line over a section at the foot of a detail dialog's box (the photos, an
// expense's document).
QFrame* makeDetailDivider(QWidget* parent);

// A record's detail dialog. Its body is made by the build function at every rebuild (first
// when it is shown, unless rebuild() ran before); a rebuild is queued, so a slot of the old
// body may still run to its end when it asks for one.
class RecordDetailDialog : public QDialog {
    Q_OBJECT

public:
    RecordDetailDialog(RecordDetailConfig config, std::function<DetailContent()> build,
                       QWidget* parent = nullptr);

    const RecordDetailConfig& config() const { return m_config; }
    // Builds the body now (use only outside the body's own slots).
    void rebuild();
    // Builds the body once control returns to the event loop; several requests make one.
    void scheduleRebuild();
    // What the body shows, as one text (the record as re-read, the fields it is drawn with).
    // With it set, refreshIfChanged() rebuilds only when that text differs from the one of the
    // last build, so a notification that changed nothing shown (a template stored from the
    // dialog's own editor) leaves the body, and what is typed in it, alone.
    void setShownState(std::function<QString()> state) { m_shownState = std::move(state); }
    // A provider notification: scheduleRebuild() unless the shown state is unchanged.
    void refreshIfChanged();
    // confirmedRemoval; once removed shows the deleted message below and closes. "İptal" or
    // any other way of closing the question (after a failed removal too) leave the dialog
    // open. True once the record was removed.
    bool deleteAfterConfirm(const Deletion& deletion);

signals:
    // A status chip was chosen (also the selected one).
    void statusChosen(const QString& key);
    void editRequested();
    // The edit dialog opened over this one.
    void editDialogOpened(QDialog* dialog);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBody(const DetailContent& content);
    void fitHeightTo(QWidget* body);
    QWidget* buildPhotos(const QStringList& photos, QWidget* parent);
    bool isBelow(const QWidget* window) const;

    RecordDetailConfig m_config;
    std::function<DetailContent()> m_build;
    std::function<QString()> m_shownState;
    QString m_builtState;
    QScrollArea* m_scroll;
    bool m_rebuildQueued = false;
    bool m_built = false;
    bool m_watching = false;
};

} // namespace selvano
