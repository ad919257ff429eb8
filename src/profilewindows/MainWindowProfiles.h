#pragma once
// The main window's part of the profile selection: its cbProfile list and the
// check mark of its Remove Links menu entry. The main window keeps one of
// these and calls LoadFormValues from its load and activation handling.

#include "profilewindows/ComboBoxProfileList.h"

#include <QObject>

#include <functional>

class QAction;
class QComboBox;

namespace nodrava::profiles {

class MainWindowProfiles {
public:
    // formActivate is the main window's activation handling; a selection in
    // the list (by the user, or by LoadProfiles while filling it) runs it.
    MainWindowProfiles(QComboBox& cbProfile, QAction& mnuRendundantLinkReportRemoveLinks,
                       std::function<void()> formActivate);
    ~MainWindowProfiles();

    void LoadFormValues();

private:
    void select(const std::string& shownText);

    QComboBox& cbProfile_;
    QAction& removeLinks_;
    std::function<void()> formActivate_;
    ComboBoxProfileList list_;
    QMetaObject::Connection choice_;
};

// The registry's error box and the damaged-store notice in the system's
// windows instead of on stderr. Called once at start-up.
void installRegistryMessageBoxes();

}  // namespace nodrava::profiles
