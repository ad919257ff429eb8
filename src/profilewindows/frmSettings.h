#pragma once
// "Nodrava Settings": which host fields the system works with, edited into
// CurrentProfile, and the Profile menu that saves it under another name or
// deletes it. Opened from the main window's Tools > Settings.

#include "shell/Presenter.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace nodrava::profiles {

class frmSettings : public QDialog, public shell::Activatable {
    Q_OBJECT
public:
    // Field names and custom names come from the host the shell was given.
    explicit frmSettings(QWidget* parent = nullptr);
    ~frmSettings() override;

    // Adds host fields LeftString & n & RightString (n = 1..RepTimes), or the
    // one field LeftString when RepTimes is 0, as display names; selects the
    // item whose bare name equals CurrentValue exactly.
    void PopulateComboBox(QComboBox& cb, const std::string& CurrentValue, const std::string& LeftString,
                          std::int16_t RepTimes = 0, const std::string& RightString = "", bool ClearBox = false);
    // Validates the five lists; when valid, stores them in CurrentProfile and closes the window.
    bool Check_Settings();

    void Form_Activate() override;
    void cmdSaveSettings_Click();
    void cmdChangeProfile_Click();
    void mnuSaveSettings_Click();
    void mnuSaveProfile_Click();
    void mnuDelete_Click();
    void mnuExit_Click();

    QLabel* Label3;
    QLineEdit* txtProfile;
    QPushButton* cmdChangeProfile;
    QGroupBox* frmSettingsGeneral;
    QLabel* lblSettingsEndingPoints;
    QComboBox* cbEndingField;
    QLabel* Label6;
    QComboBox* cbTraceField;
    QGroupBox* frameTotalSlackTraceSettings;
    QLabel* lblDurationField;
    QComboBox* cbDurationField;
    QLabel* lblTargetDateField;
    QComboBox* cbTargetDate;
    QLabel* lblSecondaryField;
    QComboBox* cbSecondaryField;
    QPushButton* cmdSaveSettings;

    QMenuBar* menuBar;
    QMenu* mnuProfile;
    QAction* mnuSaveSettings;
    QAction* mnuSaveProfile;
    QAction* mnuSep1;
    QAction* mnuDelete;
    QAction* mnuSep2;
    QAction* mnuExit;

private:
    // Fills the window from CurrentProfile: on load, and when the shown profile changes.
    void loadFromProfile();
};

}  // namespace nodrava::profiles
