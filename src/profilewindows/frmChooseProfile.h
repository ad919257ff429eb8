#pragma once
// "Choose Profile...": switches CurrentProfile to another stored profile,
// offering to save the current one's changed field names first.

#include "profilewindows/ComboBoxProfileList.h"
#include "shell/Presenter.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace nodrava::profiles {

class frmChooseProfile : public QDialog, public shell::Activatable {
    Q_OBJECT
public:
    explicit frmChooseProfile(QWidget* parent = nullptr);

    void Form_Activate() override;
    void bntOK_Click();
    void bntCancel_Click();

    QComboBox* cbProfile;
    QPushButton* bntOK;
    QPushButton* bntCancel;

private:
    std::unique_ptr<ComboBoxProfileList> list_;
    bool listLoaded_ = false;
};

}  // namespace nodrava::profiles
