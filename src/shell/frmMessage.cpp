#include "shell/frmMessage.h"
#include "shell/SlotGuard.h"

#include "shell/Desktop.h"
#include "shell/DialogFrame.h"
#include "shell/Global.h"
#include "shell/Maker.h"
#include "shell/Twips.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace nodrava::shell {

namespace {
// Line breaks may come as CR LF or as a lone CR; the label breaks at each.
QString asLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}
}  // namespace

frmMessage::frmMessage(QWidget* parent)
    : QDialog(parent), lblInfo_(new QLabel(this)), bntOK_(new QPushButton(tr("OK"), this)) {
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("Message Title"));
    fixDialogFrame(*this);
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setTextFormat(Qt::PlainText);
    bntOK_->setObjectName(QStringLiteral("bntOK"));
    bntOK_->setDefault(true);
    setTwipsGeometry(*this, 0, 0, 5560, 1800);
    setTwipsGeometry(*lblInfo_, 120, 120, 5160, 195);
    setTwipsGeometry(*bntOK_, 2172, 1200, 1215, 375);
    // The design caption; the label keeps its design width until a message is set.
    lblInfo_->setText(QStringLiteral("An update for your product is available for download."));
    connect(bntOK_, &QPushButton::clicked, this, guarded("bntOK_Click", "frmMessage", [this] { bntOK_Click(); }));
}

void frmMessage::setMessage(const QString& text, bool wordWrap) {
    message_ = text;
    lblInfo_->setText(asLines(text));
    fitLabel(wordWrap);
}

void frmMessage::fitLabel(bool wordWrap) {
    lblInfo_->setWordWrap(wordWrap);
    const QFontMetrics fm(lblInfo_->font());
    const QString shown = lblInfo_->text();
    TwipsRect g = twipsGeometry(*lblInfo_);
    QRect px;
    if (wordWrap) px = fm.boundingRect(QRect(0, 0, pixelsFromTwips(g.width()), 1 << 20), Qt::TextWordWrap, shown);
    else px = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft, shown);
    // An empty caption still takes one line.
    const double height = twipsFromPixels(std::max(px.height(), fm.height()));
    if (!wordWrap) g.setWidth(twipsFromPixels(px.width() + 1));
    g.setHeight(height);
    setTwipsGeometry(*lblInfo_, g);
}

void frmMessage::Form_Activate() {
    skipNextActivation_ = true;
    beep();
}

// The user coming back to the message from another window activates it anew.
void frmMessage::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    if (skipNextActivation_) {
        skipNextActivation_ = false;
        return;
    }
    beep();
}

void frmMessage::bntOK_Click() {
    if (UpdateNoticeActive)
        openDocument(QString::fromUtf8(kWebSite.data(), kWebSite.size()) + QChar('/') +
                     QString::fromStdString(UpdateLocation));
    accept();
}

void frmMessage::Form_QueryUnload() { lblInfo_->clear(); }

void frmMessage::closeEvent(QCloseEvent* event) {
    Form_QueryUnload();
    QDialog::closeEvent(event);
}

void frmMessage::done(int result) {
    Form_QueryUnload();
    QDialog::done(result);
}

}  // namespace nodrava::shell
