#pragma once
// The splash window: shown while the system checks that a schedule is open and
// asks the support service for an update, then opens the main window.

#include "host/Host.h"

#include <QDialog>

class QLabel;
class QTimer;

namespace nodrava::app {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(host::HostApplication& host, QWidget* parent = nullptr);

    QLabel* lblProductName() const { return lblProductName_; }
    QLabel* lblVersion() const { return lblVersion_; }
    QLabel* lblCopyright() const { return lblCopyright_; }
    QTimer* SplashTimer() const { return SplashTimer_; }
    bool hasRun() const { return hasRun_; }

public slots:
    void SplashTimer_Timer();

private:
    void Form_Load();

    host::HostApplication& host_;
    QLabel* lblProductName_;
    QLabel* lblVersion_;
    QLabel* lblCopyright_;
    QTimer* SplashTimer_;
    bool hasRun_ = false;
};

}  // namespace nodrava::app
