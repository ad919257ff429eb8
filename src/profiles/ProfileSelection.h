#pragma once
// Picking the profile the system works with: filling a window's profile list
// from the store, the main window's selection handling and its refresh. No Qt
// here; the windows hand in their list through ProfileListControl.

#include "host/Ui.h"

#include <functional>
#include <string>

namespace nodrava::profiles {

// A window's drop-down list of profiles (cbProfile).
class ProfileListControl {
public:
    virtual ~ProfileListControl() = default;
    // Clearing and adding never count as a selection.
    virtual void clear() = 0;
    virtual void addItem(const std::string& name) = 0;
    // Selecting counts as a selection: the main window's handler runs, as for a user's choice.
    virtual void selectIndex(int index) = 0;
    // The shown text; "" when nothing is selected.
    virtual std::string text() const = 0;
};

// Fills the list with the stored profiles and selects the current one (exact
// name). With nothing stored, lists the current profile and saves it as the
// first one. Errors go to ui.reportError (module "Global", procedure "LoadProfiles").
void LoadProfiles(ProfileListControl& cbProfile, host::Ui& ui);

// The main window's selection in its cbProfile: loads that profile, then runs
// the window's activation handling.
void cbProfile_Click(const std::string& shownText, const std::function<void()>& activation);

// The main window's refresh: its list follows CurrentProfile, and the Remove
// Links menu check follows the profile's option.
void LoadFormValues(ProfileListControl& cbProfile, const std::function<void(bool checked)>& setRemoveLinksChecked,
                    host::Ui& ui);

}  // namespace nodrava::profiles
