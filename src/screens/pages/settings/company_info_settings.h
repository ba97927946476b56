#pragma once

#include "models/company_info.h"
#include "widgets/cut_inputs.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace selvano {

class AppProvider;

// The company card of the settings page: name, logo, phone, tax number and address.
class CompanyInfoSettings : public QWidget {
    Q_OBJECT

public:
    explicit CompanyInfoSettings(AppProvider& provider, QWidget* parent = nullptr);

    // Fills every field and the logo from the stored company info, dropping typed text. Used
    // after a restore or a reset, which replace the data the fields were filled from.
    void takeStoredValues();

    // The logo the card shows; none until one is stored or chosen.
    const std::optional<QString>& selectedLogoPath() const { return m_selectedLogoPath; }

private:
    void onProviderChanged();
    void redrawLogo();
    bool validate();
    void save();
    void selectLogo();
    void removeLogo();

    AppProvider& m_provider;
    // The stored values the fields were last filled from: a notification refills only the
    // fields whose stored value changed, so typed text survives unrelated changes.
    CompanyInfo m_shown;
    std::optional<QString> m_selectedLogoPath;
    CutInputs m_cutInputs;

    QLabel* m_readFailure;
    QLineEdit* m_nameEdit;
    QLabel* m_nameError;
    QLineEdit* m_phoneEdit;
    QLineEdit* m_taxInfoEdit;
    QPlainTextEdit* m_addressEdit;
    QPushButton* m_logoPreview;
    QLabel* m_logoPlaceholder;
    QPushButton* m_logoRemove;
};

} // namespace selvano
