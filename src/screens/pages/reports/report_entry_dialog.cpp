/*
 * Builds the read-only dialog for one report entry. A config fixes the dialog's width, look and
 * label layout. A build function turns the detail's label and value rows into dialog rows and adds
 * a single "Kapat" action. The dialog is rebuilt once and then handed to showDetailWindow.
 */
#include "screens/pages/reports/report_entry_dialog.h"

#include "widgets/dialog_opening.h"
#include "widgets/record_detail_dialog.h"
#include "widgets/theme.h"

#include <QPointer>

#include <memory>

namespace selvano {

RecordDetailDialog* showReportEntryDialog(QWidget* parent, const ReportEntryDetail& detail) {
    RecordDetailConfig config;
    config.title = detail.title;
    config.width = 420;
    config.fitHeight = true;
    config.headerBar = false;
    config.editButton = false;
    config.infoTitle = detail.title;
    config.labelWidth = 120;
    config.labelColon = true;
    config.actionLook = {.minHeight = 36, .pointSize = 11};

    // The close action needs the dialog, which exists only once its build function does.
    auto self = std::make_shared<QPointer<RecordDetailDialog>>();
    // The shared QPointer is captured by both the build function and its close action, and is
    // filled in only after construction.
    auto* dialog = new RecordDetailDialog(
        config,
        [detail, self] {
            DetailContent content;
            for (const auto& [label, value] : detail.rows)
                content.rows.set(label, value);
            content.actions.append({QStringLiteral("Kapat"),
                                    {},
                                    QColor(scheme::kPrimary),
                                    QStringLiteral("entryDialogClose"),
                                    [self] {
                                        // The QPointer becomes null once the dialog is deleted, so
                                        // a late press of the action does nothing.
                                        if (*self)
                                            (*self)->accept();
                                    }});
            return content;
        },
        parent);
    *self = dialog;
    dialog->setObjectName(QStringLiteral("reportEntryDialog"));
    // This runs after *self is set, so the close action inside the built content already points at
    // this dialog.
    dialog->rebuild();
    return showDetailWindow(dialog);
}

} // namespace selvano
