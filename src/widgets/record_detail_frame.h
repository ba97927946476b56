#pragma once

#include "utils/app_error.h"
#include "utils/log.h"
#include "widgets/dialog_opening.h"
#include "widgets/page_action.h"
#include "widgets/record_detail_dialog.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace selvano {

class AppProvider;

// What a detail dialog's message, document buttons and template box do; the page supplies
// them, since they use the page's copy of the templates (RecordPageOf::whilePageLives guards
// them). Each gets the record as the dialog shows it when pressed. An action left empty does
// nothing.
template <class Record> struct DetailActions {
    std::function<void(const Record&)> message; // "WhatsApp Gönder"
    std::function<void(const Record&)> print;   // the roll print or receipt
    std::function<void(const Record&)> pdf;     // the PDF to the save dialog
    // The template box of the record's status at the foot of the dialog; none: no box.
    std::function<QWidget*(const Record&)> templateEditor;
    // The template editor as a dialog of its own over `over` (the detail dialog).
    std::function<void(QWidget* over, const Record&)> editTemplates;
};

// One action button of a detail dialog: its look (DetailAction without run) and what it does
// with the record as re-read when it is pressed; an empty run does nothing.
template <class Record> struct DetailFrameAction {
    DetailAction look;
    std::function<void(const Record&)> run;
    // In place of run: also given the dialog, for what opens over it.
    std::function<void(QWidget* over, const Record&)> runOver = {};
};

// "Kaydı Sil" of a detail frame: the button ("deleteRecordButton", red, after the actions) and
// what deleteAfterConfirm asks, removes (by the record's id) and shows.
struct DetailFrameDeletion {
    QString text = QStringLiteral("Kaydı Sil");
    QString objectName = QStringLiteral("deleteRecordButton");
    QString title = QStringLiteral("Kaydı Sil"); // the question's
    QString message; // the question ("Bu teklif kaydını silmek istiyor musunuz?")
    QString cancelText = QStringLiteral("İptal");
    QColor confirmColor = QColor(material::kRed); // invalid: a plain "Sil"
    QString failurePrefix;
    QString deletedMessage; // empty: nothing is shown
    QColor deletedColor;    // invalid: the message bar's own
    std::function<void(const QString& id)> remove;
};

template <class Record> struct DetailFrameConfig {
    RecordDetailConfig dialog;
    QString objectName; // the dialog's ("quoteDetailDialog")
    // The provider's list the record is read from again, by id, at every build and action; the
    // record it was opened with stands in once the list no longer holds it.
    const QList<Record>& (AppProvider::*list)() const = nullptr;
    // The "Bilgiler" rows of the record.
    std::function<DetailRows(const Record&)> rows;
    // The photos in the "Bilgiler" box; none: no photos.
    std::function<QStringList(const Record&)> photos;
    // What the body shows as one text (setShownState): a provider change rebuilds only when it
    // differs; none: every change rebuilds.
    std::function<QString(const Record&)> shownState;
    // A chosen status chip (also the selected one) stored at once, nothing else changed; a
    // failure shows statusFailurePrefix + error, a success nothing (the next build shows it).
    std::function<void(const Record&, const QString& key)> storeStatus;
    QString statusFailurePrefix;
    // Set: a failed status store is only logged with this prefix, nothing is shown.
    QString statusFailureLog;
    // The buttons before "Kaydı Sil", in their order.
    QList<DetailFrameAction<Record>> actions;
    // "Kaydı Sil"; none: no such button.
    std::optional<DetailFrameDeletion> deletion;
    // The deletion's question for the record; none: deletion->message.
    std::function<QString(const Record&)> deletionMessage;
    // The edit dialog over this one (its edit icon), which shows the stored change once saved;
    // a failure to open it is logged. None: the icon does nothing.
    std::function<QDialog*(QWidget* over, const Record&)> edit;
    // Instead of edit: the dialog closes and this runs once it has closed, over the window
    // below, so the edit dialog does not open over this one; a failure is logged.
    std::function<void(QWidget* below, const Record&)> editAfterClose;
    // The box at the foot (a template editor); none: nothing.
    std::function<QWidget*(const Record&)> footer;
};

// Every provider change asks the dialog to rebuild if what it shows changed.
void refreshOnProviderChange(RecordDetailDialog* dialog, AppProvider& provider);

// The detail dialog of one record as every record page has it: the record re-read by id from
// the provider, status chips that store the choice at once, the page's actions, "Kaydı Sil"
// with its question, the edit dialog opened over it, the shown state; opened with
// showDetailWindow (widgets/dialog_opening).
template <class Record> class RecordDetailFrame : public RecordDetailDialog {
public:
    RecordDetailFrame(AppProvider& provider, const Record& record, DetailFrameConfig<Record> config,
                      QWidget* parent)
        : RecordDetailDialog(
              config.dialog, [this] { return buildContent(); }, parent),
          m_provider(provider), m_opened(record), m_frame(std::move(config)) {
        setObjectName(m_frame.objectName);
        if (m_frame.shownState)
            setShownState([this] { return m_frame.shownState(current()); });
        refreshOnProviderChange(this, m_provider);
        connect(this, &RecordDetailDialog::statusChosen, this,
                [this](const QString& key) { chooseStatus(key); });
        connect(this, &RecordDetailDialog::editRequested, this, [this] { edit(); });
        rebuild();
    }

    // The record as the provider holds it now, else as opened.
    Record current() const {
        if (m_frame.list)
            for (const Record& r : (m_provider.*m_frame.list)())
                if (r.id == m_opened.id)
                    return r;
        return m_opened;
    }

protected:
    AppProvider& m_provider;

private:
    DetailContent buildContent() {
        const Record r = current();
        DetailContent content;
        if (m_frame.rows)
            content.rows = m_frame.rows(r);
        if constexpr (requires { r.status; })
            content.status = r.status;
        if (m_frame.photos)
            content.photos = m_frame.photos(r);
        // Each action works on the record as the provider holds it when it is pressed.
        for (const DetailFrameAction<Record>& a : m_frame.actions) {
            DetailAction action = a.look;
            action.run = [this, run = a.run, runOver = a.runOver] {
                if (runOver)
                    runOver(this, current());
                else if (run)
                    run(current());
            };
            content.actions.append(action);
        }
        if (m_frame.deletion)
            content.actions.append({m_frame.deletion->text, QStringLiteral("delete"),
                                    QColor(material::kRed), m_frame.deletion->objectName,
                                    [this] { deleteRecord(); }});
        if (m_frame.footer)
            content.footer = m_frame.footer(r);
        return content;
    }

    void chooseStatus(const QString& key) {
        if (!m_frame.storeStatus)
            return;
        if (!m_frame.statusFailureLog.isEmpty()) {
            try {
                m_frame.storeStatus(current(), key);
            } catch (...) {
                // Nothing is shown; the next build shows the stored status again.
                logLine(m_frame.statusFailureLog + currentErrorText());
            }
            return;
        }
        guarded(this, m_frame.statusFailurePrefix,
                [this, &key] { m_frame.storeStatus(current(), key); });
    }

    void deleteRecord() {
        const DetailFrameDeletion& d = *m_frame.deletion;
        Deletion deletion = Deletion::asking(
            d.title, m_frame.deletionMessage ? m_frame.deletionMessage(current()) : d.message,
            d.failurePrefix);
        deletion.question.cancelText = d.cancelText;
        deletion.question.confirmColor = d.confirmColor;
        const QString id = current().id;
        deletion.remove = [remove = d.remove, id] {
            if (remove)
                remove(id);
        };
        deletion.deletedMessage = d.deletedMessage;
        deletion.deletedColor = d.deletedColor;
        deleteAfterConfirm(deletion);
    }

    void edit() {
        if (m_frame.editAfterClose) {
            editAfterClose();
            return;
        }
        if (!m_frame.edit)
            return;
        try {
            if (QDialog* dialog = m_frame.edit(this, current()))
                emit editDialogOpened(dialog);
        } catch (...) {
            logLine(QStringLiteral("Error opening the edit dialog: ") + currentErrorText());
        }
    }

    void editAfterClose() {
        const Record record = current();
        auto run = m_frame.editAfterClose;
        QWidget* below = parentWidget();
        QObject* context = below ? static_cast<QObject*>(below) : qApp;
        close();
        QTimer::singleShot(0, context, [run, record, below] {
            try {
                run(below, record);
            } catch (...) {
                logLine(QStringLiteral("Error opening the edit dialog: ") + currentErrorText());
            }
        });
    }

    Record m_opened;
    DetailFrameConfig<Record> m_frame;
};

} // namespace selvano
