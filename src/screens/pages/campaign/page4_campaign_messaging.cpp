/*
 * Builds the campaign page as three cards (targeting, message and summary) and keeps its view
 * state in members: each handler changes that state, then calls refreshList or refreshMessage,
 * which push it into the list model and the labels. The category's recipients come from the shared
 * RecipientCache, which the provider's changed signal empties before the page reads it again. A
 * send runs in CampaignSend, which outlives the page; attachSend ties its progress and end to the
 * labels and buttons, for a new send or for one found running at construction. Resizing or showing
 * flips the cards between a row and a column.
 */
#include "screens/pages/campaign/page4_campaign_messaging.h"

#include "screens/pages/campaign/campaign_results_dialog.h"
#include "screens/pages/campaign/campaign_send.h"
#include "screens/pages/campaign/message_input.h"
#include "screens/pages/campaign/recipient_cache.h"
#include "screens/pages/campaign/recipient_list.h"

#include "providers/app_provider.h"
#include "widgets/card.h"
#include "widgets/chip.h"
#include "widgets/confirm_dialog.h"
#include "widgets/filter_bar.h"
#include "widgets/filter_box.h"
#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/theme.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

namespace selvano {

namespace {

// The window width from which the sections stand side by side: its width less 260 (the rail
// and the margins) above 700.
constexpr int kSideBySideAllowance = 260;
constexpr int kSideBySideMinimum = 700;

// Fixed list height in pixels, so the targeting card keeps its size whatever the number of rows.
constexpr int kListHeight = 240;
// Text lines the message input shows at once; its fixed height is derived from this in
// buildMessageSection.
constexpr int kMessageLines = 6;

// A summary row: the label in grey, the value in semi-bold at the right.
QLabel* addSummaryRow(QGridLayout* rows, const QString& label, const QString& name) {
    // The grid is already installed in the section's layout when rows are added, so this is the
    // widget the labels belong to.
    QWidget* parent = rows->parentWidget();
    // Each row holds exactly two widgets, so half the count is the next free row: after three rows
    // the count is 6 and the new row is 3.
    const int row = rows->count() / 2;
    auto* caption = new QLabel(label, parent);
    caption->setStyleSheet(QStringLiteral("color: #757575;"));
    auto* value = new QLabel(parent);
    value->setObjectName(name);
    QFont semiBold = value->font();
    semiBold.setWeight(QFont::DemiBold);
    value->setFont(semiBold);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows->addWidget(caption, row, 0);
    rows->addWidget(value, row, 1);
    return value;
}

} // namespace

CampaignMessaging::CampaignMessaging(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider), m_cache(RecipientCache::of(provider)) {
    setObjectName(QStringLiteral("CampaignMessaging"));
    const ScrollColumn body =
        makePageColumn(this, QStringLiteral("campaignScroll"), QStringLiteral("campaignContent"),
                       QMargins(24, 24, 24, 24), 16);
    body.column->addWidget(makeTextLabel(body.content, QStringLiteral("Kampanya Oluştur"),
                                         QStringLiteral("pageTitle"), 18, true));

    // Starts as a row; updateLayout picks the real direction from the window width at the end of
    // construction.
    m_sections = new QBoxLayout(QBoxLayout::LeftToRight);
    m_sections->setSpacing(16);
    m_targeting = buildTargetingSection();
    m_messageColumn = new QWidget(body.content);
    m_messageColumn->setObjectName(QStringLiteral("messageColumn"));
    auto* right = flushLayout<QVBoxLayout>(m_messageColumn, 16);
    right->addWidget(buildMessageSection());
    right->addWidget(buildSummarySection());
    right->addStretch(1);
    m_sections->addWidget(m_targeting, 1, Qt::AlignTop);
    m_sections->addWidget(m_messageColumn, 1, Qt::AlignTop);
    body.column->addLayout(m_sections);
    body.column->addStretch(1);

    connect(&m_provider, &AppProvider::changed, this, [this] {
        guardedSilent([this] {
            // The lists changed: what the cache drew goes (whichever of the two hears it first).
            m_cache.clear();
            // Tells the next refreshList that the rows were drawn again; refreshList passes it to
            // the model once and resets it.
            m_redrawn = true;
            reloadRecipients();
            refreshList();
        });
    });
    // reloadRecipients must come first: refreshList reads the m_recipients it loads.
    reloadRecipients();
    refreshList();
    refreshMessage();
    // The window width may not be final yet, so resizeEvent and showEvent run this again.
    updateLayout();
    // A send started on a page left since goes on; this page shows it and can stop it.
    if (CampaignSend* send = CampaignSend::running())
        attachSend(send);
}

bool CampaignMessaging::sideBySide() const {
    return m_sections->direction() == QBoxLayout::LeftToRight;
}

void CampaignMessaging::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateLayout();
}

void CampaignMessaging::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateLayout();
}

void CampaignMessaging::updateLayout() {
    // The cards stand side by side only from a window width of 961: 961 - 260 = 701 > 700, while
    // 960 gives 700, which is not above the minimum.
    const bool side = window()->width() - kSideBySideAllowance > kSideBySideMinimum;
    m_sections->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// --- Targeting --------------------------------------------------------------------------------

QWidget* CampaignMessaging::buildTargetingSection() {
    auto* section = new QWidget(this);
    section->setObjectName(QStringLiteral("targetingSection"));
    QVBoxLayout* column = buildSectionCard(section, QStringLiteral("Hedefleme"),
                                           QStringLiteral("people"), QColor(material::kBlue));

    QFrame* categoryBox = filterBox(section, QStringLiteral("categoryBox"));
    categoryBox->layout()->addWidget(
        makeIconLabel(QStringLiteral("group"), QColor(material::kBlue), 20, categoryBox));
    m_categoryBox = new QComboBox(categoryBox);
    m_categoryBox->setObjectName(QStringLiteral("categoryFilter"));
    m_categoryBox->setFrame(false);
    // Item i carries the key of kRecipientCategories[i] and starts without text; reloadRecipients
    // fills in each label with its count, and both it and loadCategory rely on this index order.
    for (RecipientCategory c : kRecipientCategories)
        m_categoryBox->addItem(QString(), recipientCategoryKey(c));
    categoryBox->layout()->addWidget(m_categoryBox);
    column->addWidget(categoryBox);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(12);
    FilterBarConfig search;
    search.objectName = QStringLiteral("recipientSearch");
    search.searchPlaceholder = QStringLiteral("İsim veya telefon ara");
    search.searchIconColor = QColor(material::kGrey);
    m_search = new FilterBar(search, section);
    searchRow->addWidget(m_search, 1);
    m_selectedOnlyChip = new Chip(QStringLiteral("Seçileni göster"), Chip::Kind::Choice, section,
                                  QStringLiteral("selectedOnlyChip"));
    searchRow->addWidget(m_selectedOnlyChip);
    column->addLayout(searchRow);

    m_selectAllCheck = new QCheckBox(section);
    m_selectAllCheck->setObjectName(QStringLiteral("selectAllCheck"));
    column->addWidget(m_selectAllCheck);

    m_model = new RecipientListModel(this);
    m_list = new RecipientListView(section);
    m_list->setObjectName(QStringLiteral("recipientList"));
    m_list->setModel(m_model);
    m_list->setFixedHeight(kListHeight);
    column->addWidget(m_list);

    // activated fires only on a user's choice, so the setCurrentIndex in loadCategory does not
    // call chooseCategory again.
    connect(m_categoryBox, &QComboBox::activated, this,
            [this](int index) { guardedSilent([this, index] { chooseCategory(index); }); });
    connect(m_search, &FilterBar::filtersChanged, this,
            [this] { guardedSilent([this] { refreshList(); }); });
    // clicked, unlike toggled, is not emitted by the setChecked in refreshList, so pushing the
    // state back into the chip does not call this handler again.
    connect(m_selectedOnlyChip, &QPushButton::clicked, this,
            [this](bool on) { guardedSilent([this, on] { setShowSelectedOnly(on); }); });
    connect(m_selectAllCheck, &QCheckBox::clicked, this,
            [this](bool on) { guardedSilent([this, on] { setSelectAll(on); }); });
    // The model only asks; the tick takes effect when tick changes m_selected and refreshList
    // hands the set back to the model.
    connect(m_model, &RecipientListModel::tickRequested, this,
            [this](const QString& id, bool ticked) {
                guardedSilent([this, &id, ticked] { tick(id, ticked); });
            });
    return section;
}

// --- Message ----------------------------------------------------------------------------------

QWidget* CampaignMessaging::buildMessageSection() {
    auto* section = new QWidget(this);
    section->setObjectName(QStringLiteral("messageSection"));
    QVBoxLayout* column = buildSectionCard(section, QStringLiteral("Mesaj"),
                                           QStringLiteral("message"), QColor(material::kPurple));

    column->addWidget(makeTextLabel(section, QStringLiteral("Kullanılabilir Değişkenler"),
                                    QStringLiteral("variablesCaption"), 0, true));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    // The variables offered as chips; the name is the only one.
    const QStringList variables{kCampaignNameVariable};
    for (int i = 0; i < variables.size(); ++i) {
        auto* chip = new Chip(variables[i], Chip::Kind::Action, section,
                              QStringLiteral("variableChip_%1").arg(i));
        chips->addWidget(chip);
        // Each chip captures its own variable by value, so the text it inserts does not depend on
        // the loop.
        connect(chip, &QPushButton::clicked, this, [this, variable = variables[i]] {
            guardedSilent([this, &variable] { m_message->insertAtCaret(variable); });
        });
    }
    chips->addStretch(1);
    column->addLayout(chips);

    // Made after the chips, so Tab reaches it after them, as the eye does.
    m_message = new MessageInput(section);
    m_message->setObjectName(QStringLiteral("messageInput"));
    m_message->setPlaceholderText(QStringLiteral("Kampanya mesajınızı yazınız..."));
    // Fixed height = line spacing × 6 + both frames + both document margins + 4; with a spacing of
    // 17, a frame of 1 and a margin of 4, that is 102 + 2 + 8 + 4 = 116.
    const int frame =
        2 * m_message->frameWidth() + int(2 * m_message->document()->documentMargin());
    m_message->setFixedHeight(m_message->fontMetrics().lineSpacing() * kMessageLines + frame + 4);
    column->addWidget(labelledSlot(section, QStringLiteral("Mesaj Yazın"), m_message));
    m_characterCount = new QLabel(section);
    m_characterCount->setObjectName(QStringLiteral("characterCount"));
    m_characterCount->setStyleSheet(QStringLiteral("color: #757575;"));
    column->addWidget(m_characterCount);

    // Any edit, typed or inserted by a chip, refreshes both character counts.
    connect(m_message, &QPlainTextEdit::textChanged, this,
            [this] { guardedSilent([this] { refreshMessage(); }); });
    return section;
}

// --- Summary ----------------------------------------------------------------------------------

QWidget* CampaignMessaging::buildSummarySection() {
    auto* section = new QWidget(this);
    section->setObjectName(QStringLiteral("summarySection"));
    QVBoxLayout* column = buildSectionCard(section, QStringLiteral("Özet"),
                                           QStringLiteral("assignment"), QColor(material::kGreen));
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(16);
    rows->setVerticalSpacing(8);
    rows->setColumnStretch(1, 1);
    column->addLayout(rows);

    // Rows go into the grid in call order, so the summary reads top to bottom as written here.
    m_summarySelected =
        addSummaryRow(rows, QStringLiteral("Seçilen alıcı"), QStringLiteral("summarySelected"));
    m_summaryCategory =
        addSummaryRow(rows, QStringLiteral("Kategori"), QStringLiteral("summaryCategory"));
    // Nothing is stored: no template is ever chosen.
    addSummaryRow(rows, QStringLiteral("Şablon"), QStringLiteral("summaryTemplate"))
        ->setText(QStringLiteral("Seçilmedi"));
    m_summaryLength =
        addSummaryRow(rows, QStringLiteral("Mesaj uzunluğu"), QStringLiteral("summaryLength"));

    m_sendButton = new QPushButton(QStringLiteral("Kampanyayı Gönder"), section);
    m_sendButton->setObjectName(QStringLiteral("sendCampaignButton"));
    m_sendButton->setMinimumHeight(48);
    m_sendButton->setAutoDefault(false);
    styleFilledButton(m_sendButton, QColor(material::kGreen), Qt::white, true);
    setMaterialIcon(m_sendButton, QStringLiteral("send"), Qt::white, 20);
    column->addSpacing(4);
    column->addWidget(m_sendButton);

    // While a send runs: its count so far and a way to stop it.
    auto* progress = new QHBoxLayout;
    m_sendProgress = new QLabel(section);
    m_sendProgress->setObjectName(QStringLiteral("sendProgress"));
    m_sendProgress->setWordWrap(true);
    m_sendProgress->hide();
    progress->addWidget(m_sendProgress, 1);
    m_stopButton = new QPushButton(QStringLiteral("Durdur"), section);
    m_stopButton->setObjectName(QStringLiteral("stopCampaignButton"));
    m_stopButton->setAutoDefault(false);
    styleFilledButton(m_stopButton, QColor(material::kRed), Qt::white, true);
    setMaterialIcon(m_stopButton, QStringLiteral("stop"), Qt::white, 20);
    m_stopButton->hide();
    progress->addWidget(m_stopButton);
    column->addLayout(progress);
    // Stopping only marks the send; the buttons and labels reset when its finished() arrives
    // through the event loop and reaches sendFinished.
    connect(m_stopButton, &QPushButton::clicked, this, [this] {
        guardedSilent([this] {
            if (m_send)
                m_send->stop();
        });
    });

    connect(m_sendButton, &QPushButton::clicked, this, [this] {
        guarded(this, QStringLiteral("Kampanya gönderilirken hata oluştu: "),
                [this] { sendCampaign(); });
    });
    return section;
}

// --- State ------------------------------------------------------------------------------------

CampaignSources CampaignMessaging::sources() const {
    // The four provider lists, in the order RecipientCache also uses to draw its lists.
    return {m_provider.devices(), m_provider.appointments(), m_provider.deviceTransactions(),
            m_provider.quotes()};
}

// Besides the counts, this refreshes m_recipients through loadCategory; the dropdown keeps the
// chosen category across a change of the lists.
void CampaignMessaging::reloadRecipients() {
    loadCategory();
    // "Tüm Müşteriler" counts the customers of all four lists (the cache's "all" rows); any
    // other category the records of its kind.
    const CampaignSources lists = sources();
    for (int i = 0; i < m_categoryBox->count(); ++i) {
        const RecipientCategory category = kRecipientCategories[i];
        // Asking the cache for the "all" rows may draw them now, for every customer of the four
        // lists.
        const int count = category == RecipientCategory::All
                              ? int(m_cache.category(category)->count())
                              : recipientCategoryCount(lists, category);
        m_categoryBox->setItemText(i, recipientCategoryLabel(category, count));
    }
}

void CampaignMessaging::loadCategory() {
    // The dropdown index is the category's position in kRecipientCategories, matching the order
    // used to fill it.
    m_categoryBox->setCurrentIndex(
        int(std::find(kRecipientCategories.begin(), kRecipientCategories.end(), m_category) -
            kRecipientCategories.begin()));
    // The shared pointer keeps this list alive even after the cache empties itself, until the page
    // loads again.
    m_recipients = m_cache.category(m_category);
}

int CampaignMessaging::shownCount() const {
    return m_model->rowCount();
}

void CampaignMessaging::refreshList() {
    // The model gets the ticks before the rows, so the rows it builds already show them.
    m_model->setSelected(m_selected);
    m_model->setRecipients(
        m_recipients->list(),
        m_recipients->matching(m_search->searchField()->text(), m_selected, m_showSelectedOnly),
        std::exchange(m_redrawn, false));
    {
        // Blocked so setting the box from m_selectAll emits none of its signals; m_selectAll, not
        // the ticks, decides the mark, and ticking every row by hand leaves it unset.
        const QSignalBlocker block(m_selectAllCheck);
        m_selectAllCheck->setChecked(m_selectAll);
    }
    // Counts the shown rows only: a search that narrows 200 customers to 12 reads "Tümünü Seç
    // (12)".
    m_selectAllCheck->setText(QStringLiteral("Tümünü Seç (%1)").arg(shownCount()));
    m_selectedOnlyChip->setChecked(m_showSelectedOnly);
    m_summarySelected->setText(QString::number(m_selected.size()));
    m_summaryCategory->setText(recipientCategoryKey(m_category));
}

void CampaignMessaging::refreshMessage() {
    // UTF-16 code units, as QString counts them.
    const QString length = QString::number(m_message->toPlainText().size());
    m_characterCount->setText(QStringLiteral("Karakter: ") + length);
    m_summaryLength->setText(length + QStringLiteral(" karakter"));
}

void CampaignMessaging::chooseCategory(int index) {
    // The dropdown carries category keys; an unknown key changes nothing.
    const auto category = recipientCategoryFromKey(m_categoryBox->itemData(index).toString());
    if (!category)
        return;
    m_category = *category;
    // A new category starts clean: no ticks, no select-all, no selected-only filter and an empty
    // search.
    m_selectAll = false;
    m_selected.clear();
    m_showSelectedOnly = false;
    {
        // Blocked so clearing the field does not refresh the list while m_recipients still holds
        // the old category; the one refresh below follows the load.
        const QSignalBlocker block(m_search);
        m_search->searchField()->clear();
    }
    loadCategory();
    refreshList();
}

void CampaignMessaging::tick(const QString& id, bool ticked) {
    if (ticked) {
        m_selected.insert(id);
    } else {
        m_selected.remove(id);
        // Unticking any row clears select-all; ticking never sets it.
        m_selectAll = false;
    }
    refreshList();
}

// Ticks only the rows the list shows now, after search and the selected-only filter: with a search
// matching 5 of 200 customers, 5 are ticked. Turning it off unticks every customer, shown or not.
void CampaignMessaging::setSelectAll(bool on) {
    m_selectAll = on;
    m_selected.clear();
    if (on)
        for (int row = 0; row < shownCount(); ++row)
            m_selected.insert(m_model->recipientAt(row).id);
    refreshList();
}

void CampaignMessaging::setShowSelectedOnly(bool on) {
    m_showSelectedOnly = on;
    refreshList();
}

// --- Sending ----------------------------------------------------------------------------------

void CampaignMessaging::sendCampaign() {
    // Held back while a send runs, so a second press cannot message everyone again.
    if (m_sending)
        return;
    // Checked before the message, so an empty selection is reported first.
    if (m_selected.isEmpty()) {
        showMessage(this, QStringLiteral("Lütfen alıcı seçiniz"));
        return;
    }
    // The category's recipients as the list shows them (drawn once, kept by the cache): drawn
    // again from every record, ninety thousand customers took a fifth of a second.
    QList<CampaignRecipient> recipients =
        m_recipients ? m_recipients->filter(QString(), m_selected, true)
                     : selectedRecipients(sources(), m_category, m_selected);
    // Only an empty text is refused; a text of spaces alone passes.
    if (m_message->toPlainText().isEmpty()) {
        showMessage(this, QStringLiteral("Lütfen mesaj yazınız"));
        return;
    }
    // Each recipient gets the message as it reads when its link opens; once the page is gone,
    // as it last read.
    QPointer<MessageInput> input(m_message);
    auto message = [input, last = QString()]() mutable {
        if (input)
            last = input->toPlainText();
        return last;
    };
    // Every link opens a chat window or a browser tab: many of them are asked about first.
    if (recipients.size() > kUnaskedSendLimit) {
        ConfirmOptions question;
        question.title = QStringLiteral("Kampanyayı Gönder");
        question.message =
            QStringLiteral("%1 kişiye WhatsApp sohbeti açılacak (saniyede birkaç tane). "
                           "Göndermek istediğinize emin misiniz?")
                .arg(QLocale(QLocale::Turkish).toString(qint64(recipients.size())));
        question.confirmText = QStringLiteral("Gönder");
        question.confirmColor = QColor(material::kGreen);
        // A refusal leaves nothing started and the page unchanged.
        if (!confirm(this, question))
            return;
    }
    // start defers the first link to the event loop, so attachSend's connections are in place
    // before any progress or finish arrives.
    attachSend(CampaignSend::start(std::move(recipients), std::move(message)));
}

// Serves both a send started here and one found running when the page is built; showing its counts
// at once lets a rebuilt page pick up mid-send.
void CampaignMessaging::attachSend(CampaignSend* send) {
    m_send = send;
    m_sending = true;
    m_sendButton->setEnabled(false);
    showProgress(send->sent(), send->failed());
    m_stopButton->show();
    // The page is the context object, so these connections end when the page is destroyed and a
    // send that goes on emits to no one.
    connect(send, &CampaignSend::progressed, this, [this](int sent, int failed) {
        guardedSilent([this, sent, failed] { showProgress(sent, failed); });
    });
    connect(send, &CampaignSend::finished, this, [this](int sent, int failed, int notSent) {
        guardedSilent([this, sent, failed, notSent] { sendFinished(sent, failed, notSent); });
    });
}

void CampaignMessaging::showProgress(int sent, int failed) {
    // The total comes from the send while it exists, else from the counts: 3 sent, 1 failed of 10
    // reads "Gönderiliyor: 4 / 10 (Başarısız: 1)".
    const int total = m_send ? m_send->total() : sent + failed;
    m_sendProgress->setText(QStringLiteral("Gönderiliyor: %1 / %2 (Başarısız: %3)")
                                .arg(sent + failed)
                                .arg(total)
                                .arg(failed));
    m_sendProgress->show();
}

void CampaignMessaging::sendFinished(int sent, int failed, int notSent) {
    // The send deletes itself after finished(); dropping the pointer here keeps "Durdur" from
    // reaching it.
    m_sending = false;
    m_send = nullptr;
    m_sendButton->setEnabled(true);
    m_sendProgress->hide();
    m_stopButton->hide();
    // The selection and the message stay as they were.
    showCampaignResults(this, sent, failed, notSent);
}

} // namespace selvano
