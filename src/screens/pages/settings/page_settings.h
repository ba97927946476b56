#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;

namespace selvano {

class AppProvider;
class CompanyInfoSettings;

// A barcode label size offered on the settings page.
struct LabelSizePreset {
    QString label; // "60×40"
    double widthMm;
    double heightMm;
};

// The receipt widths offered, in millimetres, in the order shown.
const QList<double>& receiptWidthChoices();
// The label presets in the order shown; the first is the one shown for an unknown size.
const QList<LabelSizePreset>& labelSizePresets();

// The settings page: company, forms, staff, categories, sizes and data.
// The main screen builds a new instance each time its rail item is chosen.
class Settings : public QWidget {
    Q_OBJECT

public:
    Settings(AppProvider& provider, QWidget* parent = nullptr);

private:
    QWidget* buildReceiptBarcodeSettingsSection();
    QWidget* buildBackupAndRestoreSection();
    void redrawSizes();
    void chooseReceiptWidth(int index);
    void chooseLabelSize(int index);
    void createBackup();
    void restoreBackup();
    void resetAllData();

    AppProvider& m_provider;
    CompanyInfoSettings* m_company = nullptr;
    QComboBox* m_receiptWidthCombo = nullptr;
    QComboBox* m_labelSizeCombo = nullptr;
};

} // namespace selvano
