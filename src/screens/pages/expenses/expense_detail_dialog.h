#pragma once

#include "models/expense.h"
#include "widgets/record_detail_frame.h"

namespace selvano {

// "Gider Detayı": an expense's rows and, when it has one, its document's preview. A picture
// opens in the photo viewer; any other document goes to the system's default application only
// through AppProvider::openStoredFile, which refuses a path outside the stored files or of a
// kind that is not a document or picture ("Dosya açılamadı: " + why). It re-reads the expense
// by id at every change of the provider (the one it was opened with once the list no longer
// holds it), so a change stored through "Gider Düzenle", which its edit button opens over it,
// shows at once.
class ExpenseDetailDialog : public RecordDetailFrame<Expense> {
    Q_OBJECT

public:
    ExpenseDetailDialog(AppProvider& provider, const Expense& expense, QWidget* parent = nullptr);

    // The expense as the provider holds it now, else as opened.
    Expense currentExpense() const { return current(); }
    // The rows in their order: "Açıklama" always, "Not" only when there is one.
    static DetailRows detailRows(const Expense& expense);

    // What a click on the preview does.
    void showFullDocument(const QString& path);
};

} // namespace selvano
