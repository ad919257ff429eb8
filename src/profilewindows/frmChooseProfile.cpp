#include "profilewindows/frmChooseProfile.h"

#include "profiles/ProfileData.h"
#include "profilewindows/DesignScale.h"
#include "profilewindows/WindowErrors.h"
#include "shell/Desktop.h"
#include "shell/DialogFrame.h"
#include "shell/Global.h"
#include "shell/QtUi.h"
#include "shell/Twips.h"

#include <QComboBox>
#include <QFont>
#include <QMessageBox>
#include <QPushButton>

namespace nodrava::profiles {

frmChooseProfile::frmChooseProfile(QWidget* parent) : QDialog(parent) {
    setObjectName("frmChooseProfile");
    setWindowTitle("Choose Profile...");
    // The design's 8-point text: the twips layout is measured for it.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    shell::setTwipsGeometry(*this, 0, 0, 3900, 1050);

    cbProfile = new QComboBox(this);  // a drop-down list: no free text
    cbProfile->setObjectName("cbProfile");
    shell::setTwipsGeometry(*cbProfile, 120, 120, 3615, 315);
    bntOK = new QPushButton("OK", this);
    bntOK->setObjectName("bntOK");
    shell::setTwipsGeometry(*bntOK, 1320, 540, 1095, 375);
    bntCancel = new QPushButton("Cancel", this);
    bntCancel->setObjectName("bntCancel");
    shell::setTwipsGeometry(*bntCancel, 2640, 540, 1095, 375);

    // Captions wider than the design grow the whole layout.
    if (scaleToFitCaptions(*this) > 1)
        shell::setTwipsGeometry(*this, 0, 0, shell::twipsFromPixels(width()), shell::twipsFromPixels(height()));
    setFixedSize(size());
    bntOK->setAutoDefault(false);
    bntCancel->setAutoDefault(false);
    setTabOrder(bntOK, bntCancel);
    setTabOrder(bntCancel, cbProfile);
    bntOK->setFocus();

    list_ = std::make_unique<ComboBoxProfileList>(*cbProfile);
    connect(bntOK, &QPushButton::clicked, this,
            [this] { runReported("bntOK_Click", "frmChooseProfile", [this] { bntOK_Click(); }); });
    connect(bntCancel, &QPushButton::clicked, this,
            [this] { runReported("bntCancel_Click", "frmChooseProfile", [this] { bntCancel_Click(); }); });
}

void frmChooseProfile::Form_Activate() {
    // The list is filled when the dialog first comes up. Filling it again each
    // time a window over it closes would drop the user's choice, and a store
    // that cannot be read would report its error again after every report.
    if (!listLoaded_) {
        listLoaded_ = true;
        shell::QtUi ui;
        LoadProfiles(*list_, ui);
    }
    shell::beep();
}

void frmChooseProfile::bntOK_Click() {
    const std::string chosen = list_->text();
    if (CurrentProfile().HasChanged()) {
        QMessageBox box(QMessageBox::Question, "Change Profile",
                        "The settings for the current profile have been modified. Would you like to save the changes?",
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        shell::fitMessageBox(box);
        shell::CenterForm(box);
        if (box.standardButton(box.clickedButton()) == QMessageBox::Yes) CurrentProfile().SaveSettings();
    }
    if (!chosen.empty()) {
        CurrentProfile().ProfileName(chosen);
        CurrentProfileName = CurrentProfile().ProfileName();
    }
    done(QDialog::Accepted);
}

void frmChooseProfile::bntCancel_Click() { done(QDialog::Rejected); }

}  // namespace nodrava::profiles
