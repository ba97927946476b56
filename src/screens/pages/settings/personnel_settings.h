#pragma once

#include "models/personnel.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace selvano {

class AppProvider;
class FlowLayout;

// The stored photo name of a staff member: "personnel_" + the id reduced to letters, digits,
// '_' and '-', so an id from a restored or hand-edited database cannot reach another folder.
QString personnelPhotoFileName(const QString& staffId);

// The personnel section of the settings page: the add form and the staff cards.
class PersonnelSettings : public QWidget {
    Q_OBJECT

public:
    explicit PersonnelSettings(AppProvider& provider, QWidget* parent = nullptr);

private:
    void redrawList();
    void redrawAddForm();
    void pickPhoto();
    void pickDate(bool startDate);
    void addPersonnel();
    void editPersonnel(const Personnel& person);
    void deletePersonnel(const Personnel& person);
    QWidget* makeStaffCard(const Personnel& person);

    AppProvider& m_provider;
    QLineEdit* m_nameEdit;
    QLineEdit* m_phoneEdit;
    QLineEdit* m_titleEdit;
    QLabel* m_photoCheck;
    QPushButton* m_startDateButton;
    QCheckBox* m_hasLeftSwitch;
    QWidget* m_endDateRow;
    QPushButton* m_endDateButton;
    QWidget* m_listHost;
    FlowLayout* m_list;
    QLabel* m_emptyLabel;

    std::optional<QString> m_newPhotoPath;
    std::optional<QDate> m_newStartDate;
    std::optional<QDate> m_newEndDate;
};

// "Personel Düzenle": edits one staff member. Accepted once the change is stored; a refused
// or failed save leaves it open.
class PersonnelEditDialog : public QDialog {
    Q_OBJECT

public:
    PersonnelEditDialog(AppProvider& provider, const Personnel& person, QWidget* parent = nullptr);

private:
    void redraw();
    void pickPhoto();
    void pickDate(bool startDate);
    void save();

    AppProvider& m_provider;
    Personnel m_person;
    QLineEdit* m_nameEdit;
    QLineEdit* m_phoneEdit;
    QLineEdit* m_titleEdit;
    QPushButton* m_startDateButton;
    QCheckBox* m_hasLeftSwitch;
    QWidget* m_endDateRow;
    QPushButton* m_endDateButton;
    QLabel* m_photoCheck;

    std::optional<QDate> m_startDate;
    std::optional<QDate> m_endDate;
    // The picked picture stays where it is until the dialog is saved, so cancelling leaves
    // the stored photo and its file untouched.
    std::optional<QString> m_pickedPhoto;
};

} // namespace selvano
