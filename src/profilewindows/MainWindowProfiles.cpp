#include "profilewindows/MainWindowProfiles.h"

#include "profiles/RegistryStore.h"
#include "profiles/copyRegistry.h"
#include "shell/DialogFrame.h"
#include "shell/Global.h"
#include "shell/QtUi.h"
#include "shell/SlotGuard.h"

#include <QAction>
#include <QComboBox>
#include <QMessageBox>

namespace nodrava::profiles {

MainWindowProfiles::MainWindowProfiles(QComboBox& cbProfile, QAction& mnuRendundantLinkReportRemoveLinks,
                                       std::function<void()> formActivate)
    : cbProfile_(cbProfile),
      removeLinks_(mnuRendundantLinkReportRemoveLinks),
      formActivate_(std::move(formActivate)),
      list_(cbProfile, [this](const std::string& text) { select(text); }) {
    removeLinks_.setCheckable(true);
    choice_ = QObject::connect(&cbProfile_, &QComboBox::activated, shell::guarded("cbProfile_Click", "frmMain", [this] {
        select(cbProfile_.currentText().toStdString());
    }));
}

MainWindowProfiles::~MainWindowProfiles() { QObject::disconnect(choice_); }

void MainWindowProfiles::select(const std::string& shownText) { cbProfile_Click(shownText, formActivate_); }

void MainWindowProfiles::LoadFormValues() {
    shell::QtUi ui;
    profiles::LoadFormValues(
        list_, [this](bool checked) { removeLinks_.setChecked(checked); }, ui);
}

void installRegistryMessageBoxes() {
    setRegistryErrorBox([](const std::string& title, const std::string& text) {
        QMessageBox box(QMessageBox::Warning, QString::fromStdString(title), QString::fromStdString(text),
                        QMessageBox::Ok);
        shell::fitMessageBox(box);
        shell::CenterForm(box);
    });
    setStoreNotice([](const std::string& text) { shell::ShowMessage(text, true); });
}

}  // namespace nodrava::profiles
