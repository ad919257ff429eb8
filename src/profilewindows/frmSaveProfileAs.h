#pragma once
// "Save Profile As...": saves the current profile's values under a new name,
// which becomes the recorded default.

#include "shell/Presenter.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace nodrava::profiles {

class frmSaveProfileAs : public QDialog, public shell::Activatable {
    Q_OBJECT
public:
    explicit frmSaveProfileAs(QWidget* parent = nullptr);

    void Form_Activate() override;
    void bntOK_Click();
    void bntCancel_Click();

    QLabel* lblInfo;
    QLineEdit* txtValue;
    QPushButton* bntOK;
    QPushButton* bntCancel;
};

}  // namespace nodrava::profiles
