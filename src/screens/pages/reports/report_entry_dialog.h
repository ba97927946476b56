#pragma once

#include "services/report_calculations.h"

class QWidget;

namespace selvano {

class RecordDetailDialog;

// The read-only dialog of one record of a bucket's list: its title, the label and value rows
// in their order (plain text) and "Kapat". Esc, "Kapat" or a press outside it closes it; it
// deletes itself when closed.
RecordDetailDialog* showReportEntryDialog(QWidget* parent, const ReportEntryDetail& detail);

} // namespace selvano
