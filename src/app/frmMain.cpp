#include "app/frmMain.h"

#include "app/HostProbes.h"
#include "between/TraceBetween.h"
#include "command/TraceField.h"
#include "events/Retrieval.h"
#include "events/TotalSlack.h"
#include "host/ErrorDescription.h"
#include "profiles/ProfileData.h"
#include "profilewindows/MainWindowProfiles.h"
#include "profilewindows/frmSettings.h"
#include "redundant/RedundantLinkReport.h"
#include "shell/Desktop.h"
#include "shell/DialogKeys.h"
#include "shell/Global.h"
#include "shell/HelpWindow.h"
#include "shell/ImageList.h"
#include "shell/Pointer.h"
#include "shell/SlotGuard.h"
#include "shell/Twips.h"
#include "trace/TraceList.h"
#include "tracerun/TraceRun.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace nodrava::app {

using namespace nodrava::shell;

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }

template <typename W>
W* named(W* w, const char* name, const char* tip = nullptr) {
    w->setObjectName(QLatin1String(name));
    if (tip) w->setToolTip(QString::fromUtf8(tip));
    return w;
}
}  // namespace

frmMain::frmMain(host::HostApplication& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Nodrava Tool"));
    setWindowIcon(productIcon());
    buildControls();
    Form_Load();
}

frmMain::~frmMain() = default;

void frmMain::buildControls() {
    auto* outer = new QVBoxLayout(this);
    menuBar_ = new QMenuBar(this);
    menu_ = buildMainMenu(*menuBar_);
    outer->setMenuBar(menuBar_);

    // The trace list, its options and its run.
    fraTrace_ = named(new QGroupBox(QStringLiteral("Trace Forward/Back"), this), "fraTrace");
    auto* trace = new QGridLayout(fraTrace_);
    auto* entry = new QHBoxLayout;
    entry->addWidget(named(new QLabel(QStringLiteral("ID")), "Label4"));
    fldID_ = named(new QLineEdit, "fldID");
    fldID_->setMaxLength(command::kRowIdDigits);
    fldID_->setFixedWidth(pixelsFromTwips(900));
    entry->addWidget(fldID_);
    entry->addSpacing(8);
    entry->addWidget(named(new QLabel(QStringLiteral("Trace Code")), "Label5",
                           "The code that you would like inserted into the empty field."));
    fldMilestone_ =
        named(new QLineEdit, "fldMilestone", "The code that you would like inserted into the trace code field.");
    fldMilestone_->setMaxLength(20);
    entry->addWidget(fldMilestone_, 1);
    btnAdd_ = named(new QPushButton(QStringLiteral("&Add")), "btnAdd",
                    "This button adds the item to the list of items to be traced.");
    entry->addWidget(btnAdd_);
    trace->addLayout(entry, 0, 0, 1, 2);

    lstView_ = named(new QTreeWidget, "lstView", "List of items to be traced");
    lstView_->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Trace Code"), QStringLiteral("Finish")});
    lstView_->setRootIsDecorated(false);
    lstView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstView_->setAllColumnsShowFocus(true);
    lstView_->header()->setStretchLastSection(true);
    lstView_->setColumnWidth(0, pixelsFromTwips(900));
    lstView_->setColumnWidth(1, pixelsFromTwips(1800));
    lstView_->setMinimumHeight(pixelsFromTwips(2600));
    trace->addWidget(lstView_, 1, 0);

    auto* options = new QVBoxLayout;
    optTraceBackward_ = named(new QRadioButton(QStringLiteral("Trace Back")), "optTraceBackward", "Trace Backward");
    optTraceForward_ = named(new QRadioButton(QStringLiteral("Trace Forward")), "optTraceForward", "Trace Forward");
    chkAppend_ = named(new QCheckBox(QStringLiteral(" Append")), "chkAppend",
                       "Check this box if you want all of your trace items to retain the trace code each time "
                       "they are hit.");
    chkTotalSlackTrace_ = named(new QCheckBox(QStringLiteral("Total Slack Trace")), "chkTotalSlackTrace");
    btnRetrieve_ = named(new QPushButton(QStringLiteral("Retrieve")), "btnRetrieve",
                         "This button retrieves all the distinct ending points.");
    btnDelete_ = named(new QPushButton(QStringLiteral("&Delete Selected")), "btnDelete",
                       "This button will delete the selected item(s) from the trace list.");
    options->addWidget(optTraceBackward_);
    options->addWidget(optTraceForward_);
    options->addSpacing(6);
    options->addWidget(chkAppend_);
    options->addWidget(chkTotalSlackTrace_);
    options->addStretch(1);
    options->addWidget(btnRetrieve_);
    options->addWidget(btnDelete_);
    trace->addLayout(options, 1, 1);

    auto* runRow = new QHBoxLayout;
    tbCount_ = named(new QLabel, "tbCount");
    lblDirection_ = named(new QLabel(QStringLiteral("Forward")), "lblDirection");
    // Holds the direction word of the count text; the count says it already.
    lblDirection_->hide();
    btnTraceOneWay_ = named(new QPushButton(QStringLiteral("&Run Traceback")), "btnTraceOneWay",
                            "This button will run the trace process on each item in the list.");
    btnTraceOneWay_->setMinimumWidth(pixelsFromTwips(2100));
    runRow->addWidget(tbCount_, 1);
    runRow->addWidget(lblDirection_);
    runRow->addWidget(btnTraceOneWay_);
    trace->addLayout(runRow, 2, 0, 1, 2);
    trace->setColumnStretch(0, 1);
    outer->addWidget(fraTrace_, 1);

    // Trace between two tasks.
    fraTraceBetween_ = named(new QGroupBox(QStringLiteral("Trace Between")), "fraTraceBetween");
    auto* between = new QHBoxLayout(fraTraceBetween_);
    between->addWidget(new QLabel(QStringLiteral("Starting ID")));
    startID_ = named(new QLineEdit, "startID");
    startID_->setFixedWidth(pixelsFromTwips(900));
    between->addWidget(startID_);
    between->addSpacing(8);
    between->addWidget(new QLabel(QStringLiteral("Ending ID")));
    endID_ = named(new QLineEdit, "endID");
    endID_->setFixedWidth(pixelsFromTwips(900));
    between->addWidget(endID_);
    between->addStretch(1);
    btnTraceBetween_ = named(new QPushButton(QStringLiteral("&Run Trace Between")), "btnTraceBetween");
    between->addWidget(btnTraceBetween_);
    outer->addWidget(fraTraceBetween_);

    // The profile in use and the trace field it names.
    auto* profile = new QGridLayout;
    profile->addWidget(named(new QLabel(QStringLiteral("Settings Profile:")), "Label3"), 0, 0);
    cbProfile_ = named(new QComboBox, "cbProfile");
    cbProfile_->setEditable(false);
    cbProfile_->setMinimumWidth(pixelsFromTwips(2800));
    profile->addWidget(cbProfile_, 0, 1);
    profile->addWidget(named(new QLabel(QStringLiteral("Points Identifier")), "lblPointsIdentifierCaption"), 1, 0);
    lblPointsIdentifier_ = named(new QLabel(QStringLiteral("None Selected")), "lblPointsIdentifier");
    lblPointsIdentifier_->setTextFormat(Qt::PlainText);
    profile->addWidget(lblPointsIdentifier_, 1, 1);
    profile->setColumnStretch(2, 1);
    outer->addLayout(profile);

    connect(menu_.mnuExit, &QAction::triggered, this, guarded("mnuExit_Click", "frmMain", [this] { mnuExit_Click(); }));
    connect(menu_.mnuToolsSettings, &QAction::triggered, this,
            guarded("mnuToolsSettings_Click", "frmMain", [this] { mnuToolsSettings_Click(); }));
    connect(menu_.mnuSubHelp, &QAction::triggered, this,
            guarded("mnuSubHelp_Click", "frmMain", [] { mnuSubHelp_Click(); }));
    connect(menu_.mnuUpdate, &QAction::triggered, this,
            guarded("mnuUpdate_Click", "frmMain", [] { mnuUpdate_Click(); }));
    connect(menu_.mnuAbout, &QAction::triggered, this, guarded("mnuAbout_Click", "frmMain", [] { mnuAbout_Click(); }));
    // A click in the list offers the deletion of what is selected.
    connect(lstView_, &QTreeWidget::itemClicked, this, [this] { btnDelete_->setEnabled(true); });
    // The trace frame's commands: controls into the state, the command, the state back.
    auto handler = [this](const char* name, void (*run)(command::MainContext&)) {
        return guarded(name, "frmMain", [this, run] {
            pullState();
            auto c = context();
            run(c);
            pushState();
        });
    };
    connect(optTraceBackward_, &QRadioButton::clicked, this,
            handler("optTraceBackward_Click", trace::optTraceBackward_Click));
    connect(optTraceForward_, &QRadioButton::clicked, this,
            handler("optTraceForward_Click", trace::optTraceForward_Click));
    connect(chkAppend_, &QCheckBox::clicked, this, handler("chkAppend_Click", trace::chkAppend_Click));
    connect(chkTotalSlackTrace_, &QCheckBox::clicked, this,
            handler("chkTotalSlackTrace_Click", events::chkTotalSlackTrace_Click));
    connect(btnAdd_, &QPushButton::clicked, this, handler("btnAdd_Click", trace::btnAdd_Click));
    connect(btnDelete_, &QPushButton::clicked, this, handler("btnDelete_Click", trace::btnDelete_Click));
    connect(btnTraceOneWay_, &QPushButton::clicked, this,
            handler("btnTraceOneWay_Click", tracerun::btnTraceOneWay_Click));
    connect(btnTraceBetween_, &QPushButton::clicked, this,
            handler("btnTraceBetween_Click", between::btnTraceBetween_Click));
    connect(btnRetrieve_, &QPushButton::clicked, this, handler("btnRetrieve_Click", [](command::MainContext& c) {
                // The field lookup is not trapped by the command itself; an unknown
                // field name is reported instead of ending the program.
                command::ErrorPlace where;
                try {
                    events::btnRetrieve_Click(c);
                } catch (...) {
                    command::reportCurrentError(c, where, "btnRetrieve_Click");
                }
            }));

    connect(
        menu_.mnuRendundantLinkReportLimited, &QAction::triggered, this,
        guarded("mnuRendundantLinkReportLimited_Click", "frmMain", [this] { mnuRendundantLinkReportLimited_Click(); }));
    connect(menu_.mnuRendundantLinkReportFull, &QAction::triggered, this,
            guarded("mnuRendundantLinkReportFull_Click", "frmMain", [this] { mnuRendundantLinkReportFull_Click(); }));
    // The item is checkable: the click has turned its mark over already.
    connect(menu_.mnuRendundantLinkReportRemoveLinks, &QAction::triggered, this,
            guarded("mnuRendundantLinkReportRemoveLinks_Click", "frmMain",
                    [this](bool checked) { mnuRendundantLinkReportRemoveLinks_Click(checked); }));

    profiles_ = std::make_unique<profiles::MainWindowProfiles>(*cbProfile_, *menu_.mnuRendundantLinkReportRemoveLinks,
                                                               [this] { Form_Activate(); });
    // The trace list would be lost to a stray Escape; Enter means the button of the box it is typed in.
    keepOpenOnEscape(*this);
    pressOnEnter(
        *this, {{fldID_, btnAdd_}, {fldMilestone_, btnAdd_}, {startID_, btnTraceBetween_}, {endID_, btnTraceBetween_}});
    pushState();
    adjustSize();
    resize(std::max(width(), pixelsFromTwips(8400)), height());
    setTwipsGeometry(*this, 0, 0, twipsFromPixels(width()), twipsFromPixels(height()));
}

command::MainContext frmMain::context() {
    return command::MainContext{host_, ui_, state_, [this](bool busy) {
                                    if (busy) {
                                        setMousePointer(Qt::WaitCursor);
                                        setEnabled(false);
                                    } else {
                                        setEnabled(true);
                                        setMousePointer(Qt::ArrowCursor);
                                    }
                                }};
}

void frmMain::prepare() {
    auto c = context();
    command::prepare(c);
}

void frmMain::end_prepare() {
    auto c = context();
    command::end_prepare(c);
}

void frmMain::pullState() {
    state_.fldID = fldID_->text().toStdString();
    state_.fldMilestone = fldMilestone_->text().toStdString();
    state_.optTraceForward = optTraceForward_->isChecked();
    state_.chkAppend = chkAppend_->isChecked();
    state_.chkTotalSlackTrace = chkTotalSlackTrace_->isChecked();
    state_.chkAppendEnabled = chkAppend_->isEnabled();
    state_.chkTotalSlackTraceEnabled = chkTotalSlackTrace_->isEnabled();
    state_.btnDeleteEnabled = btnDelete_->isEnabled();
    state_.startID = startID_->text().toStdString();
    state_.endID = endID_->text().toStdString();
    state_.RemoveLinksChecked = menu_.mnuRendundantLinkReportRemoveLinks->isChecked();
    state_.startIDEnabled = startID_->isEnabled();
    state_.endIDEnabled = endID_->isEnabled();
    state_.lstView.clear();
    for (int i = 0; i < lstView_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstView_->topLevelItem(i);
        state_.lstView.push_back({item->text(0).toStdString(), item->text(1).toStdString(), item->text(2).toStdString(),
                                  item->isSelected()});
    }
}

void frmMain::pushState() {
    fldID_->setText(qs(state_.fldID));
    fldID_->setToolTip(qs(state_.fldIDToolTip));
    fldMilestone_->setText(qs(state_.fldMilestone));
    optTraceForward_->setChecked(state_.optTraceForward);
    optTraceBackward_->setChecked(!state_.optTraceForward);
    chkAppend_->setChecked(state_.chkAppend);
    chkTotalSlackTrace_->setChecked(state_.chkTotalSlackTrace);
    chkAppend_->setEnabled(state_.chkAppendEnabled);
    chkTotalSlackTrace_->setEnabled(state_.chkTotalSlackTraceEnabled);
    btnDelete_->setEnabled(state_.btnDeleteEnabled);
    startID_->setEnabled(state_.startIDEnabled);
    endID_->setEnabled(state_.endIDEnabled);
    tbCount_->setText(qs(state_.tbCount));
    lblDirection_->setText(qs(state_.lblDirection));
    btnTraceOneWay_->setText(qs(state_.btnTraceOneWayCaption));
    lstView_->clear();
    for (const auto& row : state_.lstView) {
        auto* item = new QTreeWidgetItem(lstView_, {qs(row.id), qs(row.code), qs(row.finish)});
        item->setSelected(row.selected);
    }
    if (state_.startIDFocus) {
        startID_->setFocus();
        state_.startIDFocus = false;
    }
    if (state_.fldIDFocus) {
        fldID_->setFocus();
        state_.fldIDFocus = false;
    }
}

void frmMain::Form_Load() {
    MenuFlag = true;
    SubClassMenuXP(menu_);
    {
        // Left by an earlier menu decoration; whatever happens here is ignored.
        const QString ini = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("frmMain.ini"));
        if (FileExists(ini.toStdString())) QFile::remove(ini);
    }
    try {
        if (InEditMode(host_)) {
            ShowMessage("This tool cannot be utilized while Microsoft Project is in edit mode.", false);
            btnTraceOneWay_->setEnabled(false);
            btnTraceBetween_->setEnabled(false);
            menu_.mnuRedundantLinks->menuAction()->setEnabled(false);
        } else {
            host::HostProject* project = host_.activeProject();
            if (!project) throw host::HostError(host::HostErrorCode::ObjectRequired, "Object required");
            if (project->taskCount() < 1) {
                ShowMessage("This tool cannot be utilized without a valid schedule loaded.", false);
                btnTraceOneWay_->setEnabled(false);
                btnTraceBetween_->setEnabled(false);
                menu_.mnuRedundantLinks->menuAction()->setEnabled(false);
            }
        }
        LoadFormValues();
        optTraceBackward_->setChecked(true);
        pullState();
        auto c = context();
        trace::optTraceBackward_Click(c);
        pushState();
        menu_.mnuUpdate->setEnabled(!UpdateLocation.empty());
    } catch (...) {
        host::reportCurrentError(ui_, "0", "Form_Load", "frmMain");
    }
}

void frmMain::Form_Activate() {
    try {
        profiles::ProfileData& profile = profiles::CurrentProfile();
        state_.EndingFieldName = profile.cbEndingField();
        state_.TraceFieldName = profile.cbTraceField();
        state_.DurationFieldName = profile.cbDurationField();
        state_.TargetDateFieldName = profile.cbTargetDate();
        state_.SecondaryFieldName = profile.cbSecondaryField();
        state_.RLRPredThresh = profile.iRLRPredThresh();
        state_.RLRCountThresh = profile.iRLRCountThresh();
        LoadFormValues();
        const std::string traceField = profiles::CurrentProfile().cbTraceField();
        lblPointsIdentifier_->setText(traceField.empty() ? QStringLiteral("None Selected")
                                                         : qs(FieldDisplayName(FieldNameFromDisplay(traceField))));
    } catch (...) {
        host::reportCurrentError(ui_, "0", "Form_Activate", "frmMain");
    }
}

void frmMain::LoadFormValues() { profiles_->LoadFormValues(); }

void frmMain::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    // The icons need no detaching here; the user guide opens in the desktop's
    // own viewer, which stays the user's to close.
}

void frmMain::mnuExit_Click() { close(); }

void frmMain::runRedundantLinkReport(bool limited) {
    pullState();
    auto c = context();
    redundant::RedundantLinkRun run;
    run.verifyTraceField = command::Verify_Trace_Field;
    run.workbook.askFolder = [this]() -> std::optional<std::string> {
        const QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Folder for the redundant links report"), QDir::homePath());
        if (folder.isEmpty()) return std::nullopt;
        return folder.toStdString();
    };
    run.workbook.open = [](const std::string& file) {
        // Test runs and unattended sessions set NODRAVA_NO_OPEN to keep the desktop quiet.
        if (!qEnvironmentVariableIsSet("NODRAVA_NO_OPEN")) openDocument(QString::fromStdString(file));
    };
    redundant::RedundantLinkReport(c, limited, run);
    pushState();
}

void frmMain::mnuRendundantLinkReportLimited_Click() { runRedundantLinkReport(true); }

void frmMain::mnuRendundantLinkReportFull_Click() { runRedundantLinkReport(false); }

void frmMain::mnuRendundantLinkReportRemoveLinks_Click(bool checked) {
    menu_.mnuRendundantLinkReportRemoveLinks->setChecked(checked);
    state_.RemoveLinksChecked = menu_.mnuRendundantLinkReportRemoveLinks->isChecked();
    // Kept in the profile in memory; a save of the profile stores it.
    profiles::CurrentProfile().RemoveLinks(state_.RemoveLinksChecked ? -1 : 0);
}

void frmMain::mnuToolsSettings_Click() {
    profiles::frmSettings settings;
    CenterForm(settings);
}

void frmMain::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QDialog::closeEvent(event);
}

void frmMain::done(int result) {
    Form_Unload();
    QDialog::done(result);
}

}  // namespace nodrava::app
