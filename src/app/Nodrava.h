#pragma once
// The system's entry object. The host creates it, may hand it the host
// application (kept and returned, never read) and calls Show, which returns
// when the start-up chain has ended: at once when no schedule is open,
// otherwise after the main window has closed.

#include "host/Host.h"

#include <memory>

namespace nodrava::app {

class frmSplash;

class Nodrava {
public:
    // All host access goes through `host`, which must outlive the object.
    explicit Nodrava(host::HostApplication& host);
    ~Nodrava();
    Nodrava(const Nodrava&) = delete;
    Nodrava& operator=(const Nodrava&) = delete;

    host::HostApplication* AppInstance() const { return appInstance_; }
    void AppInstance(host::HostApplication* value) { appInstance_ = value; }

    void Show();

private:
    host::HostApplication& host_;
    host::HostApplication* appInstance_ = nullptr;
    std::unique_ptr<frmSplash> splash_;
};

}  // namespace nodrava::app
