#include "profilewindows/frmSaveProfileAs.h"

#include "host/Vb.h"
#include "profiles/ProfileData.h"
#include "profilewindows/DesignScale.h"
#include "profilewindows/WindowErrors.h"
#include "shell/Desktop.h"
#include "shell/Global.h"
#include "shell/Twips.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nodrava::profiles {

frmSaveProfileAs::frmSaveProfileAs(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSaveProfileAs");
    setWindowTitle("Save Profile As...");
    // The design's 8-point text: the twips layout is measured for it.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    shell::setTwipsGeometry(*this, 0, 0, 4830, 1380);

    lblInfo = new QLabel("Please enter the name in which you want to give this profile", this);
    lblInfo->setObjectName("lblInfo");
    shell::setTwipsGeometry(*lblInfo, 120, 120, 4665, 195);
    txtValue = new QLineEdit(this);
    txtValue->setObjectName("txtValue");
    shell::setTwipsGeometry(*txtValue, 1080, 480, 2535, 375);
    bntOK = new QPushButton("OK", this);
    bntOK->setObjectName("bntOK");
    shell::setTwipsGeometry(*bntOK, 1800, 960, 1095, 375);
    bntCancel = new QPushButton("Cancel", this);
    bntCancel->setObjectName("bntCancel");
    shell::setTwipsGeometry(*bntCancel, 4020, 960, 735, 375);

    // Captions wider than the design grow the whole layout.
    if (scaleToFitCaptions(*this) > 1)
        shell::setTwipsGeometry(*this, 0, 0, shell::twipsFromPixels(width()), shell::twipsFromPixels(height()));
    setFixedSize(size());
    bntOK->setAutoDefault(false);
    bntCancel->setAutoDefault(false);
    setTabOrder(txtValue, bntOK);
    setTabOrder(bntOK, bntCancel);
    txtValue->setFocus();

    connect(bntOK, &QPushButton::clicked, this,
            [this] { runReported("bntOK_Click", "frmSaveProfileAs", [this] { bntOK_Click(); }); });
    connect(bntCancel, &QPushButton::clicked, this,
            [this] { runReported("bntCancel_Click", "frmSaveProfileAs", [this] { bntCancel_Click(); }); });
}

void frmSaveProfileAs::Form_Activate() { shell::beep(); }

void frmSaveProfileAs::bntOK_Click() {
    const std::string typed = txtValue->text().toStdString();
    if (!host::vb::trim(typed).empty()) {
        // A backslash would make the name address another key of the store.
        if (typed.find('\\') != std::string::npos) {
            shell::ShowMessage("A profile name cannot contain a backslash (\\). Please enter another name.", false);
            return;
        }
        CurrentProfileName = typed;
    }
    // With a blank entry the current profile is saved again under its name;
    // with no current name either there is nothing to save it under.
    if (ProfileData::isValidName(CurrentProfileName)) CurrentProfile().SaveAs(CurrentProfileName, true);
    done(QDialog::Accepted);
}

void frmSaveProfileAs::bntCancel_Click() { done(QDialog::Rejected); }

}  // namespace nodrava::profiles
