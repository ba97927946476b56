#pragma once

#include "services/message_templates.h"
#include "widgets/template_editor.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace selvano {

class AppProvider;

// One text a page keeps per status: its kind and the key it is stored under.
struct PageTemplateText {
    TemplateKind kind = TemplateKind::Whatsapp;
    std::function<QString(const QString& status)> key;
};

// One text of a detail dialog's template box: "Değişkenler (" + what + ")" over its chips,
// then its input under label.
struct DetailTemplateSlot {
    QString what;       // "WhatsApp"
    QString label;      // "WhatsApp Mesaj Şablonu"
    QString objectName; // of the input
};
// The message, print and PDF texts as the appointment and quote dialogs name them.
DetailTemplateSlot whatsappTemplateSlot();
DetailTemplateSlot receiptTemplateSlot();
DetailTemplateSlot pdfTemplateSlot();

// The template box at the foot of a record page's detail dialog: "Şablonlar (" + status
// label + ")", four-line inputs, chips (chipColor, chipTextColor) inserted at the caret, a grey
// ground and the green "Şablonları Kaydet" ("Şablonlar kaydedilemedi: " on a failure).
TemplateEditorConfig detailTemplateBox(const QString& statusLabel,
                                       const QList<DetailTemplateSlot>& texts, QStringList chips,
                                       const QColor& chipColor, const QColor& chipTextColor);

// A page's copy of its stored templates, per status key (the appointment and quote pages).
// It reads them once, after the page's first frame, so the page shows before the reads; the
// page's messages, receipts and documents use the copy, and the editor changes it only once a
// status's texts are stored together. Until every text was read nothing can be saved, so a failed
// or unfinished read never writes the empty texts the copy starts with over stored ones.
class PageTemplateMap : public QObject {
    Q_OBJECT

public:
    // Reads after page is first shown; statuses are the keys read (in order), each with one
    // text per entry of texts, empty until read.
    PageTemplateMap(AppProvider& provider, QList<PageTemplateText> texts, QStringList statuses,
                    QWidget* page);

    bool isLoaded() const { return m_loaded; }
    // The last read failed; nothing can be saved until a read succeeds.
    bool loadFailed() const { return m_failed; }
    // One text per PageTemplateText; empty texts for a status never read or saved.
    QStringList texts(const QString& status) const;
    QString text(const QString& status, int index) const;

    // Reads every status's texts now, each read after the one before; a failed read is logged
    // and ends the reading (the statuses read keep their texts, nothing can be saved).
    void load();
    // The same reading, the failure thrown instead of logged (a read the user asked for).
    void read();
    // What a failed load() logs before the error ("Error loading templates: ").
    void setLoadFailureLog(const QString& prefix) { m_loadFailureLog = prefix; }
    // Stores a status's texts in one transaction, all of them or none, and only then puts them
    // in the copy, so after a failure the copy and the database both hold the old texts.
    // Throws the failure, and refuses before every text was read.
    void store(const QString& status, const QStringList& texts);

    // An editor box of the status's texts: preset from the copy, saving through store(), its
    // save button held (with a tooltip) until every text was read; when the read finishes
    // meanwhile, inputs left as they were preset show the texts read. After a failed read it
    // reads again first (a detail dialog opened or redrawn is the next chance).
    TemplateEditor* makeEditor(const QString& status, TemplateEditorConfig config,
                               QWidget* parent = nullptr);

signals:
    // Every text was read.
    void loaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppProvider& m_provider;
    QList<PageTemplateText> m_kinds;
    QStringList m_statuses;
    QHash<QString, QStringList> m_texts;
    bool m_requested = false;
    bool m_loaded = false;
    bool m_failed = false;
    QString m_loadFailureLog = QStringLiteral("Error loading templates: ");
};

} // namespace selvano
