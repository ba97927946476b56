#pragma once

#include "models/personnel.h"
#include "widgets/cut_inputs.h"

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

// The working days of a staff member in a form: the start day, the "İşi bırakmış" switch and
// the leaving day, whose field shows only while the switch is on. A day button picks its day.
class StaffDates : public QObject {
public:
    // The inputs under parent, named prefix + "StartDateButton", "HasLeftSwitch" and
    // "EndDateButton"; the form lays out the fields.
    StaffDates(QWidget* parent, const QString& prefix, std::optional<QDate> start = std::nullopt,
               std::optional<QDate> end = std::nullopt, bool hasLeft = false);

    QWidget* startField() const { return m_startField; }
    QCheckBox* hasLeftSwitch() const { return m_hasLeftSwitch; }
    QWidget* endField() const { return m_endField; }
    // Still working, or left on a chosen day.
    bool complete() const;
    // The days (the leaving one only for one who has left) and whether the person is active.
    void writeTo(Personnel& person) const;
    // No days, not left.
    void clear();

private:
    void pick(bool startDay);
    void redraw();

    QPushButton* m_startButton;
    QWidget* m_startField;
    QCheckBox* m_hasLeftSwitch;
    QPushButton* m_endButton;
    QWidget* m_endField;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
};

// The personnel section of the settings page: the add form and the staff cards.
class PersonnelSettings : public QWidget {
    Q_OBJECT

public:
    explicit PersonnelSettings(AppProvider& provider, QWidget* parent = nullptr);

private:
    void redrawList();
    void redrawAddForm();
    void pickPhoto();
    void addPersonnel();
    void editPersonnel(const Personnel& person);
    void deletePersonnel(const Personnel& person);
    QWidget* makeStaffCard(const Personnel& person);

    AppProvider& m_provider;
    QLineEdit* m_nameEdit;
    QLineEdit* m_phoneEdit;
    QLineEdit* m_titleEdit;
    QLabel* m_photoCheck;
    StaffDates* m_dates;
    QWidget* m_listHost;
    FlowLayout* m_list;
    QLabel* m_emptyLabel;

    std::optional<QString> m_newPhotoPath;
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
    void save();

    AppProvider& m_provider;
    Personnel m_person;
    QLineEdit* m_nameEdit;
    QLineEdit* m_phoneEdit;
    QLineEdit* m_titleEdit;
    StaffDates* m_dates;
    QLabel* m_photoCheck;
    CutInputs m_cutInputs;

    // The picked picture stays where it is until the dialog is saved, so cancelling leaves
    // the stored photo and its file untouched.
    std::optional<QString> m_pickedPhoto;
};

} // namespace selvano
