#include "profiles/ProfileSelection.h"

#include "host/ErrorDescription.h"
#include "profiles/Module1.h"
#include "profiles/ProfileData.h"

#include <vector>

namespace nodrava::profiles {

void LoadProfiles(ProfileListControl& cbProfile, host::Ui& ui) {
    try {
        CurrentProfileName = CurrentProfile().ProfileName();
        cbProfile.clear();
        std::vector<std::string> names;
        if (EnumSubKeys(HKEY_CURRENT_USER, appKeyPath() + "\\Profiles", names)) {
            int selected = -1;
            for (std::size_t i = 0; i < names.size(); ++i) {
                cbProfile.addItem(names[i]);
                if (names[i] == CurrentProfileName) selected = static_cast<int>(i);
            }
            if (selected >= 0) cbProfile.selectIndex(selected);
        } else {
            cbProfile.addItem(CurrentProfileName);
            cbProfile.selectIndex(0);
            CurrentProfile().Save();
        }
    } catch (...) {
        host::reportCurrentError(ui, "0", "LoadProfiles", "Global");
    }
}

void cbProfile_Click(const std::string& shownText, const std::function<void()>& activation) {
    CurrentProfileName = shownText;
    CurrentProfile().ProfileName(CurrentProfileName);
    if (activation) activation();
}

void LoadFormValues(ProfileListControl& cbProfile, const std::function<void(bool checked)>& setRemoveLinksChecked,
                    host::Ui& ui) {
    if (CurrentProfile().ProfileName() != cbProfile.text()) LoadProfiles(cbProfile, ui);
    if (setRemoveLinksChecked) setRemoveLinksChecked(CurrentProfile().RemoveLinks() != 0);
}

}  // namespace nodrava::profiles
