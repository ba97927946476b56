#include "widgets/page_templates.h"

#include "providers/app_provider.h"
#include "utils/app_error.h"
#include "utils/log.h"
#include "widgets/theme.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace selvano {

namespace {
const QString kNotLoaded = QStringLiteral("Şablonlar henüz okunmadı");
const QString kNotRead = QStringLiteral("Şablonlar okunamadı");
} // namespace

DetailTemplateSlot whatsappTemplateSlot() {
    return {QStringLiteral("WhatsApp"), QStringLiteral("WhatsApp Mesaj Şablonu"),
            QStringLiteral("whatsappTemplateInput")};
}

DetailTemplateSlot receiptTemplateSlot() {
    return {QStringLiteral("Fiş / Yazdırma"), QStringLiteral("Fiş / Yazdırma Şablonu"),
            QStringLiteral("receiptTemplateInput")};
}

DetailTemplateSlot pdfTemplateSlot() {
    return {QStringLiteral("PDF"), QStringLiteral("PDF Şablonu"),
            QStringLiteral("pdfTemplateInput")};
}

TemplateEditorConfig detailTemplateBox(const QString& statusLabel,
                                       const QList<DetailTemplateSlot>& texts, QStringList chips,
                                       const QColor& chipColor, const QColor& chipTextColor) {
    TemplateEditorConfig config;
    config.title = QStringLiteral("Şablonlar (") + statusLabel + QStringLiteral(")");
    for (const DetailTemplateSlot& text : texts) {
        TemplateEditorSlot slot;
        slot.chipsCaption = QStringLiteral("Değişkenler (") + text.what + QStringLiteral(")");
        slot.label = text.label;
        slot.lines = 4;
        slot.objectName = text.objectName;
        config.entries.append(slot);
    }
    config.chips = std::move(chips);
    config.chipInsert = TemplateEditorConfig::ChipInsert::AtCaret;
    config.tint = QColor(material::kGrey100); // light grey
    config.chipColor = chipColor;
    config.chipTextColor = chipTextColor;
    config.chipPt = 12;
    config.saveText = QStringLiteral("Şablonları Kaydet");
    config.saveIconName = QStringLiteral("save");
    config.saveColor = QColor(material::kGreen);
    config.failurePrefix = QStringLiteral("Şablonlar kaydedilemedi: ");
    return config;
}

PageTemplateMap::PageTemplateMap(AppProvider& provider, QList<PageTemplateText> texts,
                                 QStringList statuses, QWidget* page)
    : QObject(page), m_provider(provider), m_kinds(std::move(texts)),
      m_statuses(std::move(statuses)) {
    setObjectName(QStringLiteral("pageTemplates"));
    if (page)
        page->installEventFilter(this);
}

bool PageTemplateMap::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && !m_requested && watched == parent()) {
        m_requested = true;
        // After the first frame: the page is drawn before the reads.
        QTimer::singleShot(0, this, [this] { load(); });
    }
    return QObject::eventFilter(watched, event);
}

QStringList PageTemplateMap::texts(const QString& status) const {
    QStringList out = m_texts.value(status);
    while (out.size() < m_kinds.size())
        out << QString();
    return out;
}

QString PageTemplateMap::text(const QString& status, int index) const {
    return m_texts.value(status).value(index);
}

void PageTemplateMap::load() {
    try {
        read();
    } catch (...) {
        logLine(m_loadFailureLog + currentErrorText());
    }
}

void PageTemplateMap::read() {
    m_requested = true;
    try {
        for (const QString& status : std::as_const(m_statuses)) {
            QStringList row;
            for (const PageTemplateText& t : std::as_const(m_kinds)) {
                const QString key = t.key(status);
                const std::optional<QString> stored = t.kind == TemplateKind::Whatsapp
                                                          ? m_provider.getWhatsappTemplate(key)
                                                          : m_provider.getReceiptTemplate(key);
                row << stored.value_or(QString());
            }
            m_texts.insert(status, row); // a status is replaced whole
        }
    } catch (...) {
        m_failed = true;
        throw;
    }
    m_failed = false;
    m_loaded = true;
    emit loaded();
}

void PageTemplateMap::store(const QString& status, const QStringList& texts) {
    if (!m_loaded)
        throw AppError(kNotLoaded);
    QList<TemplateText> writes;
    QStringList stored;
    for (int i = 0; i < m_kinds.size(); ++i) {
        const PageTemplateText& t = m_kinds[i];
        writes.append({templateKindName(t.kind), t.key(status), texts.value(i)});
        stored << texts.value(i);
    }
    // All the texts or none; the copy follows only once they are stored.
    m_provider.setTemplates(writes);
    m_texts.insert(status, stored);
}

TemplateEditor* PageTemplateMap::makeEditor(const QString& status, TemplateEditorConfig config,
                                            QWidget* parent) {
    QPointer<PageTemplateMap> map(this);
    config.save = [map, status](const QStringList& texts) {
        if (!map)
            throw AppError(kNotLoaded);
        map->store(status, texts);
    };
    if (m_failed)
        load();
    auto* editor = new TemplateEditor(std::move(config), parent);
    const QStringList preset = texts(status);
    editor->setTexts(preset);
    if (m_loaded)
        return editor;
    editor->setSaveAllowed(false, m_failed ? kNotRead : kNotLoaded);
    connect(this, &PageTemplateMap::loaded, editor, [this, editor, status, preset] {
        // Box by box: a box typed into keeps its text, every other shows the text read, so
        // saving the one typed into does not write the preset empty text over the others.
        const QStringList read = texts(status);
        const QStringList shown = editor->texts();
        for (int i = 0; i < shown.size(); ++i)
            if (shown[i] == preset.value(i) && shown[i] != read.value(i))
                editor->input(i)->setPlainText(read.value(i));
        editor->setSaveAllowed(true);
    });
    return editor;
}

} // namespace selvano
