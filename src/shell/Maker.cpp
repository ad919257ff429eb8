#include "shell/Maker.h"

#include "shell/Version.h"

#include <QDate>

namespace nodrava::shell {

std::string versionText() {
    return "Version " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionRevision);
}

std::string copyrightText() {
    return "Copyright (C) " + std::to_string(QDate::currentDate().year()) + " Trevask. All rights reserved.";
}

}  // namespace nodrava::shell
