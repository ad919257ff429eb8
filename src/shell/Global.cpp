#include "shell/Global.h"

#include "host/Vb.h"
#include "shell/DialogFrame.h"
#include "shell/Pointer.h"
#include "shell/diaError.h"
#include "shell/frmMessage.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <system_error>

namespace nodrava::shell {

namespace {
host::HostApplication* g_host = nullptr;

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// One coordinate of the centre: start × 20 + (extent × 20) / 2, the products
// as 32-bit integers.
std::int32_t centre(double start, double extent) {
    const std::int32_t s = host::vb::cLng(start * 20);
    const std::int32_t e = host::vb::cLng(extent * 20);
    return host::vb::cLng(static_cast<double>(s) + static_cast<double>(e) / 2);
}
}  // namespace

void setFormCenter(double top, double height, double left, double width) {
    const std::int32_t t = centre(top, height);
    const std::int32_t l = centre(left, width);
    FormCenterTop = t;
    FormCenterLeft = l;
}

void setHostApplication(host::HostApplication* host) { g_host = host; }
host::HostApplication* hostApplication() { return g_host; }

void ShowMessage(std::string_view text, bool wordWrap) {
    const Qt::CursorShape saved = mousePointer();
    setMousePointer(Qt::ArrowCursor);

    frmMessage window;
    QLabel& label = *window.lblInfo();
    window.setMessage(qs(text), wordWrap);
    TwipsRect lbl = twipsGeometry(label);
    TwipsRect win = twipsGeometry(window);
    // The height follows the label before a short one is widened.
    win.setHeight(lbl.height() + 1400);
    if (lbl.width() < 2500) {
        lbl.setWidth(2500);
        setTwipsGeometry(label, lbl);
        window.fitLabel(true);
        label.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    } else {
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    lbl = twipsGeometry(label);
    win.setWidth(lbl.width() + 400);
    // A window narrower than its title would show it cut; the label then sits in the middle.
    const double titleWidth = twipsFromPixels(titleBarWidth(qs(kDisplayName)));
    if (win.width() < titleWidth) {
        win.setWidth(titleWidth);
        lbl.moveLeft((win.width() - lbl.width()) / 2);
        setTwipsGeometry(label, lbl);
    }
    setTwipsGeometry(window, win);

    QPushButton& ok = *window.bntOK();
    TwipsRect btn = twipsGeometry(ok);
    btn.moveTop(win.height() - 2.75 * btn.height());
    btn.moveLeft(win.width() / 2 - btn.width() / 2);
    setTwipsGeometry(ok, btn);

    window.setWindowTitle(qs(kDisplayName));
    window.setFixedSize(window.size());
    CenterForm(window);
    setMousePointer(saved);
}

void CenterForm(QDialog& window) {
    TwipsRect g = twipsGeometry(window);
    g.moveTop(FormCenterTop - g.height() / 2);
    g.moveLeft(FormCenterLeft - g.width() / 2);
    setTwipsGeometry(window, g);
    present(window);
}

void ReportError(std::string_view lineNumber, std::string_view description, std::string_view procedureName,
                 std::string_view moduleName) {
    const Qt::CursorShape saved = mousePointer();
    try {
        setMousePointer(Qt::ArrowCursor);
        diaError dialog;
        const std::string status = g_host ? g_host->statusBar() : std::string();
        dialog.setDetails(qs(lineNumber), qs(description), qs(procedureName), qs(moduleName), qs(status));
        dialog.setSendEnabled(SupportConnected);
        CenterForm(dialog);
    } catch (...) {
        // A reporter that fails must not turn into a second failure of the caller.
    }
    setMousePointer(saved);
}

bool FileExists(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    const std::filesystem::path p{std::string(path)};
    const std::string name = p.filename().string();
    // A name with wildcards asks whether anything in its folder matches.
    if (name.find_first_of("*?") != std::string::npos) {
        const QString folder =
            p.has_parent_path() ? QString::fromStdString(p.parent_path().string()) : QStringLiteral(".");
        return !QDir(folder)
                    .entryList({QString::fromStdString(name)},
                               QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                    .isEmpty();
    }
    std::error_code ec;
    return std::filesystem::exists(p, ec) && !ec;
}

std::string FieldDisplayName(std::string_view name) {
    if (!g_host) throw host::HostError(host::HostErrorCode::ObjectRequired, "Object required");
    const auto id = g_host->fieldNameToFieldConstant(name);
    const std::string custom = g_host->customFieldGetName(id);
    if (custom.empty()) return std::string(name);
    return std::string(name) + " - " + custom;
}

std::string FieldNameFromDisplay(std::string_view text) {
    if (text.empty()) return {};
    const auto at = text.find(" - ");
    return std::string(at == std::string_view::npos ? text : text.substr(0, at));
}

}  // namespace nodrava::shell
