#include "shell/SysInfo.h"

#include "shell/Desktop.h"
#include "shell/Global.h"

#include <QString>

#include <filesystem>
#include <stdexcept>

namespace nodrava::shell {

namespace {
ValueReader& reader() {
    static ValueReader r;
    return r;
}
constexpr qsizetype kBufferSize = 1024;
}  // namespace

void setValueReader(ValueReader r) { reader() = std::move(r); }

bool GetKeyValue(std::uint32_t KeyRoot, const std::string& KeyName, const std::string& SubKeyRef, std::string& KeyVal) {
    std::optional<StoredValue> value;
    try {
        if (reader()) value = reader()(KeyRoot, KeyName, SubKeyRef);
    } catch (...) {
        value.reset();
    }
    if (!value || value->data.size() > kBufferSize) {
        KeyVal.clear();
        return false;
    }
    QByteArray data = value->data;
    if (value->type == 1) {
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData()), data.size() / 2);
        if (text.endsWith(QChar(0))) text.chop(1);
        KeyVal = text.toStdString();
    } else if (value->type == 4 && data.size() >= 4) {
        std::uint32_t n = 0;
        for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(data[i]);
        KeyVal = std::to_string(n);
    }
    return true;
}

void StartSysInfo() {
    try {
        std::string path;
        if (GetKeyValue(kHKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path)) {
            if (!startProgram(QString::fromStdString(path))) throw std::runtime_error("not started");
            return;
        }
        std::string folder;
        if (GetKeyValue(kHKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", folder)) {
            const std::string program = (std::filesystem::path(folder) / "MSINFO32.EXE").string();
            if (FileExists(program)) {
                if (!startProgram(QString::fromStdString(program))) throw std::runtime_error("not started");
                return;
            }
        }
    } catch (...) {
        // Every failure ends in the one message below.
    }
    ShowMessage("System Information Is Unavailable At This Time", false);
}

}  // namespace nodrava::shell
