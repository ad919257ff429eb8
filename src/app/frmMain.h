#pragma once
// The main window: the trace list and its options, trace between, the
// settings profile in use, and the menus. Its fields live in a MainState so
// that the command logic runs without it; the window copies its controls into
// the state before a handler runs and shows the state again afterwards.

#include "command/MainContext.h"
#include "command/MainState.h"
#include "host/Host.h"
#include "shell/MainMenu.h"
#include "shell/Presenter.h"
#include "shell/QtUi.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace nodrava::profiles {
class MainWindowProfiles;
}

namespace nodrava::app {

class frmMain : public QDialog, public shell::Activatable {
    Q_OBJECT
public:
    explicit frmMain(host::HostApplication& host, QWidget* parent = nullptr);
    ~frmMain() override;

    command::MainState& state() { return state_; }
    // What a command handler works with; busy-state changes reach this window.
    command::MainContext context();

    // The quiet state a command runs in, and back.
    void prepare();
    void end_prepare();

    // Controls -> state, state -> controls (the trace frame's fields).
    void pullState();
    void pushState();

    void Form_Activate() override;

    // Controls.
    QGroupBox* fraTrace() const { return fraTrace_; }
    QLineEdit* fldID() const { return fldID_; }
    QLineEdit* fldMilestone() const { return fldMilestone_; }
    QPushButton* btnAdd() const { return btnAdd_; }
    QPushButton* btnDelete() const { return btnDelete_; }
    QPushButton* btnRetrieve() const { return btnRetrieve_; }
    QTreeWidget* lstView() const { return lstView_; }
    QLabel* tbCount() const { return tbCount_; }
    QLabel* lblDirection() const { return lblDirection_; }
    QRadioButton* optTraceBackward() const { return optTraceBackward_; }
    QRadioButton* optTraceForward() const { return optTraceForward_; }
    QCheckBox* chkAppend() const { return chkAppend_; }
    QCheckBox* chkTotalSlackTrace() const { return chkTotalSlackTrace_; }
    QPushButton* btnTraceOneWay() const { return btnTraceOneWay_; }
    QGroupBox* fraTraceBetween() const { return fraTraceBetween_; }
    QLineEdit* startID() const { return startID_; }
    QLineEdit* endID() const { return endID_; }
    QPushButton* btnTraceBetween() const { return btnTraceBetween_; }
    QComboBox* cbProfile() const { return cbProfile_; }
    QLabel* lblPointsIdentifier() const { return lblPointsIdentifier_; }
    QMenuBar* menuBar() const { return menuBar_; }
    const shell::MainMenu& menus() const { return menu_; }

public slots:
    void mnuExit_Click();
    void mnuToolsSettings_Click();
    void mnuRendundantLinkReportLimited_Click();
    void mnuRendundantLinkReportFull_Click();
    // checked: the item's mark after the click.
    void mnuRendundantLinkReportRemoveLinks_Click(bool checked);

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Unload();
    // The profile list and the Remove Links check from the current profile.
    void LoadFormValues();
    void runRedundantLinkReport(bool limited);

    host::HostApplication& host_;
    shell::QtUi ui_;
    command::MainState state_;
    bool unloaded_ = false;
    std::unique_ptr<profiles::MainWindowProfiles> profiles_;

    QMenuBar* menuBar_ = nullptr;
    shell::MainMenu menu_;
    QGroupBox* fraTrace_ = nullptr;
    QLineEdit* fldID_ = nullptr;
    QLineEdit* fldMilestone_ = nullptr;
    QPushButton* btnAdd_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QPushButton* btnRetrieve_ = nullptr;
    QTreeWidget* lstView_ = nullptr;
    QLabel* tbCount_ = nullptr;
    QLabel* lblDirection_ = nullptr;
    QRadioButton* optTraceBackward_ = nullptr;
    QRadioButton* optTraceForward_ = nullptr;
    QCheckBox* chkAppend_ = nullptr;
    QCheckBox* chkTotalSlackTrace_ = nullptr;
    QPushButton* btnTraceOneWay_ = nullptr;
    QGroupBox* fraTraceBetween_ = nullptr;
    QLineEdit* startID_ = nullptr;
    QLineEdit* endID_ = nullptr;
    QPushButton* btnTraceBetween_ = nullptr;
    QComboBox* cbProfile_ = nullptr;
    QLabel* lblPointsIdentifier_ = nullptr;
};

}  // namespace nodrava::app
