#include "app/frmSplash.h"

#include "app/frmMain.h"
#include "shell/DialogKeys.h"
#include "shell/Global.h"
#include "shell/ImageList.h"
#include "shell/Maker.h"
#include "shell/SlotGuard.h"
#include "shell/SupportService.h"
#include "shell/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

namespace nodrava::app {

using namespace nodrava::shell;

namespace {
QLabel* label(QWidget* parent, const char* name, double l, double t, double w, double h) {
    auto* lbl = new QLabel(parent);
    lbl->setObjectName(QLatin1String(name));
    setTwipsGeometry(*lbl, l, t, w, h);
    return lbl;
}
}  // namespace

frmSplash::frmSplash(host::HostApplication& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), host_(host) {
    setObjectName(QStringLiteral("frmSplash"));
    setTwipsGeometry(*this, 0, 0, 6000, 3300);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf7, 0xf9, 0xfc));
    setPalette(pal);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame#Frame1 { border: 2px solid #2c4f80; }"));
    setTwipsGeometry(*frame, 120, 120, 5760, 3060);

    auto* picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("imgLogo"));
    picture->setPixmap(productIcon().pixmap(64, 64));
    setTwipsGeometry(*picture, 360, 480, 960, 960);
    auto* band = new QLabel(frame);
    band->setObjectName(QStringLiteral("imgBand"));
    band->setStyleSheet(
        QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                       "stop:0 #2c4f80, stop:0.7 #5a8fd8, stop:1 #d04a3a);"));
    setTwipsGeometry(*band, 360, 2280, 5040, 90);

    lblProductName_ = label(frame, "lblProductName", 1560, 420, 3900, 720);
    lblProductName_->setText(QStringLiteral("Nodrava"));
    QFont big = lblProductName_->font();
    big.setPointSizeF(big.pointSizeF() * 2.6);
    big.setBold(true);
    lblProductName_->setFont(big);
    lblProductName_->setStyleSheet(QStringLiteral("color: #2c4f80;"));
    auto* tagline = label(frame, "lblTagline", 1560, 1140, 3900, 300);
    tagline->setText(QStringLiteral("Traces, total slack, redundant links"));
    lblVersion_ = label(frame, "lblVersion", 1560, 1500, 3900, 300);
    lblCopyright_ = label(frame, "lblCopyright", 360, 2520, 5040, 300);

    SplashTimer_ = new QTimer(this);
    SplashTimer_->setObjectName(QStringLiteral("SplashTimer"));
    SplashTimer_->setInterval(500);
    connect(SplashTimer_, &QTimer::timeout, this,
            shell::guarded("SplashTimer_Timer", "frmSplash", [this] { SplashTimer_Timer(); }));
    SplashTimer_->start();
    // Start-up ends through its timer, never silently on a key.
    keepOpenOnEscape(*this);
    Form_Load();
}

void frmSplash::Form_Load() {
    host_.setStatusBar("");
    lblVersion_->setText(QString::fromStdString(versionText()));
    lblCopyright_->setText(QString::fromStdString(copyrightText()));
    hasRun_ = false;
}

void frmSplash::SplashTimer_Timer() {
    if (hasRun_) return;
    // Its one useful tick: the modal windows it opens must not see a second one.
    SplashTimer_->stop();
    if (host_.projectCount() != 0) {
        checkForUpdate();
        close();
        frmMain main(host_);
        CenterForm(main);
    } else {
        ShowMessage("No Microsoft Project File Loaded. Closing Application", false);
        close();
    }
    hasRun_ = true;
}

}  // namespace nodrava::app
