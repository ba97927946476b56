#include "screens/pages/expenses/expense_form.h"

#include "models/expense_categories.h"
#include "platform/clock.h"
#include "platform/file_picker.h"
#include "providers/app_provider.h"
#include "services/file_service.h"
#include "utils/app_utils.h"
#include "utils/log.h"
#include "widgets/date_button.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/message_bar.h"
#include "widgets/multi_line_input.h"
#include "widgets/page_action.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace selvano {

namespace {

RecordFormConfig formConfig() {
    RecordFormConfig c =
        RecordFormConfig::entry(QStringLiteral("expense"), QStringLiteral("Yeni Gider Ekle"));
    c.accent = QColor(material::kGreen);
    c.submitMinSize = QSize(140, 44);
    return c;
}

} // namespace

ExpenseForm::ExpenseForm(AppProvider& provider, QWidget* parent)
    : RecordForm(formConfig(), parent), m_provider(provider), m_selectedDate(appClock().now()) {
    m_description = makeFormLine(QStringLiteral("expenseDescriptionInput"));
    m_descriptionError =
        makeErrorLabel(nullptr, QStringLiteral("Gerekli"), QStringLiteral("descriptionError"));

    m_category = new QComboBox;
    m_category->setObjectName(QStringLiteral("expenseCategoryInput"));
    m_category->addItems(expenseCategories());
    m_category->setCurrentIndex(0);
    m_categoryError =
        makeErrorLabel(nullptr, QStringLiteral("Seçin"), QStringLiteral("categoryError"));

    m_amount = makeFormLine(QStringLiteral("expenseAmountInput"), LineKind::Amount);
    m_amountError =
        makeErrorLabel(nullptr, QStringLiteral("Gerekli"), QStringLiteral("amountError"));

    DateButtonConfig date;
    date.objectName = QStringLiteral("expenseDateButton");
    date.iconAtEnd = true;
    date.lastIsToday = true;
    m_dateButton = new DateButton(date);
    m_dateButton->setDate(m_selectedDate.date());

    m_note = new MultiLineInput;
    m_note->setObjectName(QStringLiteral("expenseNoteInput"));
    m_note->setPlaceholderText(QStringLiteral("İsteğe bağlı not girin..."));
    setTextLines(m_note, 3);

    m_documentButton = new QPushButton;
    m_documentButton->setObjectName(QStringLiteral("expenseDocumentButton"));
    m_documentButton->setAutoDefault(false);
    m_documentButton->setCursor(Qt::PointingHandCursor);
    m_documentButton->setMinimumHeight(48);

    addHalf(QStringLiteral("Açıklama *"), m_description, m_descriptionError);
    addHalf(QStringLiteral("Kategori *"), m_category, m_categoryError);
    addHalf(QStringLiteral("Tutar (TL) *"), m_amount, m_amountError);
    addHalf(QStringLiteral("Tarih"), m_dateButton);
    addFull(QStringLiteral("Not (opsiyonel)"), m_note);
    addFull(m_documentButton);
    showDocumentState();

    connect(m_dateButton, &DateButton::datePicked, this,
            [this](const QDate& day) { m_selectedDate = QDateTime(day, QTime(0, 0)); });
    connect(m_documentButton, &QPushButton::clicked, this, [this] { pickDocument(); });
    connect(submitButton(), &QPushButton::clicked, this, [this] {
        guarded(this, QStringLiteral("Gider eklenirken hata oluştu: "), [this] { save(); });
    });
}

bool ExpenseForm::validate() {
    RequiredChecks checks(*this);
    checks.check(m_descriptionError, m_description, !m_description->text().isEmpty()); // blanks
    checks.check(m_categoryError, m_category, !m_category->currentText().isEmpty());
    m_typedAmount = checks.number(m_amountError, m_amount, QStringLiteral("Tutar"), {},
                                  QStringLiteral("Gerekli"));
    return checks.done();
}

Expense ExpenseForm::buildExpense(double amount) const {
    Expense e;
    e.id = newRecordId();
    e.category = m_category->currentText();
    e.amount = amount;
    e.date = m_selectedDate;
    e.description = m_description->text(); // as typed
    e.documentPath = m_documentPath;
    const QString note = m_note->toPlainText().trimmed();
    if (!note.isEmpty())
        e.note = note;
    return e;
}

void ExpenseForm::save() {
    if (!validate())
        return;
    const Expense expense = buildExpense(m_typedAmount.value);
    // Disabled while the store runs, so a double press stores one expense; a failure keeps
    // every input for another try.
    if (!guardedSave(this, submitButton(), QStringLiteral("Gider eklenirken hata oluştu: "),
                     [&] { m_provider.addExpense(expense); }))
        return;
    showMessage(this, QStringLiteral("Gider eklendi"), QColor(material::kGreen));
    reset();
}

ExpenseForm::~ExpenseForm() {
    // A document picked here that no expense took goes with the form.
    if (m_documentPath)
        m_provider.discardUnsavedFile(*m_documentPath);
}

void ExpenseForm::pickDocument() {
    const QString failurePrefix = QStringLiteral("Belge seçme hatası: ");
    guarded(this, failurePrefix, [&] {
        const std::optional<QString> picked = pickOneFile(
            FileKind::Any, FileService::openableExtensions(), QStringLiteral("Belge Seç"));
        if (!picked || picked->isEmpty())
            return;
        if (const std::optional<QString> reason = FileService::documentRefusal(*picked)) {
            logLine(QStringLiteral("Picked document refused: ") + *picked + QStringLiteral(": ") +
                    *reason);
            showMessage(this,
                        failurePrefix + QFileInfo(*picked).fileName() + QStringLiteral(" (") +
                            *reason + QLatin1Char(')'),
                        QColor(material::kRed));
            return;
        }
        // Copied at once: PDF and Word files into the documents folder, the rest into images,
        // each under its own kind. The copy of an earlier pick no expense took goes.
        const QString copy = m_provider.saveStoredFile(*picked);
        if (m_documentPath)
            m_provider.discardUnsavedFile(*m_documentPath);
        m_documentPath = copy;
        showDocumentState();
        showMessage(this, QStringLiteral("Belge kaydedildi"), QColor(material::kGreen));
    });
}

void ExpenseForm::showDocumentState() {
    const bool attached = m_documentPath.has_value();
    const QColor color = attached ? QColor(material::kGreen) : QColor(material::kGrey);
    m_documentButton->setText(attached ? QStringLiteral("Dosya Yüklendi")
                                       : QStringLiteral("Belge Ekle (Opsiyonel)"));
    m_documentButton->setToolTip(attached ? QFileInfo(*m_documentPath).fileName() : QString());
    setMaterialIcon(m_documentButton, QStringLiteral("attach_file"), color, 20);
    m_documentButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %2; "
                       "border-radius: 8px; padding: 8px 12px; text-align: left; }")
            .arg(cssColor(color), cssColor(withAlpha(color, 0.5))));
}

void ExpenseForm::reset() {
    // Only after a stored expense: the next one starts empty, on today's date.
    for (QLabel* error : {m_descriptionError, m_categoryError, m_amountError})
        error->hide();
    m_description->clear();
    m_amount->clear();
    m_note->clear();
    m_category->setCurrentIndex(0);
    m_documentPath.reset();
    showDocumentState();
    m_selectedDate = appClock().now();
    m_dateButton->setDate(m_selectedDate.date());
    focusFirstInput();
}

} // namespace selvano
