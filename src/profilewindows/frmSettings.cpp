#include "profilewindows/frmSettings.h"

#include "host/ErrorDescription.h"
#include "host/Host.h"
#include "host/Vb.h"
#include "profiles/ProfileData.h"
#include "profiles/ProfileFields.h"
#include "profiles/ProfileSelection.h"
#include "profiles/TextCodec.h"
#include "profilewindows/DesignScale.h"
#include "profilewindows/WindowErrors.h"
#include "profilewindows/frmChooseProfile.h"
#include "profilewindows/frmSaveProfileAs.h"
#include "shell/Global.h"
#include "shell/ImageList.h"
#include "shell/QtUi.h"
#include "shell/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>

namespace nodrava::profiles {
namespace {

constexpr char kCr = '\r';

template <typename W>
W* make(QWidget* parent, const char* name, double l, double t, double w, double h) {
    auto* widget = new W(parent);
    widget->setObjectName(name);
    shell::setTwipsGeometry(*widget, l, t, w, h);
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, double l, double t, double w, double h) {
    auto* lbl = make<QLabel>(parent, name, l, t, w, h);
    lbl->setText(caption);
    return lbl;
}

QComboBox* list(QWidget* parent, const char* name, const char* tip, double l, double t, double w, double h) {
    auto* cb = make<QComboBox>(parent, name, l, t, w, h);  // a drop-down list: no free text
    if (tip) cb->setToolTip(tip);
    return cb;
}

host::HostApplication& hostApp() {
    host::HostApplication* app = shell::hostApplication();
    if (!app) throw host::HostError(host::HostErrorCode::ObjectRequired, "Object required");
    return *app;
}

}  // namespace

frmSettings::frmSettings(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSettings");
    setWindowTitle("Nodrava Settings");
    // The design's 8-point text: the twips layout is measured for it.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    mnuProfile = menuBar->addMenu("Profile");
    mnuProfile->setObjectName("mnuProfile");
    auto action = [this](const char* name, const char* caption) {
        QAction* a = mnuProfile->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    mnuSaveSettings = action("mnuSaveSettings", "&Save Settings");
    mnuSaveProfile = action("mnuSaveProfile", "S&ave Profile As");
    mnuSep1 = mnuProfile->addSeparator();
    mnuSep1->setObjectName("mnuSep1");
    mnuDelete = action("mnuDelete", "&Delete");
    mnuSep2 = mnuProfile->addSeparator();
    mnuSep2->setObjectName("mnuSep2");
    mnuExit = action("mnuExit", "&Exit");

    // The client area lies below the menu bar, in twips as designed.
    const int menuHeight = menuBar->sizeHint().height();
    auto* client = new QWidget(this);
    client->setObjectName("client");
    client->setGeometry(0, menuHeight, shell::pixelsFromTwips(6480), shell::pixelsFromTwips(4755));

    Label3 = label(client, "Label3", "Settings Profile:", 120, 240, 1095, 195);
    txtProfile = make<QLineEdit>(client, "txtProfile", 1320, 240, 3975, 285);
    txtProfile->setReadOnly(true);
    cmdChangeProfile = make<QPushButton>(client, "cmdChangeProfile", 5400, 240, 975, 315);
    cmdChangeProfile->setText("Select");

    frmSettingsGeneral = make<QGroupBox>(client, "frmSettingsGeneral", 120, 720, 6255, 1335);
    frmSettingsGeneral->setTitle("General Settings");
    lblSettingsEndingPoints = label(frmSettingsGeneral, "lblSettingsEndingPoints",
                                    "Select the field Identifying the Major Events", 120, 300, 3135, 375);
    cbEndingField = list(frmSettingsGeneral, "cbEndingField", "Field that contains the desired trace points.", 3360,
                         240, 2775, 315);
    Label6 = label(frmSettingsGeneral, "Label6", "Trace Code Field", 120, 765, 1335, 255);
    Label6->setToolTip("Empty text field where the trace code is inserted.");
    cbTraceField = list(frmSettingsGeneral, "cbTraceField", "Empty text field where the trace code will be set", 3360,
                        720, 2775, 315);

    frameTotalSlackTraceSettings = make<QGroupBox>(client, "frameTotalSlackTraceSettings", 120, 2160, 6255, 1815);
    frameTotalSlackTraceSettings->setTitle("Total Slack Trace Settings");
    lblDurationField = label(frameTotalSlackTraceSettings, "lblDurationField", "Text Field to Store Calculated Float",
                             120, 300, 2775, 255);
    cbDurationField = list(frameTotalSlackTraceSettings, "cbDurationField",
                           "Empty Field to Contain the Calculated Total Slack", 3360, 240, 2775, 315);
    lblTargetDateField = label(frameTotalSlackTraceSettings, "lblTargetDateField",
                               "Select the Target Date field for the Event", 120, 765, 3135, 255);
    cbTargetDate = list(frameTotalSlackTraceSettings, "cbTargetDate",
                        "Field used as constraint dates to calculate total float.", 3360, 720, 2775, 315);
    lblSecondaryField = label(frameTotalSlackTraceSettings, "lblSecondaryField",
                              "Select a Text field NOT used in your Project", 120, 1230, 3255, 255);
    cbSecondaryField = list(frameTotalSlackTraceSettings, "cbSecondaryField", nullptr, 3360, 1200, 2775, 315);

    cmdSaveSettings = make<QPushButton>(client, "cmdSaveSettings", 2040, 4200, 2295, 495);
    cmdSaveSettings->setText("Save Settings");
    for (auto* b : {cmdSaveSettings, cmdChangeProfile}) b->setAutoDefault(false);

    // Captions wider than the design grow the whole layout; the menu bar stays on top.
    scaleToFitCaptions(*client);
    menuBar->setGeometry(0, 0, client->width(), menuHeight);
    setFixedSize(client->width(), client->height() + menuHeight);

    // Tab order of the controls that take the focus, as designed.
    QWidget* order[] = {cbEndingField, cbTraceField,     cmdSaveSettings,  cbDurationField,
                        cbTargetDate,  cbSecondaryField, cmdChangeProfile, txtProfile};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    cbEndingField->setFocus();

    connect(cmdSaveSettings, &QPushButton::clicked, this,
            [this] { runReported("cmdSaveSettings_Click", "frmSettings", [this] { cmdSaveSettings_Click(); }); });
    connect(cmdChangeProfile, &QPushButton::clicked, this,
            [this] { runReported("cmdChangeProfile_Click", "frmSettings", [this] { cmdChangeProfile_Click(); }); });
    connect(mnuSaveSettings, &QAction::triggered, this,
            [this] { runReported("mnuSaveSettings_Click", "frmSettings", [this] { mnuSaveSettings_Click(); }); });
    connect(mnuSaveProfile, &QAction::triggered, this,
            [this] { runReported("mnuSaveProfile_Click", "frmSettings", [this] { mnuSaveProfile_Click(); }); });
    connect(mnuDelete, &QAction::triggered, this,
            [this] { runReported("mnuDelete_Click", "frmSettings", [this] { mnuDelete_Click(); }); });
    connect(mnuExit, &QAction::triggered, this,
            [this] { runReported("mnuExit_Click", "frmSettings", [this] { mnuExit_Click(); }); });
    connect(txtProfile, &QLineEdit::textChanged, this,
            [this] { runReported("txtProfile_Change", "frmSettings", [this] { loadFromProfile(); }); });

    runReported("Form_Load", "frmSettings", [this] { loadFromProfile(); });
}

frmSettings::~frmSettings() = default;

void frmSettings::PopulateComboBox(QComboBox& cb, const std::string& CurrentValue, const std::string& LeftString,
                                   std::int16_t RepTimes, const std::string& RightString, bool ClearBox) {
    if (ClearBox) cb.clear();
    auto add = [&](const std::string& name, bool select) {
        const int before = cb.currentIndex();
        cb.addItem(QString::fromStdString(shell::FieldDisplayName(name)));
        cb.setCurrentIndex(select ? cb.count() - 1 : before);  // adding alone selects nothing
    };
    if (RepTimes != 0) {
        for (int n = 1; n <= RepTimes; ++n) {
            const std::string name = LeftString + std::to_string(n) + RightString;
            add(name, CurrentValue == name);
        }
    } else {
        add(LeftString, CurrentValue == LeftString + RightString);
    }
}

void frmSettings::loadFromProfile() {
    ProfileData& p = CurrentProfile();
    {
        const QSignalBlocker quiet(txtProfile);  // the load itself is no change of profile
        txtProfile->setText(QString::fromStdString(p.ProfileName()));
    }
    // The decorated captions: the text after "|#" picks the item's icon.
    shell::setLibraryCaption(*mnuProfile->menuAction(), "Profile");
    shell::setLibraryCaption(*mnuSaveSettings, "Save Settings|#Save", shell::settingsIcons());
    shell::setLibraryCaption(*mnuSaveProfile, "Save Profile As|#SaveAs", shell::settingsIcons());
    shell::setLibraryCaption(*mnuDelete, "Delete|#Delete", shell::settingsIcons());
    shell::setLibraryCaption(*mnuExit, "Exit|#Exit", shell::settingsIcons());
    const std::string ending = p.cbEndingField(), trace = p.cbTraceField(), duration = p.cbDurationField(),
                      target = p.cbTargetDate(), secondary = p.cbSecondaryField();
    const std::pair<QComboBox*, std::pair<ProfileField, const std::string*>> lists[] = {
        {cbEndingField, {ProfileField::Ending, &ending}},
        {cbTraceField, {ProfileField::Trace, &trace}},
        {cbDurationField, {ProfileField::Duration, &duration}},
        {cbSecondaryField, {ProfileField::Secondary, &secondary}},
        {cbTargetDate, {ProfileField::TargetDate, &target}},
    };
    for (const auto& [cb, setting] : lists)
        for (const FieldItemsCall& call : fieldItemCalls(setting.first))
            PopulateComboBox(*cb, *setting.second, std::string(call.LeftString), call.RepTimes,
                             std::string(call.RightString), call.ClearBox);
}

void frmSettings::Form_Activate() {
    // A different name reloads the window through txtProfile's change.
    // Only a real change reloads: selections made in the lists survive a
    // message box closing over the window.
    runReported("Form_Activate", "frmSettings", [this] {
        const QString name = QString::fromStdString(CurrentProfile().ProfileName());
        if (txtProfile->text() != name) txtProfile->setText(name);
    });
}

bool frmSettings::Check_Settings() {
    try {
        auto bare = [](const QComboBox* cb) {
            return cb->currentIndex() < 0 ? std::string()
                                          : shell::FieldNameFromDisplay(cb->currentText().toStdString());
        };
        const std::string ending = bare(cbEndingField), trace = bare(cbTraceField), duration = bare(cbDurationField),
                          target = bare(cbTargetDate), secondary = bare(cbSecondaryField);
        std::string problems;
        if (ending.empty()) problems += kCr + std::string("-- Field identifying the milestone is invalid");
        if (trace.empty()) problems += kCr + std::string("-- Field identifying trace code cannot be empty");
        if (!problems.empty()) {
            shell::ShowMessage("The following settings need to be set correctly" + std::string(1, kCr) + problems,
                               false);
            return false;
        }
        hostApp().fieldNameToFieldConstant(ending);
        hostApp().fieldNameToFieldConstant(trace);
        for (const auto* name : {&duration, &target, &secondary})
            if (!name->empty()) hostApp().fieldNameToFieldConstant(*name);

        ProfileData& p = CurrentProfile();
        p.cbEndingField(ending);
        p.cbTraceField(trace);
        if (!duration.empty()) p.cbDurationField(duration);
        if (!target.empty()) p.cbTargetDate(target);
        if (!secondary.empty()) p.cbSecondaryField(secondary);
        done(QDialog::Accepted);
        return true;
    } catch (...) {
        shell::QtUi ui;
        host::reportCurrentError(ui, "0", "Check_Settings", "frmSettings");
        return false;
    }
}

void frmSettings::cmdSaveSettings_Click() {
    if (Check_Settings()) CurrentProfile().SaveSettings();
}

void frmSettings::cmdChangeProfile_Click() {
    frmChooseProfile dialog(this);
    shell::CenterForm(dialog);
    // Coming back to the front runs Form_Activate, which shows the chosen profile.
}

void frmSettings::mnuSaveSettings_Click() {
    if (!host::vb::trim(CurrentProfileName).empty()) {
        // With a profile current, the menu does what the button does.
        cmdSaveSettings_Click();
        return;
    }
    {
        frmSaveProfileAs dialog(this);
        shell::CenterForm(dialog);
    }
    if (!host::vb::trim(CurrentProfileName).empty()) CurrentProfile().SaveSettings();
    else shell::ShowMessage("Settings Not Saved", false);
}

void frmSettings::mnuSaveProfile_Click() {
    {
        frmSaveProfileAs dialog(this);
        shell::CenterForm(dialog);
    }
    {
        const QSignalBlocker quiet(txtProfile);  // the window closes next; no reload needed
        txtProfile->setText(QString::fromStdString(CurrentProfile().ProfileName()));
    }
    done(QDialog::Accepted);
}

void frmSettings::mnuDelete_Click() {
    // The profile's own answer decides the message, so a refused deletion (the
    // default profile in another letter case, or a name left over from the
    // previous deletion) is never reported as done.
    if (CurrentProfileName != kDefaultProfileName && CurrentProfile().Delete() == "Profile Deleted") {
        CurrentProfileName = CurrentProfile().ProfileName();
        loadFromProfile();
        shell::ShowMessage("Profile deleted", false);
    } else {
        shell::ShowMessage("You cannot delete the default profile", false);
    }
}

void frmSettings::mnuExit_Click() { done(QDialog::Rejected); }

}  // namespace nodrava::profiles
