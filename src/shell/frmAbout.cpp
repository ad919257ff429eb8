#include "shell/frmAbout.h"
#include "shell/SlotGuard.h"

#include "shell/Desktop.h"
#include "shell/Global.h"
#include "shell/ImageList.h"
#include "shell/Maker.h"
#include "shell/SysInfo.h"
#include "shell/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace nodrava::shell {

namespace {
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QLabel* label(QWidget* parent, const QString& text, const char* name, double l, double t, double w, double h) {
    auto* lbl = new QLabel(text, parent);
    lbl->setObjectName(QLatin1String(name));
    setTwipsGeometry(*lbl, l, t, w, h);
    return lbl;
}

QPushButton* button(QWidget* parent, const char* caption, const char* name, double l, double t) {
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    setTwipsGeometry(*b, l, t, 1455, 375);
    return b;
}

// A label that reads as a link and reports a click instead of following it.
void asLink(QLabel& lbl, const QString& shown) {
    lbl.setTextFormat(Qt::RichText);
    lbl.setText(QStringLiteral("<a href=\"#\">") + shown.toHtmlEscaped() + QStringLiteral("</a>"));
    lbl.setOpenExternalLinks(false);
    lbl.setCursor(Qt::PointingHandCursor);
}
}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Nodrava Tool"));
    setTwipsGeometry(*this, 0, 0, 6300, 3420);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(productIcon().pixmap(64, 64));
    setTwipsGeometry(*image, 240, 240, 960, 960);

    lblAboutHeader_ = label(this, QStringLiteral("Nodrava"), "lblAboutHeader", 1440, 200, 4600, 495);
    QFont big = lblAboutHeader_->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    lblAboutHeader_->setFont(big);
    lblVersion_ = label(this, QStringLiteral("Version:"), "lblVersion", 1440, 720, 4600, 255);
    lblCpy_ = label(this, qs(copyrightText()), "lblCpy", 1440, 1000, 4600, 255);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    setTwipsGeometry(*line, 240, 1380, 5820, 30);

    label(this, QStringLiteral("Web:"), "lblWeb", 240, 1560, 800, 255);
    lblWebLink_ = label(this, {}, "lblWebLink", 1080, 1560, 4980, 255);
    asLink(*lblWebLink_, qs(kWebSite));
    label(this, QStringLiteral("Email:"), "lblEmail", 240, 1860, 800, 255);
    lblEmailLink_ = label(this, {}, "lblEmailLink", 1080, 1860, 4980, 255);
    asLink(*lblEmailLink_, qs(kSupportEmail));

    btnAboutOK_ = button(this, "&OK", "btnAboutOK", 4605, 2820);
    btnAboutSysInfo_ = button(this, "&System Info.", "btnAboutSysInfo", 240, 2820);
    btnMoreInfo_ = button(this, "&Add. Credits", "btnMoreInfo", 1815, 2820);
    btnAboutOK_->setDefault(true);

    connect(btnAboutOK_, &QPushButton::clicked, this,
            guarded("btnAboutOK_Click", "frmAbout", [this] { btnAboutOK_Click(); }));
    connect(btnAboutSysInfo_, &QPushButton::clicked, this,
            guarded("btnAboutSysInfo_Click", "frmAbout", [this] { btnAboutSysInfo_Click(); }));
    connect(btnMoreInfo_, &QPushButton::clicked, this,
            guarded("btnMoreInfo_Click", "frmAbout", [this] { btnMoreInfo_Click(); }));
    connect(lblWebLink_, &QLabel::linkActivated, this,
            guarded("lblWebLink_Click", "frmAbout", [this] { lblWebLink_Click(); }));
    connect(lblEmailLink_, &QLabel::linkActivated, this,
            guarded("lblEmailLink_Click", "frmAbout", [this] { lblEmailLink_Click(); }));
    Form_Load();
}

void frmAbout::Form_Load() {
    setWindowTitle(QStringLiteral("About ") + qs(kDisplayName));
    lblVersion_->setText(qs(versionText()));
}

std::string frmAbout::creditsText() {
    return "Special Thanks to the following:\r\r" + std::string(kMenuAuthorName) + " for MenuExtended.dll\r" +
           "email: " + std::string(kMenuAuthorEmail) + "\r" + "web site: " + std::string(kMenuAuthorWeb);
}

void frmAbout::btnAboutOK_Click() { accept(); }
void frmAbout::btnAboutSysInfo_Click() { StartSysInfo(); }
void frmAbout::btnMoreInfo_Click() { ShowMessage(creditsText(), false); }
void frmAbout::lblEmailLink_Click() { openDocument(QStringLiteral("mailto:") + qs(kSupportEmail)); }
void frmAbout::lblWebLink_Click() { openDocument(qs(kWebSite)); }

}  // namespace nodrava::shell
