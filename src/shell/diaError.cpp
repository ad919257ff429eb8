#include "shell/diaError.h"

#include "shell/SupportService.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace nodrava::shell {

namespace {
QLabel* label(QWidget* parent, const QString& text, double l, double t, double w, double h,
              const char* name = nullptr) {
    auto* lbl = new QLabel(text, parent);
    if (name) lbl->setObjectName(QLatin1String(name));
    lbl->setTextFormat(Qt::PlainText);
    setTwipsGeometry(*lbl, l, t, w, h);
    return lbl;
}
}  // namespace

diaError::diaError(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("diaError"));
    setWindowTitle(QStringLiteral("Ostrivel Error"));
    setTwipsGeometry(*this, 0, 0, 5070, 3855);
    // The layout is fixed in twips; it was drawn for an 8-point dialog font.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    QLabel* heading = label(this, QStringLiteral("An Unexpected Error Has Just Occurred"), 0, 120, 5055, 375);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    heading->setFont(bold);
    label(this,
          QStringLiteral("Please exit this project file without saving and contact Trevask support if "
                         "assistance is required."),
          120, 480, 4935, 615)
        ->setWordWrap(true);
    lblReportError_ = label(this,
                            QStringLiteral("If you would like to report this error, select 'Send Error' "
                                           "below and it will be transmitted to Trevask for review."),
                            120, 960, 4815, 495, "lblReportError");
    lblReportError_->setWordWrap(true);

    frame_ = new QGroupBox(QStringLiteral("Error Details"), this);
    setTwipsGeometry(*frame_, 120, 1560, 4815, 1695);
    const double tops[] = {240, 480, 840, 1080, 1320};
    const char* captions[] = {"Line Number", "Description", "Procedure", "Module", "Status Text"};
    for (int i = 0; i < 5; ++i) label(frame_, QLatin1String(captions[i]), 120, tops[i], 1035, 255);
    lblLineNumber_ = label(frame_, {}, 1200, tops[0], 1095, 255, "lblLineNumber");
    lblDesc_ = label(frame_, {}, 1200, tops[1], 3495, 375, "lblDesc");
    lblDesc_->setWordWrap(true);
    lblDesc_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblProc_ = label(frame_, {}, 1200, tops[2], 3495, 255, "lblProc");
    lblMod_ = label(frame_, {}, 1200, tops[3], 3495, 255, "lblMod");
    lblStatusText_ = label(frame_, {}, 1200, tops[4], 3495, 255, "lblStatusText");

    btnSend_ = new QPushButton(QStringLiteral("&Send Error"), this);
    btnSend_->setObjectName(QStringLiteral("btnSend"));
    setTwipsGeometry(*btnSend_, 1080, 3360, 1215, 375);
    btnClose_ = new QPushButton(QStringLiteral("&Close"), this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    setTwipsGeometry(*btnClose_, 2760, 3360, 1215, 375);
    btnClose_->setDefault(true);

    connect(btnSend_, &QPushButton::clicked, this, &diaError::btnSend_Click);
    connect(btnClose_, &QPushButton::clicked, this, &diaError::btnClose_Click);
}

void diaError::setDetails(const QString& line, const QString& description, const QString& procedure,
                          const QString& module, const QString& statusText) {
    lblLineNumber_->setText(line);
    lblDesc_->setText(description);
    lblProc_->setText(procedure);
    lblMod_->setText(module);
    lblStatusText_->setText(statusText);
}

void diaError::setSendEnabled(bool enabled) {
    lblReportError_->setEnabled(enabled);
    btnSend_->setEnabled(enabled);
}

QString diaError::reportText() const {
    return QStringLiteral("Line: ") + lblLineNumber_->text() + QChar('^') + QStringLiteral("Error: ") +
           lblDesc_->text() + QChar('^') + QStringLiteral("Procedure: ") + lblProc_->text() + QChar('^') +
           QStringLiteral("Module/Form: ") + lblMod_->text() + QChar('^') + QStringLiteral("Status: ") +
           lblStatusText_->text() + QChar('^');
}

void diaError::btnSend_Click() {
    try {
        supportService().SubmitError(reportText().toStdString());
    } catch (...) {
        // A report that could not be handed over leaves the dialog open.
        return;
    }
    accept();
}

void diaError::btnClose_Click() { accept(); }

}  // namespace nodrava::shell
